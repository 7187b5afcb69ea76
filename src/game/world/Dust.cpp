/*
 * Animates a field of specks as one batch while its area is in view. The field starts once, when
 * width, height, stage and picture are all there, in whatever order they come, and fcNum is read
 * at that moment. From then on checkVisible puts the batch on the animation clock or takes it off,
 * so checkDust has to be called when the view moves. advanceTime rebuilds the whole batch from
 * fcArr_ at each step.
 */
#include "game/world/Dust.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/gpu/Texture.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Chance.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = Dust;

constexpr std::string_view kEffectLibrary = "effect";
constexpr Key kDustPicture = "灰尘";
constexpr double kStepMs = 50;
/// Specks move and measure less than this many screen pixels, in units of the screen's scale.
constexpr double kSpeckPixels = 5;
constexpr double kMostFade = 0.05;
constexpr double kMostAlpha = 0.5;

const auto kMembers = defineClass<C, DisplayObject>("game.Dust")
                          .property(
                              "disable", [](C&) { return Value(); }, &C::setDisable)
                          .method("dispose", &C::dispose);

// Counted references: a dust stays alive here until its dispose takes it out.
std::vector<Ref<Dust>> live;

}  // namespace

const std::vector<Ref<Dust>>& Dust::dustCatch() {
    return live;
}

void Dust::checkDust() {
    const std::vector<Ref<Dust>> dusts = live;
    for (const auto& dust : dusts) dust->checkVisible();
}

void Dust::construct() {
    sw_ = Util::stageW;
    sh_ = Util::stageH;
    if (ZAssetManager::instance) {
        const Value effects = ZAssetManager::instance->getLibObj(kEffectLibrary);
        if (effects.isPresent()) d_t_ = ZAssetManager::instance->getLibTexture(effects, kDustPicture);
    }
    // Without the picture there is nothing to show: the area stays empty.
    if (d_t_) tmpImg_ = make<Image>(d_t_);
    live.push_back(Ref(this));
    addEventListener(EVENT_ADDED_TO_STAGE, bind(&C::addedToStage));
}

void Dust::setWidth(double width) {
    w_ = width;
    hasWidth_ = true;
    tryStart();
}

void Dust::setHeight(double height) {
    h_ = height;
    hasHeight_ = true;
    tryStart();
}

void Dust::addedToStage(const Event&) {
    if (const auto holder = parent()) {
        // Converts a run of screen pixels to the parent's units: with powerScale 1 and a parent
        // shown at double size, 5 pixels give 2.5. The hypotenuse keeps that right for a turned
        // parent.
        const double run = kSpeckPixels * Util::powerScale;
        const Point a = holder->globalToLocal({0, 0});
        const Point b = holder->globalToLocal({run, 0});
        maxWH_ = std::hypot(b.x - a.x, b.y - a.y);
    }
    tryStart();
}

void Dust::tryStart() {
    if (isStarted_ || isDisposed() || !hasWidth_ || !hasHeight_ || !stage() || !tmpImg_) return;
    isStarted_ = true;
    fcArr_.resize(fcNum);
    for (auto& speck : fcArr_) seed(speck);
    // Marked as out, so that checkVisible sees a change and joins the clock if the area is in
    // view.
    isOut_ = true;
    checkVisible();
}

void Dust::seed(Speck& speck) const {
    speck.x = Util::getRandom() * w_;
    speck.y = Util::getRandom() * h_;
    speck.speedX = Util::getRandom() * maxWH_;
    speck.speedY = Util::getRandom() * maxWH_;
    const double size = Util::getRandom() * maxWH_;
    speck.m_a = Util::getRandom() * kMostFade;
    speck.al = Util::getRandom() * kMostAlpha;
    const double pictureW = d_t_->frameWidth();
    const double pictureH = d_t_->frameHeight();
    // A size of 4 from a picture 16 wide gives a scale of 0.25; a picture without size gives 0
    // rather than a division by zero. From here on m alone carries the moving position, and x and
    // y keep the starting point.
    speck.m = Matrix::scaling(pictureW > 0 ? size / pictureW : 0, pictureH > 0 ? size / pictureH : 0)
                  .translated(speck.x, speck.y);
}

void Dust::advanceTime(double) {
    if (!isStarted_ || !stage()) return;
    const double now = Clock::now();
    // Frames less than 50 ms after the last step are passed over, so speeds and fades count per
    // step, not per frame.
    if (now - parentTime_ < kStepMs) return;
    parentTime_ = now;

    reset();
    for (auto& speck : fcArr_) {
        speck.m.tx += speck.speedX;
        speck.m.ty += speck.speedY;
        speck.al -= speck.m_a;
        // A faded speck is reborn before it is drawn, so each step draws the full number.
        if (speck.al <= 0) seed(speck);
        addImage(tmpImg_, speck.al, speck.m);
    }
}

void Dust::checkVisible() {
    if (!isStarted_ || disable_ || isDisposed()) return;
    const auto holder = parent();
    if (!holder || !stage()) return;
    const Point topLeft = holder->localToGlobal({x(), y()});
    const Point bottomRight = holder->localToGlobal({x() + w_, y() + h_});
    const double left = std::min(topLeft.x, bottomRight.x);
    const double right = std::max(topLeft.x, bottomRight.x);
    const double top = std::min(topLeft.y, bottomRight.y);
    const double bottom = std::max(topLeft.y, bottomRight.y);
    const bool outside = right <= 0 || bottom <= 0 || left > sw_ || top > sh_;
    if (outside) {
        if (!isOut_) {
            isOut_ = true;
            setVisible(false);
            // The flag changes together with each add or remove, so neither is done twice in a
            // row.
            if (std::exchange(isOnClock_, false)) AnimationClock::remove(this);
        }
    } else if (isOut_) {
        isOut_ = false;
        setVisible(true);
        if (!std::exchange(isOnClock_, true)) AnimationClock::add(this);
    }
}

void Dust::setDisable(bool isDisabled) {
    disable_ = isDisabled;
    if (isDisabled) {
        setVisible(false);
        // Counts as out, so that switching back on goes through the branch of checkVisible that
        // shows the area and rejoins the clock.
        isOut_ = true;
        if (std::exchange(isOnClock_, false)) AnimationClock::remove(this);
        return;
    }
    checkVisible();
}

void Dust::dispose() {
    removeFromParent();
    // The image serves only as a stamp for addImage and is in no display list, so it is disposed
    // by hand.
    if (const auto image = std::exchange(tmpImg_, nullptr)) image->dispose();
    if (std::exchange(isOnClock_, false)) AnimationClock::remove(this);
    reset();
    fcArr_.clear();
    std::erase(live, Ref<Dust>(this));
    if (live.empty()) live.shrink_to_fit();
    ZQuadBatch::dispose();
}

}  // namespace quorin
