/*
 * Plays one video on the native stage's video plane while the game's screen is hidden, with an
 * optional page-turn before it and a wiped picture after it. The start event leads, directly or
 * through the intro, to the plane; the end leads through `finish` and `restoreScreen` to
 * `announceFinish`, which tells the listeners. All state of a play is in `play_`, where a single
 * timer holds the next pending step. Its serial grows whenever a play is abandoned, so that late
 * callbacks can be told from current ones.
 */
#include "movie/video/ZPlaneVideo.h"

#include "game/effect/EffectLogic.h"
#include "game/effect/ZBookEffect.h"
#include "game/world/ZWorld.h"
#include "movie/video/VideoSource.h"
#include "movie/video/ZVideoImage.h"
#include "platform/display/Image.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Screen.h"
#include "platform/gpu/RenderTexture.h"
#include "platform/picture/PictureFile.h"
#include "platform/video/VideoStream.h"
#include "runtime/ClassInfo.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Stage.h"
#include "ui/Centering.h"

namespace quorin {

Ref<ZPlaneVideo> ZPlaneVideo::instance;

namespace {

/// The intro picture covers the video this long after the page-turn.
constexpr double kIntroOverlapMs = 300;
constexpr double kScreenReturnMs = 100;
/// The native outro picture stays this much longer, while the screen draws its own.
constexpr double kOutroOverlapMs = 10;
constexpr uint32_t kBlack = 0;

const auto kClass = defineClass<ZPlaneVideo, Sprite>("movie.ZPlaneVideo")
                        .constructor<>()
                        .staticFunction("getInstance", ZPlaneVideo::getInstance)
                        .property("isPlaying", &ZPlaneVideo::isPlaying)
                        .method("addFinListener", &ZPlaneVideo::addFinListener)
                        .method("removeFinListener", &ZPlaneVideo::removeFinListener);

void setScreenVisible(bool visible) {
    if (const auto screen = Screen::current()) screen->visible = visible;
}

Ref<Image> imageAt(const Ref<Texture>& texture, const Rect& place) {
    auto image = make<Image>(texture);
    image->readjustSize(place.width, place.height);
    image->setPosition(place.topLeft());
    return image;
}

/// The texture at `place`, over black that covers the stage.
Ref<Sprite> onBlack(const Ref<Texture>& texture, const Rect& place, const Stage& stage) {
    auto both = make<Sprite>();
    both->addNew<Quad>(stage.stageWidth(), stage.stageHeight(), kBlack);
    both->addChild(imageAt(texture, place));
    return both;
}

void logMissingPicture(std::string_view name) {
    Log::debug(fmt::format("视频的图片无法加载:{}", name), Log::ERROR);
}

}  // namespace

Ref<ZPlaneVideo> ZPlaneVideo::getInstance() {
    return Util::managedInstance(instance);
}

void ZPlaneVideo::dispose() {
    abandonPlay();
    // The screen is shown again only if a play was under way. The listeners are dropped without
    // being notified.
    if (std::exchange(isPlaying_, false)) setScreenVisible(true);
    finV_.clear();
    removeFromParent();
    Util::releaseInstance(instance, this);
    Sprite::dispose();
}

void ZPlaneVideo::playFromPath(std::string_view path, int scaleType, const MaybeText& showType,
                               const MaybeText& outType, const Function& outStartFun) {
    if (isDisposed() || !Screen::current()) return;
    // Checked before anything is abandoned, so a missing file leaves the current play running and
    // notifies no one.
    if (!VideoSource::isWebAddress(path) && !VideoSource::checkFileExists(path)) return;

    // The snapshot of an outro that is cut short must not stay over the game.
    if (play_.nativeOutro) EffectLogic::getInstance()->start();
    abandonPlay();
    isPlaying_ = true;
    // Taken at the first play and kept for later ones.
    if (!srcRect_) srcRect_ = Screen::current()->viewport();
    play_.path = VideoSource::of(path);
    play_.scaleType = scaleType;
    play_.showType = showType;
    play_.outType = outType;
    play_.outStartFun = outStartFun;

    play_.stream = make<VideoStream>();
    play_.stream->addEventListener(VideoStream::EVENT_START, bind(&ZPlaneVideo::startHandle));
    play_.stream->addEventListener(VideoStream::EVENT_NOT_FOUND, bind(&ZPlaneVideo::notFoundHandle));
    play_.stream->addEventListener(VideoStream::EVENT_COMPLETE, bind(&ZPlaneVideo::completeHandle));
    play_.stream->play(play_.path);
}

void ZPlaneVideo::abandonPlay() {
    Timer::clear(play_.timer);
    // The image goes before the stream, whose texture it shows.
    leavePlane();
    releaseIntro();
    releaseOutro();
    if (play_.stream) play_.stream->dispose();
    // Resets everything but the serial, which moves on. If it goes from 4 to 5, a load or
    // page-turn that still carries 4 returns without effect.
    play_ = Play{.serial = play_.serial + 1};
}

// The start.

void ZPlaneVideo::startHandle() {
    rect_ = fittedRect();
    // Without an intro neither `introLoadRet` nor `outStart` runs, so the outro picture and
    // `outStartFun` are used only together with a `showType`.
    if (!play_.showType) {
        setScreenVisible(false);
        return showOnPlane();
    }

    // Holds the video back until `pageTurnRet` resumes it.
    play_.stream->pause();
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(*play_.showType, "video", bind(&ZPlaneVideo::introLoadRet), play_.serial);
    assets->loadStart();
}

Rect ZPlaneVideo::fittedRect() const {
    const Rect& view = *srcRect_;
    const double w = play_.stream->videoWidth();
    const double h = play_.stream->videoHeight();
    // A size that is not known fills the whole viewport, and the divisions below are avoided.
    if (w == 0 || h == 0) return view;

    // A 400 by 200 video in an 800 by 600 viewport is scaled by 800 / 400 = 2 to 800 by 400, with
    // 100 free above and below. With `kScaleShorterSide` the factor is 600 / 200 = 3, giving 1200
    // by 600 with 200 cut off on the left and right.
    const double reference = play_.scaleType == kScaleShorterSide ? std::min(w, h) : std::max(w, h);
    const double scale = reference == h ? view.height / h : view.width / w;
    return {view.x + halved(view.width - w * scale), view.y + halved(view.height - h * scale), w * scale,
            h * scale};
}

void ZPlaneVideo::showOnPlane() {
    play_.planeImage = imageAt(play_.stream->texture(), rect_);
    NativeStage::instance()->videoPlane()->addChild(play_.planeImage);
}

void ZPlaneVideo::leavePlane() {
    Util::disposeDisplay(std::exchange(play_.planeImage, nullptr));
}

// The intro.

void ZPlaneVideo::introLoadRet(const Value& picture, int serial) {
    if (serial != play_.serial) return;

    // Decoded while the stream is still paused; `outStart` makes the texture from it later.
    if (play_.outType) loadOutro();
    bool isTurning = false;
    if (const auto intro = picture.as<Texture>()) {
        guard("ZPlaneVideoErr:", [&] { isTurning = turnPageTo(intro); });
    } else {
        logMissingPicture(*play_.showType);
    }
    // When no page-turn began, nothing else would call this, and the stream would stay paused.
    if (!isTurning) pageTurnRet(serial);
}

void ZPlaneVideo::loadOutro() {
    // A failure costs only the outro; the play goes on without it.
    const bool isLoaded = guardQuietly([&] {
        const auto bytes = ZAssetManager::getInstance()->readByteArray("/video/" + *play_.outType);
        play_.outroPicture = decodePicture(bytes->view());
    });
    if (!isLoaded) logMissingPicture(*play_.outType);
}

bool ZPlaneVideo::turnPageTo(const Ref<Texture>& intro) {
    const Stage& stage = *Screen::current()->stage();
    const auto page = make<RenderTexture>(stage.stageWidth(), stage.stageHeight());
    // The picture has to be drawn into `page` before its own texture is given up on the next line.
    page->draw(onBlackStage(intro));
    ZAssetManager::getInstance()->disposeLib(intro);
    play_.introImage = make<Image>(page);

    // Holds a reference to the player until the effect lets go of the function, and the serial in
    // case another play has begun by then.
    const Function turned = [self = Ref(this), serial = play_.serial] { self->pageTurnRet(serial); };
    const bool isTurning = ZBookEffect::getInstance()->start(turned, play_.introImage);
    if (const auto world = ZWorld::instance) world->dispose();
    return isTurning;
}

void ZPlaneVideo::pageTurnRet(int serial) {
    if (serial != play_.serial) return;

    showOnPlane();
    play_.stream->resume();
    // While this timer is set, `finish` knows that `outStart` is still due.
    play_.timer = Timer::setTimeout(bind(&ZPlaneVideo::outStart), kIntroOverlapMs);
}

void ZPlaneVideo::outStart() {
    // Set to 0 first, so that `finish` does not run this step a second time.
    Timer::clear(std::exchange(play_.timer, 0));
    releaseIntro();
    setScreenVisible(false);
    if (const auto outro = std::exchange(play_.outroPicture, nullptr)) {
        // If this throws there is no outro texture, and `finish` skips the outro.
        guard("ZPlaneVideoErr:", [&] { play_.outroTexture = Texture::fromPicture(*outro); });
    }
    // Called through a copy, because the function may start another play, which resets `play_` and
    // the function stored in it.
    if (const Function outStartFun = play_.outStartFun) guardQuietly([&] { outStartFun(); });
}

void ZPlaneVideo::releaseIntro() {
    const auto intro = std::exchange(play_.introImage, nullptr);
    if (!intro) return;

    // `turnPageTo` made this texture for the intro image alone, so it is disposed of along with
    // it.
    if (intro->texture()) intro->texture()->dispose();
    Util::disposeDisplay(intro);
}

// The end.

void ZPlaneVideo::notFoundHandle() {
    VideoSource::logNotFound(play_.path);
    // A video that is not found ends like one that has played, so the listeners are notified in
    // both cases.
    finish();
}

void ZPlaneVideo::completeHandle() {
    Log::debug("视频播放完毕");
    finish();
}

void ZPlaneVideo::finish() {
    if (play_.timer) {
        // The video was over before its intro picture had gone.
        const int serial = play_.serial;
        // Needed even now: it removes the intro, hides the screen, prepares the outro texture and
        // calls `outStartFun`.
        outStart();
        // `outStartFun` may have started another play, whose plane and timer must not be touched.
        if (serial != play_.serial) return;
    }
    leavePlane();
    if (play_.outroTexture) guardQuietly([&] { showOutro(); });
    play_.timer = Timer::setTimeout(bind(&ZPlaneVideo::restoreScreen), kScreenReturnMs);
}

/// The picture shows at once on the native stage, and waits on the hidden screen as the snapshot to be wiped.
void ZPlaneVideo::showOutro() {
    play_.nativeOutro = onBlack(play_.outroTexture, rect_, *NativeStage::instance());
    NativeStage::instance()->addChild(play_.nativeOutro);

    const auto cover = Util::root()->addChild(onBlackStage(play_.outroTexture));
    // The cover is on the root only for this call. The guard sees to it that the cover is removed
    // again even if the call throws.
    guardQuietly([&] { EffectLogic::getInstance()->show(kBlack); });
    Util::disposeDisplay(cover);
}

void ZPlaneVideo::restoreScreen() {
    setScreenVisible(true);
    if (const auto screen = Screen::current()) screen->start();
    // Hands the stream over for disposal elsewhere. `play_.stream` is null afterwards, so
    // `abandonPlay` does not dispose of it as well.
    ZVideoImage::videoDispose.push_back(std::exchange(play_.stream, nullptr));

    if (!play_.nativeOutro) return announceFinish();
    play_.timer = Timer::setTimeout(bind(&ZPlaneVideo::wipeOutro), kOutroOverlapMs);
}

void ZPlaneVideo::wipeOutro() {
    // Uncovers the screen, which has been drawing the snapshot, before the wipe starts.
    releaseOutro();
    guardQuietly([] { EffectLogic::getInstance()->start(); });
    announceFinish();
}

void ZPlaneVideo::releaseOutro() {
    Util::disposeDisplay(std::exchange(play_.nativeOutro, nullptr));
    // The texture goes after the native picture that shows it.
    if (play_.outroTexture) std::exchange(play_.outroTexture, nullptr)->dispose();
}

void ZPlaneVideo::announceFinish() {
    // State is cleared before the listeners are told, so one of them can start the next video at
    // once without having it abandoned or marked as not playing.
    abandonPlay();
    isPlaying_ = false;
    finV_.notify();
}

/// The texture where the video lies, but in the space of the screen's stage.
Ref<Sprite> ZPlaneVideo::onBlackStage(const Ref<Texture>& texture) const {
    // `rect_` includes the viewport's offset, which the screen's stage does not have: with a
    // viewport at x 100, a video at 150 lies at 50 there.
    return onBlack(texture, rect_.moved(-srcRect_->x, -srcRect_->y), *Screen::current()->stage());
}

}  // namespace quorin
