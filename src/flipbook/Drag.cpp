/*
 * Turns touches on the book into page turns or clicks. touchBegan picks a corner and a page, and
 * touchMoved starts the drag once the finger has gone far enough. While it lasts, frameUpdate
 * pulls the shown corner fp_ towards the finger tP_. touchEnded reports a click or calls
 * gotoHSPoint, which moves the page between the stacks if it crossed the middle and tweens the
 * corner to rest; releaseComplete then updates _currPage. isReady_ is false from release until
 * that end.
 */
#include <cmath>

#include "flipbook/Paper.h"
#include "flipbook/ZFlipBook.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/util/Geometry.h"

namespace quorin {

namespace {

/// Each frame of a drag the shown corner goes this share of the way to the finger.
constexpr double kFollowShare = 0.6;

bool isRightCorner(std::string_view corner) {
    return corner == "TR" || corner == "BR";
}

bool isTopCorner(std::string_view corner) {
    return corner == "TL" || corner == "TR";
}

std::string cornerOf(bool isTop, bool isRight) {
    return std::string(isTop ? "T" : "B") + (isRight ? "R" : "L");
}

}  // namespace

void ZFlipBook::touchHandle(const TouchEvent& event) {
    guardQuietly([&] { touchFun(event); });
}

void ZFlipBook::touchFun(const TouchEvent& event) {
    const Ref<Touch>& touch = event.touch();
    const Point local = touch->getLocation(this);
    switch (touch->phase) {
        case TouchPhase::began: return touchBegan(local, touch->global);
        case TouchPhase::moved: return touchMoved(local, touch->global);
        case TouchPhase::ended: return touchEnded(local, touch->global);
        default: return;
    }
}

void ZFlipBook::touchBegan(Point local, Point global) {
    if (isMoveing) return;

    tP_ = local;
    const bool isRight = local.x > 0;
    const bool isTop = !(local.y > std::floor(h / 2));
    dir = cornerOf(isTop, isRight);
    fp_ = {isRight ? w : -w, isTop ? 0 : h};

    if (isRight) {
        // The last right page can be turned only when isEndPage is set. Returning here leaves cp_
        // unset, and without it touchMoved and touchEnded do nothing.
        if (rightPagesArr.empty() || (rightPagesArr.size() == 1 && !isEndPage)) return;
        cp_ = topRight();
    } else {
        if (leftPagesArr.empty() || (isWindowMode() && leftPagesArr.size() == 1)) return;
        cp_ = topLeft();
    }
    isDown_ = true;
    isDragStart_ = false;
    downPoint_ = global;
}

void ZFlipBook::touchMoved(Point local, Point global) {
    if (!cp_) return;
    if (!isDragStart_) {
        if (Util::getDist(global.x, global.y, downPoint_.x, downPoint_.y) < dragMinNum) return;
        isDragStart_ = true;
        currentPaper = cp_;
        currentPaper->setCor(dir);
        book->addChild(currentPaper);
        fadeInShadow();
        joinClock();
        moveStart(dir);
    }
    tP_ = local;
}

void ZFlipBook::touchEnded(Point local, Point global) {
    if (!cp_) return;
    const bool wasDrag = isDragStart_;
    cp_ = nullptr;
    isDown_ = false;
    isDragStart_ = false;
    if (wasDrag) {
        tP_ = local;
        gotoHSPoint();
    } else {
        dispatchEventWith(EVENT_PAGE_CLICK, false, Value(global));
    }
}

void ZFlipBook::frameUpdate() {
    if (!currentPaper) return;
    if (isDown_) {
        // With the finger at 200, a corner at 100 goes to 160, then 184, then 193.6.
        fp_.x += (tP_.x - fp_.x) * kFollowShare;
        fp_.y += (tP_.y - fp_.y) * kFollowShare;
    }
    currentPaper->Update(fp_);
    placeShadows();
}

void ZFlipBook::gotoHSPoint() {
    if (!isReady_) return;

    const bool isTop = isTopCorner(dir);
    // x = 0 is the middle and counts as left: a right page released there turns, a left page
    // stays. topRight() is read before the erase, which would otherwise drop the page being moved.
    if (isRightCorner(dir) && fp_.x <= 0) {
        dir = cornerOf(isTop, false);
        leftPagesArr.push_back(topRight());
        rightPagesArr.erase(rightPagesArr.begin());
        lrType_ = 1;
    } else if (!isRightCorner(dir) && fp_.x > 0) {
        dir = cornerOf(isTop, true);
        rightPagesArr.insert(rightPagesArr.begin(), topLeft());
        leftPagesArr.pop_back();
        lrType_ = 2;
    } else {
        lrType_ = 0;
    }

    isReady_ = false;
    const Point target{isRightCorner(dir) ? w : -w, isTop ? 0 : h};
    // The tweens call frameUpdate themselves through onUpdate, so the clock must no longer do so.
    leaveClock();
    stopFpTweens();

    // The callbacks hold this Ref, which keeps the book alive until the tweens let go of them.
    const Ref<ZFlipBook> self(this);
    const auto step = [self] { self->frameUpdate(); };
    const bool isBeyondEdge = (isTop && fp_.y < 0) || (!isTop && fp_.y > h);
    fpXTween_ = make<Tween>(
        Value(), speed, TweenOptions{.transition = "easeOutSine", .onUpdate = step, .instantIfZero = true});
    fpXTween_->animate([self] { return self->fp_.x; }, [self](double x) { self->fp_.x = x; }, target.x);
    fpYTween_ = make<Tween>(Value(), speed,
                            TweenOptions{.transition = isBeyondEdge ? "easeOutBack" : "easeOutSine",
                                         .onUpdate = step,
                                         .onComplete = bind(&ZFlipBook::releaseComplete),
                                         .instantIfZero = true});
    fpYTween_->animate([self] { return self->fp_.y; }, [self](double y) { self->fp_.y = y; }, target.y);
    // Only the y tween carries releaseComplete, so it runs once. x starts first and is under way
    // before y can finish.
    fpXTween_->start();
    fpYTween_->start();
}

void ZFlipBook::releaseComplete() {
    fadeOutShadow();
    isReady_ = true;
    for (const auto& top : getCurrPageArr()) {
        if (top) book->addChild(top);
    }
    if (currentPaper) currentPaper->setCor(dir);
    // A page that fell back gives 0: _currPage stays and pageComplete is skipped, but moveEnd is
    // still called.
    const int change = lrType_ == 1 ? 1 : lrType_ == 2 ? -1 : 0;
    _currPage += change;
    if (change != 0) pageComplete(change > 0);
    moveEnd(change);
}

void ZFlipBook::stopFpTweens() {
    Tween::cancel(fpXTween_);
    Tween::cancel(fpYTween_);
}

}  // namespace quorin
