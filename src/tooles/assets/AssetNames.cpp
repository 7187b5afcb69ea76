/*
 * String helpers for the stages between a written name and a file: a name is put into pinyin and
 * given an extension, requestPath sets folders before it, and fullPath sets the cache or
 * application folder before a path that is not absolute. splitRely breaks a dependency text into
 * file names and folders.
 */
#include "tooles/assets/AssetNames.h"

#include <algorithm>

#include "platform/module/Module.h"
#include "runtime/Strings.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/State.h"

namespace quorin::AssetNames {

bool holds(std::string_view name, std::string_view part) {
    const size_t position = name.find(part);
    return position != std::string_view::npos && position > 0;
}

std::string withExtension(std::string name) {
    // A dot anywhere in the name counts as an extension.
    if (!text::contains(name, ".")) name += kLibraryExtension;
    return name;
}

std::string fileNameOf(std::string_view name) {
    return withExtension(PinYinUtil::toPinyin(name));
}

bool isModule(std::string_view name) {
    return holds(name, Module::kExtension);
}

std::string twinOf(std::string_view moduleName) {
    return text::beforeLast(moduleName, Module::kExtension).append(kLibraryExtension);
}

// The folders "res" and "role" with "a.zmc" give "res/role/a.zmc"; "/role" gives the same, without
// a doubled slash. An empty folder adds nothing.
std::string requestPath(std::string_view fileName, std::string_view fileDir, std::string_view resDir) {
    std::string path;
    if (!resDir.empty()) path.append(resDir).append(fileDir.starts_with('/') ? "" : "/");
    if (!fileDir.empty()) path.append(fileDir).append("/");
    return path.append(fileName);
}

std::string_view withoutLeadingSlash(std::string_view path) {
    return path.substr(path.starts_with('/') ? 1 : 0);
}

std::string fullPath(std::string_view path, bool isAbsPath, bool isInCache) {
    if (isAbsPath) return std::string(path);
    return fmt::format("{}/{}", isInCache ? Util::tmpDirectoryPath : Util::applicationDirectoryPath,
                       withoutLeadingSlash(path));
}

std::vector<Dependency> splitRely(std::string_view rely) {
    std::vector<Dependency> items;
    for (const std::string& item : text::split(rely, ";")) {
        std::string fileName = text::afterLast(item, "/");
        // Drops blank items, such as the one after a closing semicolon, and items that end in a
        // slash.
        if (text::trimmedView(fileName).empty()) continue;
        items.push_back({std::move(fileName), text::contains(item, "/") ? text::beforeLast(item, "/") : ""});
    }
    // "a/b/x;y" gives y without a folder, then x in "a/b".
    std::ranges::reverse(items);
    return items;
}

}  // namespace quorin::AssetNames
