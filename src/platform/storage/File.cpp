/*
 * Carries out file and folder operations on a stored path. A write gathers its content in a locked
 * draft in the target's own folder and then renames it over the target, so a reader finds either
 * the old content or the new; `list` leaves such drafts out. `failTo` turns a system error into a
 * thrown one that names the path and the reason.
 */
#include "platform/storage/File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/storage/Descriptor.h"
#include "platform/storage/SafePath.h"
#include "runtime/Error.h"
#include "runtime/Text.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUrlScheme = "file://";
// Shared by `write`, which names its drafts with it, and `list`, which hides whatever starts with
// it.
constexpr std::string_view kDraftPrefix = ".draft-";

// The default argument takes `errno` at the moment of the call, so nothing that may change it can
// come in between.
[[noreturn]] void failTo(std::string_view action, const std::string& path, int error = errno) {
    fail("cannot {} {}: {}", action, path, std::generic_category().message(error));
}

struct stat statusOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) failTo("find", path);
    return status;
}

/// Opens and locks the file in which new content is gathered. Its name is the same every time, so what a
/// killed write left behind is used up by the next one; the lock keeps two writers apart.
Descriptor lockDraft(const std::string& draftPath, const std::string& path) {
    while (true) {
        // Opened without O_TRUNC, since another writer may still be filling this file under its
        // lock. The mode given here becomes the finished file's, because the rename carries it
        // along.
        Descriptor draft(::open(draftPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!draft || TEMP_FAILURE_RETRY(::flock(draft.get(), LOCK_EX)) != 0) failTo("write", path);

        // The open draft keeps its inode number from being given to another file, so equal numbers
        // prove that the lock is on the file that the name leads to now.
        struct stat locked {};
        struct stat named {};
        if (::fstat(draft.get(), &locked) != 0) failTo("write", path);
        // The writer that we waited for has renamed the file that we opened.
        if (::stat(draftPath.c_str(), &named) != 0 || named.st_ino != locked.st_ino) continue;
        if (locked.st_size > 0 && ::ftruncate(draft.get(), 0) != 0) failTo("write", path);
        return draft;
    }
}

/// Some file systems cannot do this for a folder; the content is safe by then, so that is no error.
void syncFolder(const File& folder) {
    const Descriptor opened(::open(folder.nativePath().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened) ::fsync(opened.get());
}

}  // namespace

File::File(std::string_view path)
    : path_(path.starts_with(kUrlScheme) ? path.substr(kUrlScheme.size()) : path) {
    // The system would stop reading at the NUL, and so reach another file.
    if (path_.find('\0') != std::string::npos) fail("a path cannot hold a NUL");
    while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
}

std::string File::url() const {
    return std::string(kUrlScheme) + (path_.empty() ? "" : fs::absolute(path_).string());
}

std::string File::name() const {
    return fs::path(path_).filename();
}

File File::parent() const {
    const fs::path folder = fs::path(path_).parent_path();
    return File(folder.empty() ? "." : folder.native());
}

File File::child(std::string_view name) const {
    return File(joinSafely(path_, name));
}

bool File::exists() const {
    return ::access(path_.c_str(), F_OK) == 0;
}

bool File::isDirectory() const {
    std::error_code ignored;
    return fs::is_directory(path_, ignored);
}

uint64_t File::size() const {
    return statusOf(path_).st_size;
}

// Drops what is below a millisecond: 5 s and 250,999,999 ns give 5250.
double File::modificationDate() const {
    const timespec time = statusOf(path_).st_mtim;
    return static_cast<double>(time.tv_sec * 1000 + time.tv_nsec / 1'000'000);
}

std::vector<File> File::list() const {
    std::vector<File> files;
    if (!exists()) return files;

    std::error_code error;
    for (fs::directory_iterator entry(path_, error), end; !error && entry != end; entry.increment(error)) {
        File file(entry->path().native());
        if (!file.name().starts_with(kDraftPrefix)) files.push_back(std::move(file));
    }
    if (error) failTo("list", path_, error.value());
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.path_ < b.path_; });
    return files;
}

std::string File::read() const {
    auto bytes = readIfExists();
    if (!bytes) failTo("read", path_, ENOENT);
    return std::move(*bytes);
}

std::optional<std::string> File::readIfExists() const {
    // Without O_NONBLOCK, opening a pipe would wait for ever.
    const Descriptor file(::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    // ENOTDIR means that a piece before the last is no folder, so the file cannot exist either.
    if (!file && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
    struct stat status {};
    if (!file || ::fstat(file.get(), &status) != 0) failTo("read", path_);
    if (!S_ISREG(status.st_mode)) fail("cannot read {}: it is not a file", path_);

    // The file may change while it is read. If it shrinks from 10 bytes to 6, one read gives 6,
    // the next 0, and the rest is cut off; what is appended is not read.
    std::string bytes(status.st_size, '\0');
    size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = TEMP_FAILURE_RETRY(::read(file.get(), &bytes[filled], bytes.size() - filled));
        if (count < 0) failTo("read", path_);
        if (count == 0) break;
        filled += count;
    }
    bytes.resize(filled);
    return bytes;
}

void File::write(std::string_view bytes, Survives survives) const {
    const File folder = parent();
    folder.createDirectory();

    // Lies in the target's folder because a rename cannot cross file systems. Names with equal
    // hashes share a draft and take turns by its lock.
    const std::string draftPath = fmt::format("{}/{}{:08x}", folder.path_, kDraftPrefix, hashText(name()));
    const Descriptor draft = lockDraft(draftPath, path_);
    const bool mustSync = survives == Survives::PowerCut;
    // The content must reach the disk before the rename, or a power cut could leave the new name
    // on unfinished content.
    if (!draft.writeAll(bytes) || (mustSync && ::fdatasync(draft.get()) != 0) ||
        ::rename(draftPath.c_str(), path_.c_str()) != 0) {
        // Kept because `unlink` may overwrite `errno`.
        const int error = errno;
        ::unlink(draftPath.c_str());
        failTo("write", path_, error);
    }
    if (mustSync) syncFolder(folder);
}

void File::createDirectory() const {
    std::error_code error;
    fs::create_directories(path_, error);
    if (error) failTo("make the folder", path_, error.value());
}

void File::moveTo(const File& target) const {
    target.parent().createDirectory();
    if (::rename(path_.c_str(), target.path_.c_str()) != 0) failTo("move", path_);
}

void File::remove() const {
    std::error_code error;
    fs::remove_all(path_, error);
    // A path that leads through a plain file counts as missing, as in `readIfExists`.
    if (error && error != std::errc::not_a_directory) failTo("delete", path_, error.value());
}

}  // namespace quorin
