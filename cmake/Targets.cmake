# How targets are made. Sources are found, never listed.

# Sets `result` to the .cpp files anywhere under the given folders.
function(quorin_sources result)
    list(TRANSFORM ARGN APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${patterns})
    set(${result} ${found} PARENT_SCOPE)
endfunction()

# quorin_library(name [STATIC] [TEST] [LAYER layer] SOURCES ... USES ... [PRIVATELY ...])
#
# With no sources the target only passes on what it uses. The includes of a LAYER are checked before it is
# linked; TEST selects the prelude with GoogleTest.
function(quorin_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "STATIC;TEST" "LAYER" "SOURCES;USES;PRIVATELY")
    if(NOT arg_SOURCES)
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${name} INTERFACE ${arg_USES})
        return()
    endif()

    if(arg_STATIC)
        add_library(${name} STATIC ${arg_SOURCES})
    else()
        add_library(${name} SHARED ${arg_SOURCES})
        set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
    endif()
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${arg_USES} PRIVATE ${arg_PRIVATELY})
    _quorin_use_prelude(${name} ${arg_TEST})
    if(arg_LAYER)
        add_custom_command(TARGET ${name} PRE_LINK VERBATIM
            COMMAND "${PROJECT_SOURCE_DIR}/scripts/check-layers" ${arg_LAYER})
    endif()
endfunction()

# quorin_module(name SOURCES ... USES ...) makes modules/<name>.so.
function(quorin_module name)
    quorin_library(${name} LAYER engine ${ARGN})
    get_target_property(type ${name} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
        set_target_properties(${name} PROPERTIES
            PREFIX "" LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/modules")
    endif()
endfunction()

# quorin_executable(name [TEST] SOURCES ... USES ...) makes bin/<name>, unless there are no sources.
function(quorin_executable name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "TEST" "" "SOURCES;USES")
    if(arg_SOURCES)
        add_executable(${name} ${arg_SOURCES})
        target_link_libraries(${name} PRIVATE ${arg_USES})
        _quorin_use_prelude(${name} ${arg_TEST})
    endif()
endfunction()

function(_quorin_use_prelude name forTests)
    if(forTests)
        target_compile_options(${name} PRIVATE ${QUORIN_TEST_PRELUDE})
    else()
        target_compile_options(${name} PRIVATE ${QUORIN_CODE_PRELUDE})
    endif()
endfunction()
