#pragma once

#include <string>
#include <string_view>

/// The form of a signed module file: the shared object, the interface stamp, an Ed25519 signature over those
/// two, and a closing mark. Keys and stamps are 64 hexadecimal digits. Failures throw.
///
/// The signing tool is built from this too, before any library exists, so it may link nothing of ours.
namespace quorin::ModuleSignature {

std::string makeSecretKey();
std::string publicKeyOf(std::string_view secretKey);

std::string sign(std::string_view code, std::string_view stamp, std::string_view secretKey);
/// Checks the signature and then the stamp, and gives the shared object inside `module`.
std::string_view open(std::string_view module, std::string_view stamp, std::string_view publicKey);
/// Of a module that `open` has accepted. Two modules with the same signature are the same.
std::string_view signatureOf(std::string_view module);

/// What this build accepts. The build generates the one source file that defines them.
extern const char kTrustedKey[];
extern const char kInterfaceStamp[];

}  // namespace quorin::ModuleSignature
