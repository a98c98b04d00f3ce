# The fuzz tree: with CORVANE_FUZZ=ON every library is compiled with coverage
# feedback and the address and undefined-behaviour sanitizers, so the fuzzer
# steers by the parsers' own branches and a fault inside them stops the run.
# Only the harnesses link the fuzzer's main (fuzz/CMakeLists.txt).
if(NOT CORVANE_FUZZ)
    return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "CORVANE_FUZZ needs clang: configure with CXX=clang++-14 (make fuzz does).")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                    -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)
