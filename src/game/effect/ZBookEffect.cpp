/*
 * Freezes the screen, and the next display if there is one, into half-screen textures and builds a
 * flip book from them on top of the root. Control then runs through timer and events: turnPage,
 * turnEnd, the fade, and finish, which releases everything and calls back.
 */
#include "game/effect/ZBookEffect.h"

#include <cmath>

#include "flipbook/ZFlipBook.h"
#include "platform/display/Image.h"
#include "platform/gpu/RenderTexture.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {

Ref<ZBookEffect> ZBookEffect::instance;

Ref<ZBookEffect> ZBookEffect::getInstance() {
    if (!instance) instance = make<ZBookEffect>();
    return instance;
}

bool ZBookEffect::start(const Function& finRet, const Ref<DisplayObject>& next, double delay, double speed) {
    if (zfb_ && zfb_->parent()) return false;

    finRet_ = finRet;
    // Must come before next_ is set, because release clears that field.
    release();
    next_ = next;
    const double half = std::floor(Util::stageW / 2);
    const auto root = Util::root();
    rt1_ = snapshot(root, 0);
    // For a stage 961 wide, half is 480: the picture is drawn 480 to the left, so this texture
    // holds the right side.
    rt2_ = snapshot(root, half);
    Ref<Image> nextRight;
    if (next_) {
        rt3_ = snapshot(next_, 0);
        rt4_ = snapshot(next_, half);
        nextRight = make<Image>(rt4_);
        nextRight->setAlpha(0);
    }

    // A sheet turns only when another lies beneath it.
    zfb_ = make<ZFlipBook>(make<Image>(rt1_), make<Image>(rt2_), next_ ? make<Image>(rt3_) : nullptr);
    if (next_) {
        zfb_->addPaper(nextRight, make<Sprite>());
    } else {
        zfb_->addPaper(make<Sprite>(), make<Sprite>());
    }
    zfb_->speed = speed;
    root->addChild(zfb_);
    zfb_->addEventListener(ZFlipBook::EVENT_PAGE_MOVIE_END, bind(&ZBookEffect::turnEnd));
    if (nextRight) {
        // The tween counts its delay in seconds, the timer below in milliseconds.
        nextFade_ = Tween::to(Value(nextRight), speed * 0.5, {{"alpha", 1}},
                              {.delay = delay / 1000, .instantIfZero = true});
    }
    if (delay == 0) {
        turnPage();
    } else {
        ZSetTimeout::setTimeout(bind(&ZBookEffect::turnPage), delay);
    }
    return true;
}

Ref<RenderTexture> ZBookEffect::snapshot(const Ref<DisplayObject>& display, double shiftX) const {
    const auto texture = make<RenderTexture>(std::floor(Util::stageW / 2), Util::stageH);
    texture->clear();
    texture->draw(display, display->transformationMatrix().translated(-shiftX, 0));
    return texture;
}

void ZBookEffect::turnPage() {
    // The book may be gone by the time the timer fires.
    if (zfb_ && !zfb_->isDisposed()) zfb_->next();
}

void ZBookEffect::turnEnd() {
    if (!zfb_) return;
    if (next_) {
        // Taking the book's own index puts the display directly beneath it: with the book at 3,
        // the display gets 3 and the book moves to 4.
        if (const auto root = Util::root()) root->addChildAt(next_, std::max(0, root->getChildIndex(zfb_)));
    }
    Tween::cancel(t_);
    t_ = Tween::to(Value(zfb_), kFadeSeconds, {{"alpha", 0}},
                   {.onComplete = bind(&ZBookEffect::finish), .instantIfZero = true});
}

void ZBookEffect::finish() {
    Tween::cancel(t_);
    release();
    // Runs last and with finRet_ already emptied, so the callback may start another turn.
    if (const Function done = std::exchange(finRet_, nullptr)) guardQuietly([&] { done(); });
}

void ZBookEffect::release() {
    Tween::cancel(nextFade_);
    // The book goes before the textures that its images draw from.
    if (const auto book = std::exchange(zfb_, nullptr)) book->dispose();
    for (auto* texture : {&rt1_, &rt2_, &rt3_, &rt4_}) {
        if (const auto held = std::exchange(*texture, nullptr)) held->dispose();
    }
    next_ = nullptr;
}

}  // namespace quorin
