# Signed modules. The program accepts only what was signed with this build's key and carries its interface
# stamp: a digest of the compiler, its flags and every header that modules share. Both end up in one tiny
# generated source file, so that all other object files are the same in every checkout.

set(QUORIN_SIGNING_KEY "" CACHE FILEPATH
    "The secret key of a published build (sign_module keygen); empty for a development key in the build folder")

set(signingDir "${PROJECT_BINARY_DIR}/signing")
file(MAKE_DIRECTORY "${signingDir}")
set(QUORIN_STAMP_FILE "${signingDir}/interface.stamp")
if(QUORIN_SIGNING_KEY)
    set(QUORIN_KEY_FILE "${QUORIN_SIGNING_KEY}")
else()
    set(QUORIN_KEY_FILE "${signingDir}/development.key")
    add_custom_command(OUTPUT "${QUORIN_KEY_FILE}" VERBATIM COMMAND sign_module keygen "${QUORIN_KEY_FILE}")
endif()

# A plugin's own headers are nobody else's concern, so it can change freely and still load.
file(GLOB_RECURSE sharedHeaders CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/src/*.h")
list(FILTER sharedHeaders EXCLUDE REGEX "^src/(main|kiv|game/plugin/story)/")
file(CONFIGURE OUTPUT "${signingDir}/Inputs.cmake" CONTENT [[
set(headers "@sharedHeaders@")
set(toolchain "@CMAKE_CXX_COMPILER_ID@ @CMAKE_CXX_COMPILER_VERSION@ @QUORIN_FLAGS@")
set(keyFile "@QUORIN_KEY_FILE@")
set(stampFile "@QUORIN_STAMP_FILE@")
set(sourceFile "@signingDir@/Trust.cpp")
]] @ONLY)
list(TRANSFORM sharedHeaders PREPEND "${PROJECT_SOURCE_DIR}/")

add_custom_command(OUTPUT "${QUORIN_STAMP_FILE}" "${signingDir}/Trust.cpp" VERBATIM
    COMMENT "Stamping the module interface"
    COMMAND "${CMAKE_COMMAND}" "-Dinputs=${signingDir}/Inputs.cmake" "-Dtool=$<TARGET_FILE:sign_module>"
        -P cmake/WriteTrust.cmake
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    DEPENDS sign_module "${QUORIN_KEY_FILE}" "${signingDir}/Inputs.cmake" cmake/WriteTrust.cmake ${sharedHeaders})
# A target of its own, so that the platform's other sources do not wait for the tool.
add_library(module_trust OBJECT "${signingDir}/Trust.cpp")
target_sources(quorin_platform PRIVATE $<TARGET_OBJECTS:module_trust>)

# quorin_sign_module(module FOLDER folder) adds the target <module>_signed, which makes <module>.qmod there.
function(quorin_sign_module module)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "")
    set(signed "${arg_FOLDER}/${module}.qmod")
    add_custom_command(OUTPUT "${signed}" VERBATIM
        COMMENT "Signing ${module}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${arg_FOLDER}"
        COMMAND sign_module sign "${QUORIN_KEY_FILE}" "${QUORIN_STAMP_FILE}" "$<TARGET_FILE:${module}>" "${signed}"
        DEPENDS ${module} sign_module "${QUORIN_KEY_FILE}" "${QUORIN_STAMP_FILE}")
    add_custom_target(${module}_signed DEPENDS "${signed}")
    add_dependencies(${module}_signed module_trust)
endfunction()
