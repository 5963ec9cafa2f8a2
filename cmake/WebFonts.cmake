# The browser's build downloads the embedded fonts with the page, so it embeds them cut down to
# printable ASCII and Latin-1: every text the game draws, with room for labels to change. The
# glyphs keep their hinting, so they render as on the desktop, and the font's name table keeps
# its copyright and licence. A character outside the cut shows the font's missing-glyph box, as
# a character the full font lacks does on the desktop (fonttools would otherwise empty that box).
find_program(PYFTSUBSET pyftsubset REQUIRED)
# A change of the cut below makes the fonts again.
set(CADEXA_WEB_FONTS_RULES ${CMAKE_CURRENT_LIST_FILE})
set(CADEXA_EMBEDDED_FONTS_DIR ${PROJECT_BINARY_DIR}/web_fonts)
file(MAKE_DIRECTORY ${CADEXA_EMBEDDED_FONTS_DIR})

# cadexa_subset_font(<font>): a rule that writes the cut-down copy of <font> into
# CADEXA_EMBEDDED_FONTS_DIR, under the same name.
function(cadexa_subset_font font)
    cmake_path(GET font FILENAME name)
    set(output ${CADEXA_EMBEDDED_FONTS_DIR}/${name})
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${PYFTSUBSET} ${font} --output-file=${output}
                --unicodes=U+0020-007E,U+00A0-00FF --notdef-outline
                --layout-features= --name-IDs=* --name-languages=* --drop-tables+=kern,FFTM
        DEPENDS ${font} ${CADEXA_WEB_FONTS_RULES}
        COMMENT "Cutting down ${name}"
        VERBATIM)
endfunction()
