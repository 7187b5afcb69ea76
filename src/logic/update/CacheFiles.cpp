/*
 * Takes paths relative to the cache folder apart and checks names before files are touched, so
 * that callers can build on the pieces. A bad path or name ends in an exception, not in a
 * corrected value.
 */
#include "logic/update/CacheFiles.h"

#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/util/State.h"

namespace quorin::CacheFiles {

Path::Path(std::string_view path) : file(at(path)), name(file.name()) {
    const std::string even = text::replaceAll(path, "\\", "/");
    if (text::contains(even, "/")) folder = text::beforeLast(even, "/");
    // The name of the resolved file must be what the path says after its last slash, otherwise
    // `folder` and `name` would describe another place than `file`.
    if (name != text::afterLast(even, "/")) fail("\"{}\" names no file", path);
}

bool Path::is(std::string_view mark) const {
    return text::indexOf(name, mark) > 0;
}

bool Path::isInTableFolder() const {
    // The added slashes make only whole folder names match: for a table folder "v1", "data/v1" is
    // inside it and "data/v10" is not.
    return !folder.empty() && text::contains("/" + folder + "/", "/" + Util::vmDir + "/");
}

File at(std::string_view path) {
    return File(Util::tmpDirectoryPath).child(path);
}

std::string plainName(std::string name) {
    const bool isSpecial = name.empty() || name == "." || name == "..";
    // The length is given because the set itself contains a zero character, at which a plain
    // literal would end.
    if (isSpecial || name.find_first_of(std::string_view("/\\\0", 3)) != name.npos) {
        fail("\"{}\" is no plain file name", name);
    }
    return name;
}

bool removeFolder(const File& folder) {
    if (!folder.isDirectory()) return false;

    Log::debug("删除目录:" + folder.nativePath());
    folder.remove();
    return true;
}

}  // namespace quorin::CacheFiles
