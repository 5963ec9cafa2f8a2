# What the project's own targets are built with: the language standard, the warnings, and the
# sanitizers of a test or fuzz build. Libraries from the system keep their own flags.
add_library(cadexa_options INTERFACE)
target_compile_features(cadexa_options INTERFACE cxx_std_20)
target_compile_options(cadexa_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    $<$<BOOL:${CADEXA_STRICT}>:-Werror>)
if(CADEXA_SANITIZE)
    target_compile_options(cadexa_options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(cadexa_options INTERFACE -fsanitize=address,undefined)
endif()
if(CADEXA_FUZZ)
    target_compile_options(cadexa_options INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    target_link_options(cadexa_options INTERFACE -fsanitize=address,undefined)
endif()

# Gives <target> the options above, with the standard as written (no compiler extensions).
function(cadexa_use_options target)
    target_link_libraries(${target} PRIVATE cadexa_options)
    set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
endfunction()
