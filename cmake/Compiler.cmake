# Language level, warnings and code generation, the same for every target.

option(QUORIN_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
option(QUORIN_FUZZ "Also build the fuzzers of tests/fuzz (needs QUORIN_SANITIZE)" OFF)
option(QUORIN_DEBUG_INFO "Describe variables and types to the debugger (slower to build)" OFF)

# One plain list, because the precompiled prelude must be built with exactly the flags of its users.
# No fused multiply-add: the same seed and input must give the same game on every machine.
set(QUORIN_FLAGS -std=c++20 -fPIC -pthread -ffp-contract=off -fdebug-compilation-dir=.
    -Wall -Wextra -Werror -Wno-missing-field-initializers)
set(CMAKE_CXX_FLAGS_DEBUG "")
set(CMAKE_CXX_FLAGS_RELEASE "")

if(CMAKE_BUILD_TYPE STREQUAL "Release")
    list(APPEND QUORIN_FLAGS -O2 -DNDEBUG -fno-plt)
else()
    list(APPEND QUORIN_FLAGS -O0 -D_GLIBCXX_ASSERTIONS)
endif()

if(QUORIN_DEBUG_INFO)
    list(APPEND QUORIN_FLAGS -g)
else()
    list(APPEND QUORIN_FLAGS -gline-tables-only)
endif()

add_link_options(-fuse-ld=mold -pthread)
if(QUORIN_SANITIZE)
    list(APPEND QUORIN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
else()
    # Not with the sanitizers, whose own symbols come from the executable.
    add_link_options(LINKER:--no-undefined)
endif()
add_compile_options(${QUORIN_FLAGS})
# Object files name their sources from the root of the checkout, wherever that lies.
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
# A changed function body relinks its own library and nothing above it.
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
