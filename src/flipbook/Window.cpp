/*
 * Keeps only the sheets around the current spread built, making and disposing them as the book is
 * turned. goToSpread takes one step through next or prev and hands longer jumps to rebuildWindow.
 * After a completed turn and a delay, paperMoveEnd adds a sheet ahead, drops those too far behind
 * and only then calls finishTurn. Spread _cp shows faces 2 * _cp - 2 and 2 * _cp - 1, counted from
 * 0.
 */
#include <algorithm>
#include <cmath>
#include <ranges>

#include "flipbook/Paper.h"
#include "flipbook/ZFlipBook.h"
#include "runtime/Guard.h"

namespace quorin {

void ZFlipBook::setMaxPaper(int faces) {
    _maxPaper = faces;
    maxPage = std::ceil(faces / 2.0);
    if (maxPage > 1) return;
    for (const auto& button : {nextD, privD}) {
        if (button) button->removeFromParent();
    }
}

void ZFlipBook::goToSpread(int page) {
    if (page == _cp) return;
    page = std::clamp(page, 1, std::max(1, static_cast<int>(maxPage)));
    if (isMoveing) {
        catchGotoPage_ = page;
        contralCatch_.clear();
        return;
    }
    catchGotoPage_ = 0;
    // The timer can still hold the delayed turn of an earlier jump, which would turn the new
    // window.
    ZSetTimeout::clearTimeout(std::exchange(timeouti_, 0));

    const int distance = page - _cp;
    if (distance == 1) return next();
    if (distance == -1) return prev();
    if (distance != 0) rebuildWindow(page);
}

void ZFlipBook::rebuildWindow(int page) {
    // A jump shows as one turn from the old spread: the window is built one spread short of the goal, with
    // the old faces laid over the new ones until that turn ends.
    const auto oldLeft = topLeft() ? topLeft()->getPageB() : nullptr;
    const auto oldRight = topRight() ? topRight()->getPageA() : nullptr;
    const bool hasOldFaces = _cp != -1 && oldLeft && oldRight;
    const bool isForward = page > _cp;
    int target = page;
    bool nextShown = nextD && nextD->parent();
    bool prevShown = privD && privD->parent();
    if (hasOldFaces) {
        // Detached before their sheets are disposed, because they are shown again over the new
        // window.
        oldLeft->removeFromParent();
        oldRight->removeFromParent();
        // A jump from 2 to 7 builds around 6, and the turn adds the last step.
        target += isForward ? -1 : 1;
    }

    for (const auto& paper : std::vector(pageContent) | std::views::reverse) disposePage(paper);

    _cp = target;
    // For target 4 this makes sheets (5, 6) and (3, 4) on the left, then (7, 8) and (9, 10) on the
    // right. A second sheet is tried only when the first has both faces.
    if (initPaper(2 * target - 3, 2 * target - 2, false)) initPaper(2 * target - 5, 2 * target - 4, false);
    if (initPaper(2 * target - 1, 2 * target, true)) initPaper(2 * target + 1, 2 * target + 2, true);
    if (!hasOldFaces || !topLeft() || !topRight()) return;

    tpa_ = topLeft()->getPageB();
    tpb_ = topRight()->getPageA();
    const std::pair<Ref<DisplayObject>, Ref<DisplayObject>> layers[] = {{tpa_, oldLeft}, {tpb_, oldRight}};
    for (const auto& [fresh, old] : layers) {
        if (!fresh) continue;
        fresh->setVisible(false);
        if (const auto holder = fresh->parent()) holder->addChild(old);
    }
    oldLeft->name = "tmpA";
    oldRight->name = "tmpB";
    tmpA_ = oldLeft;
    tmpB_ = oldRight;
    const std::pair<Ref<DisplayObject>, bool> buttons[] = {{nextD, nextShown}, {privD, prevShown}};
    for (const auto& [button, wasShown] : buttons) {
        if (!button) continue;
        if (wasShown) {
            button->setAlpha(1);
        } else {
            button->removeFromParent();
        }
    }
    timeouti_ = ZSetTimeout::setTimeout(bind(isForward ? &ZFlipBook::next : &ZFlipBook::prev), kWindowStepMs);
}

// A sheet at either end may have one real face; it is still added, but only that face is
// announced. With 6 faces, a = 5 and b = 6 announces 5 and returns false, so rebuildWindow goes no
// further that way.
bool ZFlipBook::initPaper(int a, int b, bool isNext) {
    if (a > _maxPaper || b < 0) return false;
    const auto front = copyDisplay(rpaper_);
    const auto back = copyDisplay(lpaper_);
    addPaper(front, back, isNext);
    const bool hasFront = a >= 0 && a < _maxPaper && front;
    if (hasFront) announceFace(a, front);
    const bool hasBack = b >= 0 && b < _maxPaper && back;
    if (hasBack) announceFace(b, back);
    return hasFront && hasBack;
}

void ZFlipBook::announceFace(int i, const Ref<DisplayObject>& face) {
    dispatchEventWith(EVENT_PAPER_INIT, false, Value::record({{"i", i}, {"zm", Value(face)}}));
}

void ZFlipBook::paperMoveEnd(int change) {
    timeouti_ = 0;
    _cp += change;
    const int c = _cp;
    if (change > 0) {
        // A step from 4 to 5 adds sheet (11, 12).
        initPaper(2 * c + 1, 2 * c + 2, true);
        disposeBottomSheets(leftPagesArr, true);
    } else {
        initPaper(2 * c - 5, 2 * c - 4, false);
        disposeBottomSheets(rightPagesArr, false);
    }
    finishTurn();
}

void ZFlipBook::disposeBottomSheets(std::vector<Ref<Paper>>& stack, bool fromFront) {
    constexpr size_t kKept = 2;
    // The loop relies on disposePage to shorten the stack.
    while (stack.size() > kKept) {
        const Ref<Paper> bottom = fromFront ? stack.front() : stack.back();
        disposePage(bottom);
    }
}

void ZFlipBook::finishJumpFaces() {
    // These members are null after an ordinary turn, and then nothing happens here.
    for (auto* face : {&tmpA_, &tmpB_}) {
        if (const auto old = std::exchange(*face, nullptr)) old->removeFromParent(true);
    }
    for (auto* face : {&tpa_, &tpb_}) {
        if (const auto fresh = std::exchange(*face, nullptr)) fresh->setVisible(true);
    }
}

}  // namespace quorin
