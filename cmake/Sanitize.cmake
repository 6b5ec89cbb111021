# The sanitizer build: AddressSanitizer and UndefinedBehaviorSanitizer on every
# target, and the libFuzzer targets of fuzz/. Configure a tree of its own with
# clang, e.g.
#   CC=clang CXX=clang++ cmake -S . -B build-san -DLANEWAY_SANITIZE=ON
# and build only what is needed: `--target laneway_fuzzers` for the fuzzers,
# `--target laneway` for a run of the game under the sanitizers.
option(LANEWAY_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer, plus the fuzz targets" OFF)
if(NOT LANEWAY_SANITIZE)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "LANEWAY_SANITIZE needs clang (libFuzzer): configure with CC=clang CXX=clang++")
endif()

# Undefined behaviour stops the program, so a fuzzer or a test sees it as a crash
# instead of a line in a log nobody reads.
set(LANEWAY_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
add_compile_options(${LANEWAY_SANITIZE_FLAGS})
add_link_options(${LANEWAY_SANITIZE_FLAGS})
# The short fuzz runs are CTest tests of this tree.
enable_testing()
# Coverage feedback for the fuzzers reaches into the engine and the game code
# they call; the libFuzzer driver itself is linked into the fuzz targets only.
add_compile_options(-fsanitize=fuzzer-no-link)
# Clang 14 cannot emit a coroutine with both coverage and the function-type
# check of indirect calls ("Cannot represent a difference across sections",
# src/progress/LoadingText.cpp): that one check of -fsanitize=undefined is left
# out; every other one stays.
add_compile_options(-fno-sanitize=function)
