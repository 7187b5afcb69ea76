#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tooles/assets/LoadEntry.h"

/// How the names that callers and designers write become file names and request paths.
namespace quorin::AssetNames {

inline constexpr std::string_view kLibraryExtension = ".zmc";
inline constexpr std::string_view kTableExtension = ".jobj";
/// Goes before the name of a module's twin when another library has that name ("yinxiao": sound effects).
inline constexpr std::string_view kTwinPrefix = "yinxiao_";

/// `part` stands in `name`, and not at its very start.
bool holds(std::string_view name, std::string_view part);
/// With ".zmc" appended when it has no extension.
std::string withExtension(std::string name);
/// The same of its pinyin: the name under which it is queued.
std::string fileNameOf(std::string_view name);

bool isModule(std::string_view name);
/// The clip library that can stand in for a module.
std::string twinOf(std::string_view moduleName);

std::string requestPath(std::string_view fileName, std::string_view fileDir, std::string_view resDir);
std::string_view withoutLeadingSlash(std::string_view path);
/// Where a request path lies in the file system.
std::string fullPath(std::string_view path, bool isAbsPath, bool isInCache);

/// The items of a library's `rely` text as they are written, from the last to the first.
std::vector<Dependency> splitRely(std::string_view rely);

}  // namespace quorin::AssetNames
