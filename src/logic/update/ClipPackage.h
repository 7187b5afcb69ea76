#pragma once

#include <string>
#include <string_view>

/// A clip library as it is delivered, with its pictures inside.
namespace quorin::ClipPackage {

/// Replaces the library's picture folder, which lies in `folder` of the cache, by the package's pictures.
/// Gives the library without them. Throws, before it deletes anything, when the folder or a picture has a
/// name that is not a plain file name.
std::string unpack(std::string_view bytes, const std::string& folder);

}  // namespace quorin::ClipPackage
