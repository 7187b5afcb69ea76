/*
 * Loads a named library or image and puts the result in place of a spinner, fitted to a box. A
 * request goes from showLib through the asset manager to answerRet and loadImgRet, then over a
 * short timer to delayShow, which builds a texture or clip, and showDisplay, which puts it on
 * screen. A library that is already read skips the manager and the timer. fileName_ tells requests
 * apart, and libObjCatch, shared by the boxes, counts the askers of a file to decide when it is
 * released.
 */
#include "game/ui/DisplayLoading.h"

#include "movie/clip/ZClip.h"
#include "movie/display/ZImage.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "runtime/codec/Xml.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/LoadEntry.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Lifecycle.h"
#include "ui/Centering.h"

namespace quorin {
namespace {

constexpr double kShowDelayMs = 100;
constexpr double kReloadMs = 100;
constexpr double kReleaseMs = 1000;
/// Of the box's shorter side.
constexpr double kSpinnerShare = 0.5;

using Self = DisplayLoading;

/// The manager holds a library as soon as its file is read, while its pictures are still on their way.
bool isReadingPictures(const Value& library) {
    for (const auto& entry : ZAssetManager::getInstance()->loadv()) {
        if (entry->obj.same(library)) return entry->isLoading;
    }
    // A library without an entry in the load list counts as read.
    return false;
}

const auto kClass =
    defineClass<DisplayLoading, Sprite>("game.DisplayLoading")
        .constructor<>()
        .constant("EVENT_LOADING_FIN", Self::EVENT_LOADING_FIN)
        .method("showLib", &Self::showLib)
        .method("showXML", &Self::showXML)
        .method("showLibDisplay", &Self::showLibDisplay)
        .property("color", &Self::color,
                  [](Self& self, double color) { self.setColor(toUint(givenOr(color, ZClip::kNoTint))); })
        .field("sd", &Self::sd)
        .field("autoScaleType", &Self::autoScaleType)
        .field("icoS", &Self::icoS)
        .field("isSetMask", &Self::isSetMask)
        .field("playLabel", &Self::playLabel)
        .field("obj", &Self::obj);

}  // namespace

void DisplayLoading::construct() {
    setTouchable(false);
    Util::addTurnStageDispose(this);
    ZAssetManager::load(kSpinnerLibrary, "ui", bind(&Self::spinnerRet));
}

void DisplayLoading::dispose() {
    if (isDisposed()) return;

    cancelTimers();
    Object::dispose();
    removeFromParent();
    Util::removeTurnStageDispose(this);
    dropSpinner();
    // loadImgRet reports a failed load before it looks at isDisposed, so the callback has to be
    // gone by then.
    showErrRet_ = nullptr;
    showErrArgas_.clear();

    const auto count = libObjCatch.find(loadFileName_);
    // The last counted box does not release the file at once: releaseIfUnused looks at the count
    // again a second later.
    if (isAutoDisposeLib_ && count != libObjCatch.end() && --count->second <= 0)
        ZSetTimeout::setTimeout(releaseIfUnused, kReleaseMs, loadFileName_);
    Util::disposeDisplay(std::exchange(maskQuad_, nullptr));
    Sprite::dispose();
}

void DisplayLoading::releaseIfUnused(const std::string& fileName) {
    const auto count = libObjCatch.find(fileName);
    // A box that asked for the file during the wait has raised the count again, and the file
    // stays.
    if (count == libObjCatch.end() || count->second > 0) return;

    libObjCatch.erase(count);
    guardQuietly([&] { ZAssetManager::getInstance()->disposeLib(fileName); });
}

// The spinner.

void DisplayLoading::spinnerRet(const Value& libObj) {
    // A spinner that arrives after the picture is not wanted, and it would overwrite srcSize_,
    // which then belongs to the picture.
    if (libObj.isAbsent() || sd || isDisposed()) return;

    spinner_ = addNew<ZClip>(libObj);
    ++spinnerCount_;
    spinner_->setTouchable(touchable());
    spinner_->play();
    // Measured before fit scales the spinner, since fit divides by this size.
    srcSize_ = {spinner_->width(), spinner_->height()};
    fit();
}

void DisplayLoading::dropSpinner() {
    // Called both when a picture is shown and on dispose; the check keeps spinnerCount_ from being
    // lowered twice for one spinner.
    if (!spinner_) return;

    --spinnerCount_;
    Util::disposeDisplay(std::exchange(spinner_, nullptr));
}

// Requests.

void DisplayLoading::showLib(std::string_view fileName, std::string_view fileDir, std::string_view mcName,
                             const MaybeText& /*res_path*/, bool isAutoDisposeLib, const Function& showErrRet,
                             const std::vector<Value>& showErrArgas) {
    if (fileName.empty() || isDisposed()) return;

    cancelTimers();
    fileName_ = fileName;
    fileDir_ = fileDir;
    mcName_ = mcName;
    showErrRet_ = showErrRet;
    showErrArgas_ = showErrArgas;
    isAutoDisposeLib_ = isAutoDisposeLib;
    if (isAutoDisposeLib) {
        loadFileName_ = fileName;
        ++libObjCatch[loadFileName_];
    }

    // A library whose pictures are still coming is asked for again, so that it is handed on once they are
    // there, as for the box that asked first; shown now, its clip would find none of them.
    const Value loaded = ZAssetManager::getInstance()->getLibObj(fileName);
    // With a delay of 0 the display is built inside this call, so EVENT_LOADING_FIN or showErrRet
    // may come before showLib returns. Listeners have to be added beforehand.
    loaded.isPresent() && !isReadingPictures(loaded) ? loadImgRet(loaded, 0) : request();
}

void DisplayLoading::showXML(const Ref<Xml>& xml, const MaybeText& res_path) {
    // With res_path "pack", "icons\a.png" gives the folder "res/pack/icons" and the file "a.png",
    // and a bare "a.png" gives "res/pack". "/ui/a.png" ignores res_path and gives "ui".
    const std::string src = text::replaceAll(xml->attribute("src"), "\\", "/");
    std::string folder = text::contains(src, "/") ? text::beforeLast(src, "/") : "";
    if (src.starts_with('/')) {
        folder.erase(0, 1);
    } else if (res_path) {
        folder = fmt::format("res/{}{}{}", *res_path, folder.empty() ? "" : "/", folder);
    }

    // Scale, blend mode and label are set before showLib, which may show a loaded library at once.
    if (xml->attribute("autoScale") == "true") autoScaleType = kFitShorterSide;
    shownBlendMode_ = BlendMode::find(xml->attribute("blendMode"));
    playLabel = xml->attribute("playLabel");
    showLib(text::afterLast(src, "/"), folder, xml->attribute("mcName"), res_path);
}

void DisplayLoading::showLibDisplay(const Value& libObj, std::string_view mcName) {
    const Value loaded = libObj.isText() ? ZAssetManager::getInstance()->getLibObj(libObj.view()) : libObj;
    if (loaded.isAbsent()) return;

    // Without a file name, the answer to an earlier request no longer matches, and showDisplay
    // does not try to reload a display without size.
    fileName_.clear();
    mcName_ = mcName;
    loadImgRet(loaded, kShowDelayMs);
}

void DisplayLoading::request() {
    const auto assets = ZAssetManager::getInstance();
    // The file name travels along as the callback's extra argument, for answerRet to compare.
    assets->addLoad(fileName_, fileDir_, bind(&Self::answerRet), fileName_, nullptr, "");
    assets->loadStart();
}

void DisplayLoading::answerRet(const Value& libObj, const std::string& fileName) {
    // A box in a list is reused faster than files arrive.
    if (fileName == fileName_) loadImgRet(libObj, kShowDelayMs);
}

void DisplayLoading::loadImgRet(const Value& libObj, double delay) {
    // Drops a pending show or reload, so that an older result cannot replace this one.
    cancelTimers();
    if (libObj.isAbsent()) {
        // After a failure the count starts again from 0, so the next such box to go schedules the
        // release unless a new request has counted the file again.
        if (const auto count = libObjCatch.find(fileName_); count != libObjCatch.end()) count->second = 0;
        return reportError();
    }
    if (isDisposed()) return;

    if (delay <= 0) return delayShow(libObj);
    delayID_ = Timer::setTimeout(bind(&Self::delayShow), delay, libObj);
}

void DisplayLoading::reportError() {
    // Copies, since the callback may well ask for another picture.
    const Function showErrRet = showErrRet_;
    const std::vector<Value> arguments = showErrArgas_;
    if (showErrRet) guard("showErrRetErr:", [&] { showErrRet.apply(arguments); });
}

void DisplayLoading::cancelTimers() {
    Timer::clear(std::exchange(delayID_, 0));
    Timer::clear(std::exchange(delayNext_, 0));
}

// Showing.

void DisplayLoading::delayShow(const Value& libObj) {
    const auto assets = ZAssetManager::getInstance();
    Ref<Texture> texture = libObj.as<Texture>();
    // A library entry may be a plain texture; that is tried first, and a clip is built when there
    // is none.
    if (!texture && libObj.isRecord() && !mcName_.empty()) texture = assets->getLibTexture(libObj, mcName_);
    if (texture) return showDisplay(make<ZImage>(texture));
    if (!libObj.isRecord() || assets->getMCObject(libObj, mcName_).isAbsent()) return reportError();

    const auto clip = make<ZClip>(libObj, mcName_);
    if (clip->isMovie()) {
        if (playLabel.empty()) {
            clip->play();
        } else {
            clip->gotoPlayLabel(playLabel);
        }
    }
    showDisplay(clip);
}

void DisplayLoading::showDisplay(const Ref<DisplayObject>& display) {
    // The natural size, read before colour, mask and scale are applied. A display without width or
    // height is thrown away and its file asked for again after kReloadMs.
    const Point size{display->width(), display->height()};
    if (isDisposed() || !truthy(size.x) || !truthy(size.y)) {
        Util::disposeDisplay(display);
        if (!isDisposed() && !fileName_.empty())
            delayNext_ = Timer::setTimeout(bind(&Self::request), kReloadMs);
        return;
    }

    // The request has succeeded, so its error callback must not run for a later one, such as a
    // showLibDisplay that fails.
    showErrRet_ = nullptr;
    if (shownBlendMode_) display->setBlendMode(*shownBlendMode_);
    if (color_) display->setColor(*color_);
    // The former picture goes here and not when the request starts, so the box does not stand
    // empty meanwhile.
    Util::disposeDisplay(std::exchange(sd, display));
    if (isSetMask && !maskQuad_ && display.as<ZClip>()) maskQuad_ = addNew<Quad>(1, 1);
    addChild(display);
    dropSpinner();

    srcSize_ = size;
    fit();
    display->setTouchable(touchable());
    // Sent last, when the display is fitted and its touch state set.
    dispatchEventWith(EVENT_LOADING_FIN);
}

void DisplayLoading::fit() {
    const Ref<DisplayObject> shown = sd ? sd : Ref<DisplayObject>(spinner_);
    if (!shown) return;

    if (maskQuad_) {
        maskQuad_->readjustSize(box_.x, box_.y);
        shown->setMask(maskQuad_);
    }
    // Stretching is for the picture; a spinner goes on to the proportional fit below.
    if (sd && autoScaleType != kFitShorterSide && autoScaleType != kFillLongerSide) {
        shown->setWidth(box_.x);
        shown->setHeight(box_.y);
        // A clip's picture need not begin at its origin. At position 0 with bounds starting at -20
        // it moves to 20, which brings its left edge to the box's.
        if (shown.as<ZClip>()) shown->setPosition(shown->position() - shown->bounds().topLeft());
        return;
    }

    // Compares the sides of the box, not of the picture. In a box of 100 by 60, a 50 by 50 picture
    // gets 60 / 50 = 1.2 with kFitShorterSide and 100 / 50 = 2 with kFillLongerSide; a spinner of
    // that size gets 1.2 * 0.5 = 0.6, times icoS.
    const bool isWide = box_.x > box_.y;
    const bool byHeight = sd && autoScaleType == kFillLongerSide ? !isWide : isWide;
    const double scale = byHeight ? box_.y / srcSize_.y : box_.x / srcSize_.x;
    shown->setScale(scale * icoS * (sd ? 1 : kSpinnerShare));
    centerIn(*shown, {0, 0, box_.x, box_.y});
}

void DisplayLoading::setSize(double width, double height) {
    if (width > 0) box_.x = width;
    if (height > 0) box_.y = height;
    fit();
}

void DisplayLoading::setColor(uint32_t color) {
    if (color_ == color) return;

    // Kept for showDisplay, which applies it to displays that come later.
    color_ = color;
    if (sd) sd->setColor(color);
}

void DisplayLoading::setTouchable(bool touchable) {
    Sprite::setTouchable(touchable);
    if (spinner_) spinner_->setTouchable(touchable);
    if (sd) sd->setTouchable(touchable);
}

}  // namespace quorin
