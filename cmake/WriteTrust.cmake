# Run by the build (see Signing.cmake): writes the interface stamp, and the source file that tells the
# program the stamp and the public key. A file whose content stays the same is left alone.

cmake_minimum_required(VERSION 3.25)
include("${inputs}")

set(interface "${toolchain}")
foreach(header IN LISTS headers)
    file(SHA256 "${header}" digest)
    string(APPEND interface " ${digest}")
endforeach()
string(SHA256 stamp "${interface}")

execute_process(COMMAND "${tool}" public "${keyFile}"
    OUTPUT_VARIABLE publicKey OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

file(CONFIGURE OUTPUT "${stampFile}" CONTENT "@stamp@\n" @ONLY)
file(CONFIGURE OUTPUT "${sourceFile}" CONTENT [[
namespace quorin::ModuleSignature {
extern const char kTrustedKey[] = "@publicKey@";
extern const char kInterfaceStamp[] = "@stamp@";
}
]] @ONLY)
