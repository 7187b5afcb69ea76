/*
 * Gets the missing pictures of one library in turn: those of `imgArr` first, then the open
 * skeleton pages, and at the end it builds skeleton atlases and particles and finishes the entry.
 * `loadCurrTexture` is the hub: it starts one read, whose callback stores the result and leads
 * back to it, directly or through a timer. `image_`, `page_` and `imagePath_` describe the picture
 * in progress, so two reads must not overlap. Results can arrive after `dispose`, which is why the
 * read callbacks test `isDisposed` first.
 */
#include "tooles/assets/textures/PageLoader.h"

#include <algorithm>

#include "movie/ZTexture.h"
#include "platform/gpu/Texture.h"
#include "platform/picture/Picture.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "runtime/codec/Xml.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/assets/DisplayLoader.h"
#include "tooles/assets/LoadFile.h"
#include "tooles/assets/TextureRestore.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/assets/textures/LibraryPages.h"
#include "tooles/util/ErrorLine.h"

namespace quorin {
namespace {

// The rest before an atlas picture is turned into a texture, and again after it.
constexpr double kRestMs = 10;
constexpr std::string_view kCompressedExtension = ".atf";

ZAssetManager& assets() {
    return *ZAssetManager::instance;
}

}  // namespace

PageLoader::PageLoader(const Ref<LoadEntry>& entry)
    : entry_(entry), library_(entry->obj), pages_(LibraryPages::openSkeletonPages(library_)) {
    // Pages are taken from the back, so reversing them keeps the library's order.
    std::ranges::reverse(pages_);
}

void PageLoader::dispose() {
    Timer::clear(delayLoadCurrTexture_);
    Object::dispose();
}

void PageLoader::loadCurrTexture() {
    if (isDisposed()) return;
    // Emptied first, because `image_` later tells where an error arose: a record means that a
    // picture failed, and it can be skipped; otherwise the whole entry fails.
    image_ = {};
    page_ = nullptr;

    bool isWaiting = false;
    const bool isSound = guard(fmt::format("loadCurrTextureErr:{} ", entry_->path), [&] {
        isWaiting = startAtlasPicture() || startSkeletonPage();
        if (isWaiting) return;
        LibraryPages::buildSkeletonAtlases(library_);
        LibraryPages::parseParticles(library_);
    });

    // Also true when a skeleton page was filled on the spot. The nested `loadCurrTexture` has then
    // already carried on, and this call must not finish the entry a second time.
    if (isWaiting) return;
    if (isSound) return assets().currLoadFin(entry_);
    image_.isRecord() ? skipPicture() : assets().failLoad(entry_);
}

bool PageLoader::startAtlasPicture() {
    for (const Value& image : lastFirst(library_["imgArr"])) {
        if (image["t"].isPresent()) continue;
        // Set before the atlas is parsed, so that an error in its XML costs this picture and not
        // the library.
        image_ = image;

        const std::string folder = LibraryPages::pictureFolder(*entry_);
        if (const auto atlas = LibraryPages::parseAtlas(image_)) {
            readPicture(folder + atlas->attribute("imagePath"));
        } else {
            // The first of two rounds for an image without an atlas. `loadXMLRet` stores the atlas
            // and calls `loadCurrTexture`, which finds the same image again and now reads its
            // picture.
            imagePath_ = folder + image_["name"].str() + ".xml";
            read(imagePath_, bind(&PageLoader::loadXMLRet), true);
        }
        return true;
    }
    return false;
}

bool PageLoader::startSkeletonPage() {
    if (pages_.empty()) return false;
    page_ = pages_.back();
    // Taken out before it is loaded, so a page that fails is not met again.
    pages_.pop_back();

    if (const auto texture = LibraryPages::textureNamed(library_, page_->pictureName)) {
        syncLoadSkeletonRet(texture, nullptr);
    } else {
        readPicture(LibraryPages::pictureFolder(*entry_) + page_->pictureName);
    }
    return true;
}

void PageLoader::readPicture(std::string path) {
    imagePath_ = std::move(path);
    const bool isCompressed = text::contains(imagePath_, kCompressedExtension);
    read(imagePath_, isCompressed ? bind(&PageLoader::loadAtfRet) : bind(&PageLoader::loadImageRet),
         isCompressed);
}

void PageLoader::read(const std::string& path, const Function& ret, bool isLoadBinary) {
    assets().lf()->load(AssetNames::fullPath(path, entry_->isAbsPath, entry_->isInCache()), ret, nullptr,
                        isLoadBinary);
}

void PageLoader::loadXMLRet(int type, const Ref<Bytes>& bytes) {
    if (isDisposed()) return;

    const bool isParsed = guard(fmt::format("loadCurrTextureErr:{} ", imagePath_), [&] {
        // Thrown inside the guard, so a missing file and a broken one both end in `skipPicture`.
        if (type != LoadFile::READ_SUCCESS) fail("xml文件不存在");
        image_.set("xml", Xml::parse(bytes->view()));
    });
    if (!isParsed) return skipPicture();

    assets().addTextureLoad(entry_);
    loadCurrTexture();
}

void PageLoader::loadImageRet(int type, const Ref<DisplayLoader>& loader) {
    if (isDisposed()) return;
    if (type != LoadFile::READ_SUCCESS) {
        assets().log("加载图片失败:" + imagePath_, Severity::Error);
        // A package may hold the picture in its compressed form only.
        return readPicture(text::beforeLast(imagePath_, ".").append(kCompressedExtension));
    }

    const auto bitmap = loader->picture();
    if (!page_) {
        // The picture is adjusted right away; just its conversion into a texture waits for the
        // timer. Skeleton pages are converted without a rest.
        delayLoadCurrTexture_ = Timer::setTimeout(bind(&PageLoader::loadBitmapDataRet), kRestMs,
                                                  ZAssetManager::formatBitmapData(entry_->par, bitmap));
    } else if (const auto texture = ZTexture::fromBitmapData(bitmap, LibraryPages::scaleOf(library_))) {
        if (!isDisposed()) syncLoadSkeletonRet(texture, restoreFor(texture));
    } else {
        skipPicture();
    }
}

void PageLoader::loadAtfRet(int type, const Ref<Bytes>& bytes) {
    if (isDisposed()) return;
    if (type == LoadFile::READ_SUCCESS || page_) {
        ZTexture::fromAtfData(bytes);
    } else {
        Util::showErrToStage(
            fmt::format("加载图片:{}没有成功，当前资源名:{}", imagePath_, assets().getCurrLoadName()));
    }
    skipPicture();
}

void PageLoader::loadBitmapDataRet(const Ref<Picture>& bitmap) {
    const double began = Clock::stopwatch();
    const auto texture = ZTexture::fromBitmapData(bitmap, LibraryPages::scaleOf(library_));
    // Making room for the texture can free the very library that it is for.
    if (isDisposed()) return;
    if (!texture) return skipPicture();

    assets().log(fmt::format("转换Texture用时:{}", toInt(Clock::stopwatch() - began)));
    // An atlas that cannot be cut costs the library this picture, and the loading goes on.
    if (!guard("ZAssetManager1:", [&] { loadTextureRet(texture); })) skipPicture();
}

void PageLoader::loadTextureRet(const Ref<Texture>& texture) {
    LibraryPages::setPage(library_, image_, texture);
    image_.set("imagePath", imagePath_);
    image_.set("tr", restoreFor(texture));
    // By then the image has its `t`, so `startAtlasPicture` moves past it.
    delayLoadCurrTexture_ = Timer::setTimeout(bind(&PageLoader::loadCurrTexture), kRestMs);
    assets().addTextureLoad(entry_);
}

void PageLoader::syncLoadSkeletonRet(const Ref<Texture>& texture, const Ref<TextureRestore>& restore) {
    page_->fill(texture, restore);
    assets().addTextureLoad(entry_);
    loadCurrTexture();
}

void PageLoader::skipPicture() {
    // An image left in the list without a texture would be picked again by `startAtlasPicture` for
    // ever. A skeleton page needs no removal, as it has already left `pages_`.
    if (!page_) library_["imgArr"].as<List>()->remove(image_);
    loadCurrTexture();
}

Ref<TextureRestore> PageLoader::restoreFor(const Ref<Texture>& texture) const {
    // Takes `imagePath_` as it stands, so it has to be called before the next picture is started.
    return make<TextureRestore>(texture, imagePath_, assets().lf(), entry_->isInCache(), entry_->isAbsPath,
                                entry_->par);
}

}  // namespace quorin
