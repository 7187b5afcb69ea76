/*
 * Takes one entry through two stages. First, start lets the manager serve it from memory or reads
 * the file, and handOnBytes passes the bytes to the manager once no pause is on. Then
 * loadCurrTexture asks for the library's atlas pictures and skeleton pages, with openRequests_
 * counting the answers still due. Each request ends in requestDone after one or two attempts, and
 * the last one runs loadFin, which completes the skeletons and reports to the manager.
 */
#include "tooles/assets/SyncLoadLogic.h"

#include <utility>

#include "platform/gpu/Texture.h"
#include "platform/time/Timer.h"
#include "runtime/Lists.h"
#include "runtime/codec/Xml.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/assets/LoadFile.h"
#include "tooles/assets/TextureRestore.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/assets/textures/LibraryPages.h"
#include "tooles/assets/textures/SyncTextureLoad.h"
#include "tooles/util/Pause.h"

namespace quorin {
namespace {

/// After this long a skeleton's page gets a texture that the library already has.
constexpr double kHandOverMs = 100;

ZAssetManager& assets() {
    return *ZAssetManager::instance;
}

}  // namespace

// Withdraws the pause listener, the texture requests and the hand-over timers. The file read is
// left to run, and readRet drops its answer. Since obj_ is null afterwards, callbacks must test
// isDisposed before they touch it.
void SyncLoadLogic::dispose() {
    Util::removePauseModifyListener(bind(&SyncLoadLogic::handOnBytes));
    SyncTextureLoad::cancel(bind(&SyncLoadLogic::loadTextureRet));
    for (const Timer::Id delay : delayArr_) Timer::clear(delay);
    ba_ = nullptr;
    obj_ = nullptr;
    Object::dispose();
}

void SyncLoadLogic::checkDebug() const {
    trace(fmt::format("debug:{} {}", isLoadCurrTexture_ ? 1 : 0, obj_ ? obj_->path : ""));
}

void SyncLoadLogic::start() {
    // The separate reference keeps the entry alive if this object is disposed during the call.
    if (!assets().startFromMemory(Ref(obj_))) read();
}

void SyncLoadLogic::read() {
    assets().lf()->load(AssetNames::fullPath(obj_->path, obj_->isAbsPath, obj_->isInCache()),
                        bind(&SyncLoadLogic::readRet));
}

// The result code can be ignored, because the reader passes null bytes exactly when it reports an
// error.
void SyncLoadLogic::readRet(int, const Ref<Bytes>& bytes) {
    if (isDisposed()) return;

    ba_ = bytes;
    Util::isPauseing() ? Util::addPauseModifyListener(bind(&SyncLoadLogic::handOnBytes)) : handOnBytes();
}

// Without bytes, an entry that may lie in either folder is narrowed to the application folder and
// read once more. The changed loadType makes a second failure end in NO_EXISTS, so there is no
// endless loop.
void SyncLoadLogic::handOnBytes() {
    if (isDisposed() || Util::isPauseing()) return;
    Util::removePauseModifyListener(bind(&SyncLoadLogic::handOnBytes));

    const Ref<LoadEntry> entry = obj_;
    if (const auto bytes = std::exchange(ba_, nullptr)) {
        assets().loadRet(LoadFile::READ_SUCCESS, bytes, entry);
    } else if (entry->loadType == LoadEntry::kEitherFolder) {
        entry->loadType = LoadEntry::kApplicationFolder;
        read();
    } else {
        assets().loadRet(LoadFile::NO_EXISTS, nullptr, entry);
    }
}

void SyncLoadLogic::loadCurrTexture() {
    // A repeated call does nothing, so the pictures are asked for once.
    if (std::exchange(isLoadCurrTexture_, true)) return;

    const Value library = obj_->obj;
    LibraryPages::parseParticles(library);
    for (const Value& image : lastFirst(library["imgArr"])) {
        if (image["t"].isPresent()) continue;
        guard(fmt::format("loadCurrTextureErr:{} {} ", obj_->path, image["name"]),
              [&] { requestAtlasPicture(image); });
    }
    for (const auto& page : LibraryPages::openSkeletonPages(library)) requestSkeletonPage(page);
    // With nothing to wait for, no requestDone will come to finish the library.
    if (openRequests_ == 0) loadFin();
}

void SyncLoadLogic::requestAtlasPicture(const Value& image) {
    const std::string folder = LibraryPages::pictureFolder(*obj_);
    auto atlas = LibraryPages::parseAtlas(image);
    if (!atlas) {
        const auto markup =
            assets().readByteArray(folder + image["name"].str() + ".xml", false, obj_->isAbsPath);
        // Returns before the count goes up, so a picture without markup does not hold up the
        // library.
        if (!markup) return trace("xml文件不存在");
        atlas = Xml::parse(markup->view());
        image.set("xml", atlas);
    }

    const std::string imagePath = folder + atlas->attribute("imagePath");
    image.set("imagePath", imagePath);
    ++openRequests_;
    ask(image, imagePath, true);
}

void SyncLoadLogic::requestSkeletonPage(const Ref<SkeletonPage>& page) {
    // A picture that is on its way already is taken from the library at the end.
    if (LibraryPages::isPlanned(obj_->obj, page->pictureName)) return;

    ++openRequests_;
    if (const auto texture = LibraryPages::textureNamed(obj_->obj, page->pictureName)) {
        // The library's own texture takes the same way back as a loaded one, so it is counted
        // alike. Its imagePath stays empty, and store therefore gives the page no TextureRestore.
        delayArr_.push_back(
            Timer::setTimeout(bind(&SyncLoadLogic::loadTextureRet), kHandOverMs, texture, page));
    } else {
        ask(page, LibraryPages::pictureFolder(*obj_) + page->pictureName, true);
    }
}

// The first attempt looks in the cache folder and the second in the application folder, unless the
// path is absolute. The bound values return with the texture, so the answer knows its request; the
// colour adjustment goes only with atlas pictures.
void SyncLoadLogic::ask(const Value& request, const std::string& imagePath, bool isFirstAttempt) {
    SyncTextureLoad::load(AssetNames::fullPath(imagePath, obj_->isAbsPath, isFirstAttempt),
                          bind(&SyncLoadLogic::loadTextureRet), {request, imagePath, isFirstAttempt},
                          LibraryPages::scaleOf(obj_->obj), request.isRecord() ? obj_->par : nullptr);
}

void SyncLoadLogic::loadTextureRet(const Ref<Texture>& texture, const Value& request,
                                   const std::string& imagePath, bool isFirstAttempt) {
    if (isDisposed()) return;
    // The second attempt keeps the place of the first: with three requests open, a miss in the
    // cache leaves the count at 3, and only the next answer lowers it to 2.
    if (!texture && isFirstAttempt) return ask(request, imagePath, false);

    if (texture) {
        // An error while storing must not skip requestDone, or the count would never reach zero.
        guard("loadCurrTextureErr:", [&] { store(texture, request, imagePath, isFirstAttempt); });
    } else {
        assets().log("加载图片失败:" + imagePath, Severity::Error);
    }
    requestDone();
}

// isInCache is the attempt flag: a texture that came at the first attempt is later restored from
// the cache folder, any other from the application folder.
void SyncLoadLogic::store(const Ref<Texture>& texture, const Value& request, const std::string& imagePath,
                          bool isInCache) {
    const auto restore = [&] {
        return make<TextureRestore>(texture, imagePath, assets().lf(), isInCache, obj_->isAbsPath, obj_->par);
    };
    if (const auto page = request.as<SkeletonPage>()) {
        page->fill(texture, imagePath.empty() ? nullptr : restore());
    } else {
        LibraryPages::setPage(obj_->obj, request, texture);
        request.set("tr", restore());
    }
}

void SyncLoadLogic::requestDone() {
    assets().addTextureLoad(Ref(obj_));
    // A progress listener may have stopped the queue.
    if (--openRequests_ == 0 && !isDisposed()) loadFin();
}

void SyncLoadLogic::loadFin() {
    // Pages that waited for a picture of the library are filled before the atlases are built, and
    // the manager hears of the library last.
    LibraryPages::fillSkeletonPages(obj_->obj);
    LibraryPages::buildSkeletonAtlases(obj_->obj);
    assets().currLoadFin(Ref(obj_));
}

}  // namespace quorin
