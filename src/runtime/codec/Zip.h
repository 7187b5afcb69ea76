#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/codec/Limits.h"

namespace quorin {

/// What an archive's directory says of one file or folder.
struct ZipEntry {
    bool isFolder() const { return name.ends_with('/'); }

    /// As the archive spells it, so it may hold "..": check it before it becomes a path.
    std::string name;
    uint64_t size = 0;
    /// Milliseconds since 1970 UTC. An archive holds local time, in steps of two seconds.
    double modified = 0;
    size_t index = 0;
};

/// A zip archive in memory, whose entries are unpacked one by one on demand. Every fault is an `Error`.
class ZipReader {
public:
    explicit ZipReader(std::string bytes);
    ZipReader(ZipReader&&) noexcept;
    ZipReader& operator=(ZipReader&&) noexcept;
    ~ZipReader();

    /// In the archive's order.
    const std::vector<ZipEntry>& entries() const { return entries_; }
    /// Null when there is none.
    const ZipEntry* find(std::string_view name) const;
    /// The content, checked against its size and checksum.
    std::string read(const ZipEntry& entry, size_t limit = codec::kLargestOutput) const;

private:
    struct Archive;

    std::unique_ptr<Archive> archive_;
    std::vector<ZipEntry> entries_;
};

/// Builds a zip archive in memory. The same entries give the same bytes.
class ZipWriter {
public:
    /// The start of 2000, for entries whose date does not matter.
    static constexpr double kUndated = 946'684'800'000;

    /// A name that ends in "/" makes a folder.
    void add(std::string name, std::string content, double modified = kUndated);
    /// The archive. Throws when a name stands twice.
    std::string finish() const;

private:
    struct File {
        std::string name;
        std::string content;
        double modified;
    };

    std::vector<File> files_;
};

}  // namespace quorin
