#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

/// The path of a file or folder, which need not exist, and what can be done there. It holds nothing open, and
/// any thread may use it. What fails throws an `Error` that names the path and the reason.
class File {
public:
    /// What a finished write survives. Either way a kill leaves the old content or the new, never a mix.
    enum class Survives {
        PowerCut,
        /// Much quicker, for what can be fetched or unpacked again.
        Kill,
    };

    File() = default;
    /// Takes a path or a "file://" address as it stands: use `child` for a name from outside.
    explicit File(std::string_view path);

    const std::string& nativePath() const { return path_; }
    std::string url() const;
    /// The last piece of the path.
    std::string name() const;
    File parent() const;
    /// See `joinSafely`.
    File child(std::string_view name) const;

    bool exists() const;
    bool isDirectory() const;
    uint64_t size() const;
    /// Milliseconds since 1970 UTC.
    double modificationDate() const;
    /// What a folder holds, ordered by name; nothing for a missing one.
    std::vector<File> list() const;

    std::string read() const;
    /// None when the file is missing; other failures still throw.
    std::optional<std::string> readIfExists() const;
    /// Replaces the whole file, making its folders first. Only its owner can read it.
    void write(std::string_view bytes, Survives survives = Survives::PowerCut) const;
    /// Makes this folder and its missing parents.
    void createDirectory() const;
    /// Replaces `target`, which must lie on the same file system.
    void moveTo(const File& target) const;
    /// Deletes a file, or a folder with all it holds. A missing one is no error.
    void remove() const;

    bool operator==(const File&) const = default;

private:
    std::string path_;
};

}  // namespace quorin
