# Precompiled headers that survive the compiler cache.
#
# CMake's own precompiled headers lie in the build folder and carry its path, so no two checkouts would
# share an object file. A prelude holds only system headers; it is built while configuring, into the user's
# cache folder, under a name that follows from everything that went into it.

option(QUORIN_PRELUDE "Precompile the standard library, fmt and GoogleTest headers" ON)

# Sets `result` to the compile options that use the prelude made of the given files of cmake/prelude/.
function(quorin_prelude result)
    set(${result} "" PARENT_SCOPE)
    if(NOT QUORIN_PRELUDE)
        return()
    endif()

    set(text "")
    foreach(name IN LISTS ARGN)
        set(path "${PROJECT_SOURCE_DIR}/cmake/prelude/${name}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
        file(READ "${path}" part)
        string(APPEND text "${part}")
    endforeach()

    # The dates of the compiler and of one header from each package show an upgrade.
    separate_arguments(userFlags NATIVE_COMMAND "${CMAKE_CXX_FLAGS}")
    set(recipe "${CMAKE_CXX_COMPILER_VERSION} ${userFlags} ${QUORIN_FLAGS} ${text}")
    file(GLOB witnesses /usr/include/c++/*/vector /usr/include/stdio.h /usr/include/fmt/core.h
        /usr/include/gtest/gtest.h)
    foreach(witness IN LISTS witnesses CMAKE_CXX_COMPILER)
        file(TIMESTAMP "${witness}" date UTC)
        string(APPEND recipe " ${date}")
    endforeach()
    string(MD5 key "${recipe}")

    if(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
        set(folder "$ENV{XDG_CACHE_HOME}/quorin-build/${key}")
    elseif(NOT "$ENV{HOME}" STREQUAL "")
        set(folder "$ENV{HOME}/.cache/quorin-build/${key}")
    else()
        set(folder "${PROJECT_BINARY_DIR}/prelude/${key}")
    endif()

    file(LOCK "${folder}" DIRECTORY GUARD FUNCTION)
    if(NOT EXISTS "${folder}/prelude.pch.sum" OR NOT EXISTS "${folder}/prelude.pch")
        message(STATUS "Precompiling ${ARGN}")
        file(WRITE "${folder}/prelude.h" "${text}")
        execute_process(
            COMMAND "${CMAKE_CXX_COMPILER}" ${userFlags} ${QUORIN_FLAGS} -fpch-instantiate-templates
                -Xclang -fno-pch-timestamp -x c++-header "${folder}/prelude.h" -o "${folder}/prelude.pch"
            WORKING_DIRECTORY "${folder}" COMMAND_ERROR_IS_FATAL ANY)
        # ccache hashes this in place of the large file.
        file(WRITE "${folder}/prelude.pch.sum" "${key}\n")
    endif()
    # Clearing the cache folder then configures again, instead of failing every compile.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${folder}/prelude.pch.sum")
    set(${result} "SHELL:-include-pch \"${folder}/prelude.pch\"" PARENT_SCOPE)
endfunction()

quorin_prelude(QUORIN_CODE_PRELUDE Standard.h)
quorin_prelude(QUORIN_TEST_PRELUDE Standard.h Testing.h)
