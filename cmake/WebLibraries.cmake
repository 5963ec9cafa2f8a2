# The browser's build (emcmake): the libraries scripts/web.sh built from Debian's sources into
# CADEXA_WEB_PREFIX, under the target names the desktop build gets from pkg-config and CMake's
# find modules, so that the targets link them the same way.
set(CADEXA_WEB_PREFIX "" CACHE PATH "Folder with include/ and lib/ of the libraries built for the browser")
if(NOT EXISTS "${CADEXA_WEB_PREFIX}/lib/libSDL2.a")
    message(FATAL_ERROR "CADEXA_WEB_PREFIX does not hold the browser's libraries; scripts/web.sh builds them")
endif()

function(cadexa_web_library target include_dir)
    add_library(${target} INTERFACE IMPORTED)
    target_include_directories(${target} INTERFACE ${CADEXA_WEB_PREFIX}/include/${include_dir})
    list(TRANSFORM ARGN PREPEND ${CADEXA_WEB_PREFIX}/lib/lib)
    list(TRANSFORM ARGN APPEND .a)
    target_link_libraries(${target} INTERFACE ${ARGN})
endfunction()

cadexa_web_library(PkgConfig::SDL2 SDL2 SDL2)
# SDL's browser code calls two functions of Emscripten's JavaScript library, which the linker
# cannot see; Emscripten's own build of SDL asks for them the same way. Named in a file, as
# their names start with a $ that the build tools would expand.
target_link_options(PkgConfig::SDL2 INTERFACE
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/sdl_library_functions.json)
cadexa_web_library(PkgConfig::VORBISFILE "" vorbisfile vorbis ogg)
cadexa_web_library(Freetype::Freetype freetype2 freetype z)
cadexa_web_library(PNG::PNG "" png z)
# The listening module's recogniser (src/platform/listen/web), under the desktop's target name.
cadexa_web_library(pocketsphinx_library pocketsphinx pocketsphinx sphinxbase)
target_include_directories(pocketsphinx_library INTERFACE ${CADEXA_WEB_PREFIX}/include
                                                          ${CADEXA_WEB_PREFIX}/include/sphinxbase)
