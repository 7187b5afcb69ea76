#pragma once

#include <string>
#include <string_view>

#include "platform/storage/File.h"

/// The installer's dealings with paths that come from an update server or a developer's console.
namespace quorin::CacheFiles {

/// A path that is relative to the cache folder, taken apart.
struct Path {
    /// Throws for a path that does not lie inside the cache folder.
    explicit Path(std::string_view path);

    /// The name holds `mark` after its first character.
    bool is(std::string_view mark) const;
    /// One of its folders is the current designer-table folder.
    bool isInTableFolder() const;

    File file;
    /// With "/" between its pieces; "" for the cache folder itself.
    std::string folder;
    std::string name;
};

File at(std::string_view path);
/// Gives `name` back if it names one entry of a folder, and throws otherwise.
std::string plainName(std::string name);
/// False when there was no such folder.
bool removeFolder(const File& folder);

}  // namespace quorin::CacheFiles
