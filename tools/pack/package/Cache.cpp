/*
 * Finds or makes the product of a job, under names that are digests of content. The lookup takes
 * two steps: the job's sources lead to a manifest that lists its inputs, and those inputs as they
 * are now lead to the folder with the files. A changed input thus gives another folder name, and
 * nothing has to be marked as stale.
 */
#include "package/Cache.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/storage/Settings.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Md5.h"

namespace quorin::pack {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAccountName = "account";
constexpr auto kKeptFor = std::chrono::days(7);

// A failure does not matter, since this only puts off the removal.
void touch(const File& file) {
    std::error_code ignored;
    fs::last_write_time(file.nativePath(), fs::file_time_type::clock::now(), ignored);
}

void removeUnused(const File& folder) {
    for (const File& entry : folder.list()) {
        // Each entry is guarded on its own, so that one which cannot be read or removed does not
        // stop the rest.
        guardQuietly([&] {
            if (fs::file_time_type::clock::now() - fs::last_write_time(entry.nativePath()) > kKeptFor)
                entry.remove();
        });
    }
}

}  // namespace

// PACKER_STAMP is a digest of the code that shapes the products.
Cache::Cache(Content& content, const File& folder)
    : content_(content), folder_(folder.child(md5Hex(PACKER_STAMP + Settings::current().jsonKey))) {
    folder_.createDirectory();
    // Must come before the removal, or a folder that has lain untouched for a week would be
    // dropped just as it is needed again.
    touch(folder_);
    removeUnused(folder);
    removeUnused(folder_);
}

File Cache::manifestOf(const Job& job) const {
    std::string sources;
    for (const std::string& path : job.paths) sources += path + content_.digestOf("file:" + path);
    return folder_.child(md5Hex(sources) + ".inputs");
}

File Cache::folderFor(const File& manifest, const std::vector<std::string>& inputs) const {
    // The order of the inputs counts, so the manifest keeps them in the order in which build()
    // hashed them.
    std::string all = manifest.name();
    for (const std::string& input : inputs) all += input + content_.digestOf(input);
    return folder_.child(md5Hex(all));
}

std::optional<Product> Cache::find(const Job& job) const {
    const File manifest = manifestOf(job);
    const auto inputs = manifest.readIfExists();
    if (!inputs) return std::nullopt;

    const File folder = folderFor(manifest, text::split(*inputs, "\n"));
    // The account is the last file written to a draft before it is moved, and without it there is
    // no product to use.
    const auto account = folder.child(kAccountName).readIfExists();
    if (!account) return std::nullopt;

    touch(manifest);
    touch(folder);
    return Product{folder, amf3::decode(*account)};
}

Product Cache::build(const Job& job) const {
    // The process id keeps packers apart. A draft left under the same id is cleared first.
    const File draft = folder_.child(fmt::format("draft-{}", getpid()));
    draft.remove();
    // The result is dropped on purpose: inputs noted before this job must not count as its own.
    content_.takeInputs();

    Workshop workshop(content_, draft, folder_);
    try {
        job.work(workshop, job.paths);
    } catch (const Mistake&) {
        // A mistake already says where it lies. Any other error is tied to the job's first source.
        throw;
    } catch (const std::exception& error) {
        content_.top(job.paths.front()).refuse("{}", error.what());
    }
    const Value account = workshop.account();
    draft.child(kAccountName).write(amf3::encode(account), File::Survives::Kill);

    const std::vector<std::string> inputs = content_.takeInputs();
    const File manifest = manifestOf(job);
    const File folder = folderFor(manifest, inputs);
    // Another packer may have been quicker; its product is as good.
    if (!guardQuietly([&] { draft.moveTo(folder); })) draft.remove();
    // Follows the move, so that the folder is in place before the list leads others to it.
    manifest.write(text::join(inputs, "\n"), File::Survives::Kill);
    return {folder, account};
}

}  // namespace quorin::pack
