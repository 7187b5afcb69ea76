#include "runtime/codec/Zip.h"

#include <zip.h>

#include <array>

#include "runtime/Error.h"
#include "runtime/Number.h"

namespace quorin {
namespace {

constexpr double kMsPerSecond = 1000;

template <class T, auto release>
using Owned = std::unique_ptr<T, decltype([](T* handle) { release(handle); })>;
using Source = Owned<zip_source_t, zip_source_free>;
using Handle = Owned<zip_t, zip_discard>;
using OpenFile = Owned<zip_file_t, zip_fclose>;

/// A source that borrows the bytes.
Source sourceOver(std::string_view bytes) {
    Source source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr));
    if (!source) fail("no memory is left for a zip archive");
    return source;
}

Handle open(const Source& source, int flags) {
    zip_error_t error;
    zip_error_init(&error);
    Handle handle(zip_open_from_source(source.get(), flags, &error));
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (!handle) fail("bad zip archive: {}", reason);
    zip_source_keep(source.get());  // The archive has taken a reference.
    return handle;
}

std::string contentOf(const Source& source) {
    zip_stat_t status;
    if (zip_source_stat(source.get(), &status) == 0 && zip_source_open(source.get()) == 0) {
        std::string bytes(status.size, '\0');
        const auto count = zip_source_read(source.get(), bytes.data(), bytes.size());
        zip_source_close(source.get());
        if (count == std::ssize(bytes)) return bytes;
    }
    fail("cannot write a zip archive: {}", zip_error_strerror(zip_source_error(source.get())));
}

}  // namespace

struct ZipReader::Archive {
    std::string bytes;
    std::unique_ptr<zip_t, void (*)(zip_t*)> handle{nullptr, zip_discard};
};

ZipReader::ZipReader(std::string bytes) : archive_(std::make_unique<Archive>()) {
    if (bytes.empty()) fail("bad zip archive: it is empty");
    archive_->bytes = std::move(bytes);
    archive_->handle.reset(open(sourceOver(archive_->bytes), ZIP_RDONLY).release());

    zip_t* const zip = archive_->handle.get();
    const auto count = static_cast<size_t>(zip_get_num_entries(zip, 0));
    for (size_t index = 0; index < count; ++index) {
        zip_stat_t status;
        if (zip_stat_index(zip, index, 0, &status) != 0) fail("bad zip archive: {}", zip_strerror(zip));
        entries_.push_back(
            {status.name, status.size, static_cast<double>(status.mtime) * kMsPerSecond, index});
    }
}

ZipReader::ZipReader(ZipReader&&) noexcept = default;
ZipReader& ZipReader::operator=(ZipReader&&) noexcept = default;
ZipReader::~ZipReader() = default;

const ZipEntry* ZipReader::find(std::string_view name) const {
    for (const ZipEntry& entry : entries_) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

std::string ZipReader::read(const ZipEntry& entry, size_t limit) const {
    if (entry.size > limit) fail("the zip entry \"{}\" unpacks to more than {} bytes", entry.name, limit);
    zip_t* const zip = archive_->handle.get();
    const OpenFile file(zip_fopen_index(zip, entry.index, 0));
    if (!file) fail("bad zip entry \"{}\": {}", entry.name, zip_strerror(zip));

    // The stated size may be a lie either way, and the checksum is tested only by a read that meets the end.
    std::string content;
    std::array<char, 32768> chunk;
    while (content.size() <= entry.size) {
        const auto count = zip_fread(file.get(), chunk.data(), chunk.size());
        if (count < 0) fail("bad zip entry \"{}\": {}", entry.name, zip_file_strerror(file.get()));
        if (count == 0) break;
        content.append(chunk.data(), count);
    }
    if (content.size() != entry.size)
        fail("bad zip entry \"{}\": its size is not the stated one", entry.name);
    return content;
}

void ZipWriter::add(std::string name, std::string content, double modified) {
    files_.push_back({std::move(name), std::move(content), modified});
}

std::string ZipWriter::finish() const {
    // The library writes nothing at all for an archive without entries; this is its bare end record.
    if (files_.empty()) return "PK\5\6" + std::string(18, '\0');

    const Source target = sourceOver({});
    Handle zip = open(target, ZIP_TRUNCATE);
    for (const File& file : files_) {
        Source content = sourceOver(file.content);
        const auto index = zip_file_add(zip.get(), file.name.c_str(), content.get(), ZIP_FL_ENC_UTF_8);
        if (index < 0) fail("cannot add \"{}\" to a zip archive: {}", file.name, zip_strerror(zip.get()));
        content.release();
        zip_file_set_mtime(zip.get(), index, toInt64(file.modified / kMsPerSecond), 0);
    }
    if (zip_close(zip.get()) != 0) fail("cannot write a zip archive: {}", zip_strerror(zip.get()));
    zip.release();
    return contentOf(target);
}

}  // namespace quorin
