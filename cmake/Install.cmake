# What `cmake --install` puts where: the executable, the digit sounds, the desktop entry, the
# AppStream metadata, the icons, the manual page, the README, the copyright file, the changelog
# and the package's lintian overrides. The metadata and the manual page carry the project's
# version and folders, filled in at configure time; the manual page's controls and settings
# come from the tables `--help` prints.

# The AppStream id wants a reversed domain name, the homepage a web address, the package's
# maintainer a mail address: placeholders until the project has a home of its own. The id stays
# as it is, so software centres keep knowing the game.
set(CADEXA_APP_ID "org.example.Cadexa" CACHE STRING "AppStream component id")
set(CADEXA_HOMEPAGE "https://example.org/cadexa" CACHE STRING "Project web address")
set(CADEXA_MAINTAINER "Cadexa developers <cadexa@example.org>" CACHE STRING "Package maintainer")

find_program(GZIP gzip REQUIRED)
set(PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(GENERATED_PACKAGING ${PROJECT_BINARY_DIR}/packaging)
set(CADEXA_METAINFO ${GENERATED_PACKAGING}/${CADEXA_APP_ID}.metainfo.xml)
configure_file(${PACKAGING}/cadexa.metainfo.xml.in ${CADEXA_METAINFO} @ONLY)
configure_file(${PACKAGING}/cadexa.6.in ${GENERATED_PACKAGING}/cadexa.6.in @ONLY)
# What the rules below install, relative to the prefix, for the tests to compare with.
set(CADEXA_INSTALLED_FILES ${GENERATED_PACKAGING}/installed_files.txt)
configure_file(${PROJECT_SOURCE_DIR}/tests/install/installed_files.txt.in ${CADEXA_INSTALLED_FILES}
               @ONLY)

# The manual page: the template with the controls and settings tables put in, compressed as
# manual pages are. -n keeps the file's name and time out, so the same page gives the same bytes.
add_executable(cadexa_man_page ${PACKAGING}/make_man_page.cpp)
cadexa_use_options(cadexa_man_page)
target_link_libraries(cadexa_man_page PRIVATE cadexa_game)
add_custom_command(OUTPUT ${GENERATED_PACKAGING}/cadexa.6.gz
    COMMAND cadexa_man_page ${GENERATED_PACKAGING}/cadexa.6.in ${GENERATED_PACKAGING}/cadexa.6
    COMMAND ${GZIP} -9nf ${GENERATED_PACKAGING}/cadexa.6
    DEPENDS cadexa_man_page ${GENERATED_PACKAGING}/cadexa.6.in
    VERBATIM)
# The changelog under the name Debian gives a packager's changelog; it names the package's version.
file(STRINGS ${PACKAGING}/changelog.Debian changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^cadexa \\(${PROJECT_VERSION}-[0-9]+\\) ")
    message(FATAL_ERROR "packaging/changelog.Debian does not start with version ${PROJECT_VERSION}")
endif()
add_custom_command(OUTPUT ${GENERATED_PACKAGING}/changelog.Debian.gz
    COMMAND ${GZIP} -9nc ${PACKAGING}/changelog.Debian > ${GENERATED_PACKAGING}/changelog.Debian.gz
    DEPENDS ${PACKAGING}/changelog.Debian
    VERBATIM)
add_custom_target(cadexa_documents ALL
    DEPENDS ${GENERATED_PACKAGING}/cadexa.6.gz ${GENERATED_PACKAGING}/changelog.Debian.gz)

# The copyright file in Debian's machine-readable form, made from the two licences as they
# stand in the sources: the game's (zlib) and the DejaVu fonts' (already in that form).
file(READ ${PROJECT_SOURCE_DIR}/LICENSE game_licence)
string(REGEX MATCH "^Copyright \\(c\\) ([^\n]*)\n\n(.*[^\n])\n*$" _ "${game_licence}")
set(CADEXA_COPYRIGHT_HOLDERS "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n\n" "\n.\n" game_licence_text "${CMAKE_MATCH_2}")
string(REGEX REPLACE "\n" "\n " CADEXA_LICENCE_TEXT " ${game_licence_text}")
file(READ ${PROJECT_SOURCE_DIR}/assets/DejaVu-LICENSE.txt font_licence)
string(REGEX MATCH "\nFiles: \\*\n(.*[^\n])\n+Files: debian/" _ "${font_licence}")
set(CADEXA_FONT_LICENCE "${CMAKE_MATCH_1}")
if(NOT CADEXA_COPYRIGHT_HOLDERS OR NOT CADEXA_FONT_LICENCE)
    message(FATAL_ERROR "LICENSE or assets/DejaVu-LICENSE.txt is not in the form expected")
endif()
configure_file(${PACKAGING}/copyright.in ${GENERATED_PACKAGING}/copyright @ONLY)

install(TARGETS cadexa RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripping (the package strips) also drops the compiler's comment and note sections, which
# nothing reads at run time.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/cadexa\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/Sound DESTINATION ${CADEXA_INSTALL_DATADIR})
install(FILES ${PACKAGING}/cadexa.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CADEXA_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN ITEMS 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/Icon/cadexa-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME cadexa.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/Icon/cadexa.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${GENERATED_PACKAGING}/cadexa.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PACKAGING}/cadexa.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME cadexa)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${GENERATED_PACKAGING}/copyright
              ${GENERATED_PACKAGING}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/cadexa)
