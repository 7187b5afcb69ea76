/*
 * Turns sheets between the two stacks, one at a time or in a jump that shows as a single turn, and
 * queues what is asked for meanwhile. next and prev start an animated turn through autoTurn; its
 * completion moves the sheet to the other stack, repairs a jump and leads to finishTurn, which
 * takes up the waiting work. rightPagesArr has its top sheet at the front, leftPagesArr at the
 * back. isMoveing holds off new turns from moveStart until finishTurn, and tmpGotoPage_ carries
 * the destination.
 */
#include <algorithm>
#include <cmath>

#include "flipbook/Paper.h"
#include "flipbook/ZFlipBook.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/util/Chance.h"

namespace quorin {

namespace {

/// The arc of an automatic turn rises over the bottom edge by at most this share of the page width.
constexpr int kArcSteps = 500;
constexpr double kArcUnit = 0.001;

bool isRightCorner(std::string_view corner) {
    return corner == "TR" || corner == "BR";
}

}  // namespace

// ---- Commands ----

void ZFlipBook::next() {
    if (isDispose_) return;
    if (isMoveing) return queueCommand(Command::next);
    // A turn that cannot happen passes control to the next queued command, or the queue would
    // stall.
    if (rightPagesArr.empty()) return runNextCommand();
    nextFun(topRight());
}

void ZFlipBook::prev() {
    if (isDispose_) return;
    if (isMoveing) return queueCommand(Command::prev);
    // In window mode the last sheet on the left has no spread behind it, so it stays.
    if (leftPagesArr.empty() || (isWindowMode() && leftPagesArr.size() == 1)) return runNextCommand();
    prevFun(topLeft());
}

void ZFlipBook::queueCommand(Command command) {
    if (catchGotoPage_ != 0) return;
    const Command opposite = command == Command::next ? Command::prev : Command::next;
    // Opposite steps cancel out: next, next, prev leaves one next waiting.
    if (!contralCatch_.empty() && contralCatch_.back() == opposite) {
        contralCatch_.pop_back();
        return;
    }
    contralCatch_.push_back(command);
}

void ZFlipBook::runNextCommand() {
    if (contralCatch_.empty()) return;
    const Command command = contralCatch_.front();
    // Removed before it runs, because next and prev may call back in here when they cannot turn.
    contralCatch_.erase(contralCatch_.begin());
    runCommand(command);
}

void ZFlipBook::runCommand(Command command) {
    if (command == Command::next) {
        next();
    } else {
        prev();
    }
}

// ---- Spreads and jumps ----

int ZFlipBook::currPage() const {
    if (isWindowMode()) return _cp;
    // During a turn the spread reported is the one being headed for, with a waiting jump ahead of
    // the current destination.
    if (catchGotoPage_ != 0) return catchGotoPage_;
    if (tmpGotoPage_ != 0) return tmpGotoPage_;
    return _currPage;
}

void ZFlipBook::setCurrPage(int page) {
    if (isWindowMode()) return goToSpread(page);
    gotoPage(page);
}

void ZFlipBook::setCurrPaper(int paper) {
    if (isWindowMode()) paper = std::min(paper, _maxPaper);
    // Faces are counted from 1 here, two to a spread, so 5 and 6 both give spread 3.
    setCurrPage(static_cast<int>(std::ceil(paper / 2.0)));
}

void ZFlipBook::gotoPage(int page) {
    if (isWindowMode()) return setCurrPage(page);
    if (isMoveing) {
        catchGotoPage_ = page;
        if (page != 0) contralCatch_.clear();
        return;
    }
    catchGotoPage_ = 0;
    page = std::max(page, 1);
    const int distance = page - _currPage;
    if (distance == 0) return;

    if (distance <= -2 && !leftPagesArr.empty()) return gotoBack(-distance, page);
    if (distance >= 2 && !rightPagesArr.empty()) return gotoForward(distance, page);
    if (distance == -1 && !leftPagesArr.empty()) {
        tmpGotoPage_ = page;
        prev();
    } else if (distance == 1 && !rightPagesArr.empty()) {
        tmpGotoPage_ = page;
        next();
    }
    // A command that could not turn must not leave its destination behind as the spread shown.
    if (!isMoveing) tmpGotoPage_ = 0;
}

// Moves the sheets first and then lets one turn stand for them all. From a left stack 1, 2, 3, 4 a
// distance of 3 leaves 1, 4 on the left and puts 2, 3, 4 on the right. Sheet 4 then stands in
// both, wearing the front face of sheet 2, so it lands showing the destination's page;
// checkGotoPageCatch undoes the loan.
void ZFlipBook::gotoBack(int distance, int page) {
    const Ref<Paper> animated = topLeft();
    const int moving = std::min<int>(distance, static_cast<int>(leftPagesArr.size()));
    for (int k = 0; k < moving; ++k) {
        const Ref<Paper> sheet = leftPagesArr.back();
        leftPagesArr.pop_back();
        rightPagesArr.insert(rightPagesArr.begin(), sheet);
        // The first sheet is the one to be animated, so it stays on display.
        if (k == 0) continue;
        sheet->removeFromParent();
        sheet->setCor("BR");
    }
    leftPagesArr.push_back(animated);
    if (leftPagesArr.size() >= 2) book->addChildAt(leftPagesArr[leftPagesArr.size() - 2], 0);

    const Ref<Paper> destination = topRight();
    GotoPageCatch repair{animated, destination,  animated->getPageA(), destination->getPageA(),
                         page,     Command::prev};
    animated->setPageA(repair.pb2);
    gotoPageCatch_ = repair;
    tmpGotoPage_ = page;
    prev();
    if (!isMoveing) tmpGotoPage_ = 0;
}

void ZFlipBook::gotoForward(int distance, int page) {
    if (rightPagesArr.size() == 1 && !isEndPage) {
        tmpGotoPage_ = 0;
        return;
    }
    const Ref<Paper> animated = topRight();
    // One sheet stays on the right unless it is the only one. With 4 sheets there, a jump of 5
    // from spread 1 moves 3, and spread 4 is what the repair records.
    const int movable = std::max(1, static_cast<int>(rightPagesArr.size()) - 1);
    const int moving = std::min(distance, movable);
    for (int k = 0; k < moving; ++k) {
        const Ref<Paper> sheet = rightPagesArr.front();
        rightPagesArr.erase(rightPagesArr.begin());
        leftPagesArr.push_back(sheet);
        if (k == 0) continue;
        sheet->removeFromParent();
        sheet->setCor("BL");
    }
    rightPagesArr.insert(rightPagesArr.begin(), animated);
    if (rightPagesArr.size() >= 2) book->addChildAt(rightPagesArr[1], 0);

    const Ref<Paper> destination = topLeft();
    GotoPageCatch repair{animated,           destination,  animated->getPageB(), destination->getPageB(),
                         _currPage + moving, Command::next};
    animated->setPageB(repair.pb2);
    gotoPageCatch_ = repair;
    tmpGotoPage_ = page;
    next();
    if (!isMoveing) tmpGotoPage_ = 0;
}

// Ends a jump after the animated sheet has joined the stack it turned to. That sheet gets its own
// face back from the saved reference, and the destination, which still records the face it lent,
// takes it back into its holder.
void ZFlipBook::checkGotoPageCatch() {
    if (!gotoPageCatch_) return;
    const GotoPageCatch repair = *std::exchange(gotoPageCatch_, std::nullopt);
    // This replaces the single step that the completion has just counted, which is why the repair
    // comes after that count.
    _currPage = repair.page;
    const bool isNext = repair.type == Command::next;
    auto& stack = isNext ? leftPagesArr : rightPagesArr;

    // The animated sheet stood in both stacks; its copy on top goes.
    if (isNext) {
        stack.pop_back();
    } else {
        stack.erase(stack.begin());
    }
    repair.paper1->removeFromParent();

    const int count = static_cast<int>(stack.size());
    for (int k = 0; k < count; ++k) {
        const Ref<Paper>& sheet = isNext ? stack[count - 1 - k] : stack[k];
        if (k < 2) {
            book->addChildAt(sheet, 0);
        } else {
            sheet->removeFromParent();
        }
    }
    if (isNext) {
        repair.paper1->setPageB(repair.pb1);
        repair.paper1->setCor("BL");
        repair.paper2->flushPageB();
    } else {
        repair.paper1->setPageA(repair.pb1);
        repair.paper1->setCor("BR");
        repair.paper2->flushPageA();
    }
}

// ---- Automatic turns ----

void ZFlipBook::nextFun(const Ref<Paper>& sheet) {
    if (rightPagesArr.size() == 1 && !isEndPage) return runNextCommand();
    autoTurn(sheet, "BR", w, -w, true);
}

void ZFlipBook::prevFun(const Ref<Paper>& sheet) {
    autoTurn(sheet, "BL", -w, w, false);
}

void ZFlipBook::autoTurn(const Ref<Paper>& sheet, std::string_view corner, double fromX, double toX,
                         bool isForward) {
    dir = corner;
    fp_ = {fromX, h};
    currentPaper = sheet;
    book->addChild(sheet);
    sheet->setCor(corner);
    fadeInShadow();
    // A draw of 0.5 gives 250 * 0.001 = 0.25, so the corner has risen a quarter of the page width
    // as it crosses the binding.
    scaleR_ = std::floor(Util::getRandom() * kArcSteps) * kArcUnit;
    moveStart(corner);
    joinClock();

    const Ref<ZFlipBook> self(this);
    const auto arc = [self] {
        // The height of a circle of radius w around the binding, 0 at both outer edges; the max
        // keeps rounding from putting a negative number under the root.
        const double rise = std::sqrt(std::max(0.0, self->w * self->w - self->fp_.x * self->fp_.x));
        self->fp_.y = self->h - rise * self->scaleR_;
        self->frameUpdate();
    };
    stopFpTweens();
    fpXTween_ = make<Tween>(
        Value(), speed,
        TweenOptions{.transition = "easeOutSine",
                     .onUpdate = arc,
                     .onComplete = bind(isForward ? &ZFlipBook::autoCompleteL : &ZFlipBook::autoCompleteR),
                     .instantIfZero = true});
    fpXTween_->animate([self] { return self->fp_.x; }, [self](double x) { self->fp_.x = x; }, toX);
    fpXTween_->start();
}

void ZFlipBook::refillBook(const Ref<Paper>& bottom, const Ref<Paper>& middle, const Ref<Paper>& top) {
    book->removeChildren();
    for (const auto& sheet : {bottom, middle, top}) {
        if (sheet) book->addChild(sheet);
    }
}

void ZFlipBook::autoCompleteL() {
    fadeOutShadow();
    isReady_ = true;
    isDown_ = false;
    // If a top sheet has dropped out of the display list, the book is filled again from the stacks
    // while they still hold the order before the turn.
    if (!onDisplay(topRight()) || (topLeft() && !onDisplay(topLeft()))) {
        refillBook(topLeft(), rightPagesArr.size() >= 2 ? rightPagesArr[1] : nullptr, topRight());
        currentPaper = topRight();
    }
    const Ref<Paper> turned = topRight();
    rightPagesArr.erase(rightPagesArr.begin());
    leftPagesArr.push_back(turned);
    if (!onDisplay(turned)) book->addChild(turned);
    for (const auto& top : getCurrPageArr()) {
        if (top) book->addChild(top);
    }
    if (currentPaper) currentPaper->setCor("BL");
    pageComplete(true);
    leaveClock();
    _currPage += 1;
    checkGotoPageCatch();
    // Comes last because it may start the next turn, which needs the stacks and the page count
    // settled.
    moveEnd(1);
}

void ZFlipBook::autoCompleteR() {
    fadeOutShadow();
    isReady_ = true;
    isDown_ = false;
    if (!onDisplay(topLeft())) {
        refillBook(topRight(), leftPagesArr.size() >= 2 ? leftPagesArr[leftPagesArr.size() - 2] : nullptr,
                   topLeft());
        currentPaper = topLeft();
    }
    const Ref<Paper> turned = topLeft();
    leftPagesArr.pop_back();
    rightPagesArr.insert(rightPagesArr.begin(), turned);
    for (const auto& top : getCurrPageArr()) {
        if (top) book->addChild(top);
    }
    if (currentPaper) currentPaper->setCor("BR");
    pageComplete(false);
    leaveClock();
    _currPage -= 1;
    checkGotoPageCatch();
    moveEnd(-1);
}

// Runs after the stacks have changed. The sheet beneath the new top of the side turned from is put
// on display at the bottom, and the third sheet of the side turned to, now covered by two others,
// is taken off.
void ZFlipBook::pageComplete(bool isForward) {
    auto& near = isForward ? rightPagesArr : leftPagesArr;
    auto& far = isForward ? leftPagesArr : rightPagesArr;
    if (near.size() >= 2) {
        const Ref<Paper>& second = isForward ? near[1] : near[near.size() - 2];
        if (!onDisplay(second)) book->addChildAt(second, 0);
    }
    if (far.size() >= 3) {
        const Ref<Paper>& third = isForward ? far[far.size() - 3] : far[2];
        if (onDisplay(third)) third->removeFromParent();
    }
}

// ---- Start and end of a turn ----

void ZFlipBook::moveStart(std::string_view corner) {
    isMoveing = true;
    int target = tmpGotoPage_;
    if (target == 0 && isRightCorner(corner)) {
        target = currPage() + 1;
        if (rightPagesArr.size() >= 2 && !onDisplay(rightPagesArr[1])) {
            // Taking the top sheet's own index puts the second directly beneath it.
            book->addChildAt(rightPagesArr[1], std::max(0, book->getChildIndex(topRight())));
        }
    } else if (target == 0) {
        target = currPage() - 1;
        const size_t count = leftPagesArr.size();
        if (count >= 2 && !onDisplay(leftPagesArr[count - 2])) {
            book->addChildAt(leftPagesArr[count - 2], std::max(0, book->getChildIndex(topLeft())));
        }
    }
    guard("err:", [&] { dispatchEventWith(EVENT_PAGE_MOVIE_START, false, target); });
}

void ZFlipBook::moveEnd(int change) {
    cp_ = nullptr;
    tmpGotoPage_ = 0;
    if (isWindowMode()) {
        guardQuietly([&] { finishJumpFaces(); });
        if (change != 0) {
            // isMoveing stays set during this wait, so the window is refilled before another turn
            // can start.
            timeouti_ = ZSetTimeout::setTimeout(bind(&ZFlipBook::paperMoveEnd), kWindowStepMs, change);
            return;
        }
    }
    finishTurn();
}

void ZFlipBook::finishTurn() {
    isMoveing = false;
    runNextCommand();
    // The exchange empties the field before the call, because setCurrPage stores the page there
    // again if a queued step has just started a turn.
    if (const int pending = std::exchange(catchGotoPage_, 0)) setCurrPage(pending);
    dispatchEventWith(EVENT_PAGE_MOVIE_END, false, isWindowMode() ? _cp : _currPage);
}

}  // namespace quorin
