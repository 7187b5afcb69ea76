/*
 * Loads a named record from its file once and hands out the same store for as long as the map
 * holds it. `flush` writes the encoded record back only when it differs from what was last read or
 * written, or when the file is gone.
 */
#include "platform/storage/LocalStore.h"

#include <map>

#include "platform/storage/Folders.h"
#include "platform/storage/SafePath.h"
#include "runtime/Guard.h"
#include "runtime/codec/Amf3.h"

namespace quorin {
namespace {

/// By path.
std::map<std::string, Ref<LocalStore>>& openStores() {
    static auto& stores = *new std::map<std::string, Ref<LocalStore>>;
    return stores;
}

}  // namespace

Ref<LocalStore> LocalStore::open(std::string_view name) {
    const File file = File(Folders::storage()).child("stores/" + encodeFileName(name) + ".store");
    Ref<LocalStore>& store = openStores()[file.nativePath()];
    // If the constructor throws, the entry stays empty and the next `open` tries again.
    if (!store) store = Ref<LocalStore>::adopt(new LocalStore(file));
    return store;
}

void LocalStore::closeAll() {
    openStores().clear();
}

LocalStore::LocalStore(File file) : file_(std::move(file)) {
    auto bytes = file_.readIfExists();
    if (!bytes) return;

    try {
        const Value stored = amf3::decode(*bytes);
        if (!stored.isRecord()) fail("it holds no record");
        data_ = stored;
        written_ = std::move(*bytes);
    } catch (const Error& error) {
        // The next flush would destroy what someone might still rescue.
        const File aside(file_.nativePath() + ".damaged");
        // This replaces a file set aside earlier; if it fails, the error leaves through `open`.
        file_.moveTo(aside);
        report(fmt::format("A damaged store was set aside as {}: {}", aside.nativePath(), error.what()));
    }
}

void LocalStore::flush() {
    std::string bytes = amf3::encode(data_);
    if (bytes == written_ && file_.exists()) return;
    file_.write(bytes);
    // Set only after the write, so that a failed flush is not taken for a finished one.
    written_ = std::move(bytes);
}

}  // namespace quorin
