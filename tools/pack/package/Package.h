#pragma once

#include <map>
#include <string>
#include <vector>

#include "package/Cache.h"

namespace quorin::pack {

/// Lays the products out where the game, the tests and the update server look for them. Only what has
/// changed is written, and nothing is removed but what an earlier run put there.
class Package {
public:
    Package(File output, File application, const std::vector<Product>& products);

    void write();
    /// Call it after `write`.
    void writeArchive();

private:
    /// Target path to the file in the cache.
    using Layout = std::map<std::string, std::string>;

    void copyChanged();
    void writeVersion();
    void saveLedger() const;

    File output_;
    File application_;
    Layout layout_;
    std::vector<std::string> installed_;
    std::vector<std::string> delivered_;
    /// {files, version, archived}: what the folders hold.
    Value ledger_;
};

}  // namespace quorin::pack
