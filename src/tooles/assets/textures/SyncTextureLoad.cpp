/*
 * Shares one read and one decoding among those who ask for the same path while it is under way.
 * `load` joins or creates the `PendingRead` in `loadCatch`; the bytes arrive in `readRet`, the
 * decoded picture in `loadDisplayFin`, and `handOn` gives requesters a common texture and restores
 * the picture itself. The picture is released when the last restore gives up its share, or at once
 * if there is none.
 */
#include "tooles/assets/textures/SyncTextureLoad.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/gpu/Texture.h"
#include "platform/picture/Picture.h"
#include "tooles/Log.h"
#include "tooles/assets/BytearrayToDisplay.h"
#include "tooles/assets/LoadFile.h"
#include "tooles/assets/TextureRestore.h"
#include "tooles/assets/ZAssetManager.h"

namespace quorin {
namespace {

struct Requester {
    Function loadRet;
    std::vector<Value> finArgas;
};

struct PendingRead : Object {
    /// The numbers appear in the debug report.
    enum class Status { Reading = 1, Decoding = 2 };

    std::string path;
    std::vector<Requester> arr;
    std::vector<Ref<TextureRestore>> tArr;
    Status status = Status::Reading;
    double s = 1;
    Value par;
};

std::map<std::string, Ref<PendingRead>> loadCatch;

// Compares the object and not just the path. After `stopLoad` and a new `load` of the same path, a
// late answer to the old read finds a different object and is dropped.
bool isPending(const Ref<PendingRead>& read) {
    const auto found = loadCatch.find(read->path);
    return found != loadCatch.end() && found->second == read;
}

void serveRequesters(PendingRead& read, const Ref<Picture>& picture) {
    if (read.arr.empty()) return;

    Ref<Texture> texture;
    // Stays null without a picture or when the conversion throws; the requesters are called in
    // either case.
    if (picture) guard("fromDataErr:", [&] { texture = Texture::fromPicture(*picture, read.s); });
    for (auto requester = read.arr.rbegin(); requester != read.arr.rend(); ++requester) {
        // Arguments x and y become texture, x, y. Each call has its own guard, so one that throws
        // does not keep the others waiting.
        requester->finArgas.insert(requester->finArgas.begin(), texture);
        guard("fromDataRetErr:", [&] { requester->loadRet.apply(requester->finArgas); });
    }
}

void handOn(PendingRead& read, const Ref<Picture>& picture) {
    // Erased before anyone is called, so a callback that asks for the path again starts a new read
    // and does not join this finished one.
    loadCatch.erase(read.path);
    serveRequesters(read, picture);

    const auto data = make<TextureData>();
    data->bd = picture;
    data->tArr = read.tArr;
    if (read.tArr.empty()) SyncTextureLoad::disposeObj(*data);
    // Walks the list of the read, not the copy in `data`, from which restores may be removed
    // through `disposeObj` meanwhile.
    for (auto restore = read.tArr.rbegin(); restore != read.tArr.rend(); ++restore)
        (*restore)->uploadStart(data);
}

void loadDisplayFin(const Ref<DisplayLoader>& loader, const Ref<PendingRead>& read) {
    if (!isPending(read)) return;

    Ref<Picture> picture;
    guard("loadDisplayFinErr:", [&] {
        if (!loader) fail("this is no picture");
        picture = ZAssetManager::formatBitmapData(read->par, loader->picture());
    });
    handOn(*read, picture);
}

void readRet(int, const Ref<Bytes>& bytes, const Ref<PendingRead>& read) {
    if (!isPending(read)) return;
    if (!bytes) return handOn(*read, nullptr);

    read->status = PendingRead::Status::Decoding;
    BytearrayToDisplay::loadBinaryData(bytes, loadDisplayFin, read);
}

}  // namespace

void SyncTextureLoad::load(const std::string& path, const Function& loadRet, std::vector<Value> finArgas,
                           double s, const Value& par, const Ref<TextureRestore>& tr) {
    Ref<PendingRead>& slot = loadCatch[path];
    const bool isNew = !slot;
    if (isNew) {
        slot = make<PendingRead>();
        slot->path = path;
        slot->par = par;
    }
    // A reference of its own, which outlasts the slot should the entry be erased during the call
    // below.
    const Ref<PendingRead> read = slot;

    if (loadRet) {
        // The scale comes from the first request with a callback. If a restore opened the read and
        // a loader then asks with 2, the scale is 2, and a later request with 1 does not change
        // it.
        if (read->arr.empty()) read->s = s;
        read->arr.push_back({loadRet, std::move(finArgas)});
    }
    // A restore that asks again has timed out, so the read that it waited for may have been lost.
    const bool asksAgain = tr && std::ranges::count(read->tArr, tr) > 0;
    if (tr && !asksAgain) read->tArr.push_back(tr);
    // Asking again starts a second read for the same object. The first answer to complete removes
    // it from `loadCatch`, and `isPending` turns the other away.
    if (isNew || asksAgain) ZAssetManager::getInstance()->lf()->load(path, readRet, read);
}

void SyncTextureLoad::cancel(const Function& loadRet) {
    for (const auto& [path, read] : loadCatch) {
        // The read itself goes on, since restores may be waiting for it.
        std::erase_if(read->arr, [&](const Requester& requester) { return requester.loadRet == loadRet; });
    }
}

void SyncTextureLoad::disposeObj(TextureData& o, const Ref<TextureRestore>& tr) {
    if (tr) {
        std::erase(o.tArr, tr);
        if (!o.tArr.empty()) return;
    }
    // Exchanged for null, so a further call has nothing left to dispose.
    if (const auto picture = std::exchange(o.bd, nullptr)) picture->dispose();
}

void SyncTextureLoad::stopLoad() {
    // The map is emptied before the restores are told, so one that asks again at once gets a new
    // read that this loop does not touch.
    for (const auto& [path, read] : std::exchange(loadCatch, {})) {
        for (const auto& restore : read->tArr) restore->uploadStart(nullptr);
    }
}

void SyncTextureLoad::showDebug(const std::string& path) {
    // Uses `find`, because indexing would leave a null read under the path.
    const auto read = loadCatch.find(path);
    Log::debug(read == loadCatch.end()
                   ? "未找到正在异步加载的资源:" + path
                   : fmt::format("异步资源加载状态:{} path:{}", static_cast<int>(read->second->status), path),
               Log::ERROR);
}

}  // namespace quorin
