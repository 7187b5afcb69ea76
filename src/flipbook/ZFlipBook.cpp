/*
 * Builds and tears down the two-page book and keeps its lists of sheets and faces in step. init
 * sets the page size and creates the container, so it has to run before addPaper. An added sheet
 * enters pageContent and one of the two stacks, and its two faces enter paperArr; disposePage
 * undoes all of this. Both announce the change once the lists are up to date, so listeners can
 * read them.
 */
#include "flipbook/ZFlipBook.h"

#include <algorithm>
#include <cmath>

#include "flipbook/Paper.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Image.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/util/Lifecycle.h"

namespace quorin {

namespace {

// Removes the first match and leaves any further equal items; the result tells the caller whether
// the list held the item.
template <class T>
bool eraseOne(std::vector<T>& list, const T& item) {
    const auto found = std::ranges::find(list, item);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

}  // namespace

void ZFlipBook::construct(const Ref<DisplayObject>& lpaper, const Ref<DisplayObject>& rpaper,
                          const Ref<DisplayObject>& nrpaper) {
    dragMinNum = 0;
    if (!lpaper && !rpaper) return;

    lpaper_ = lpaper;
    rpaper_ = rpaper;
    const Ref<DisplayObject>& sized = lpaper ? lpaper : rpaper;
    const double width = sized->width();
    const double height = sized->height();
    if (lpaper) {
        // The left page's inner edge meets the binding at x = 0: a page 300 wide covers -300 to 0.
        lpaper->setX(-width);
        addChild(lpaper);
    }
    Util::addTurnStageDispose(Value(this));
    init(width, height);
    addPaper(rpaper, nrpaper ? nrpaper : copyDisplay(sized));
}

void ZFlipBook::init(double width, double height) {
    w = width;
    h = height;
    paperArr.clear();
    rightPagesArr.clear();
    leftPagesArr.clear();
    pageContent.clear();
    book = addNew<Sprite>();
    _currPage = 1;
    addEventListener(TouchEvent::TOUCH, bind(&ZFlipBook::touchHandle));
    // The pivot makes the left page's outer edge, not the binding, the point that the book's own x
    // places.
    setPivotX(-w);
    makeShadows();
}

void ZFlipBook::dispose() {
    if (isDisposed()) return;
    removeFromParent();
    // Set before leaveClock, because joinClock tests it: nothing later in the teardown can put the
    // book back on the clock.
    isDispose_ = true;
    Util::removeTurnStageDispose(Value(this));
    ZSetTimeout::clearTimeout(std::exchange(timeouti_, 0));
    stopFpTweens();
    Tween::cancel(shadowfTween_);
    Tween::cancel(shadowfrTween_);
    leaveClock();
    // Sheets off the display are the book's too.
    for (const auto& paper : std::vector(pageContent)) paper->dispose();
    for (const auto& face : {tmpA_, tmpB_}) {
        if (face) face->dispose();
    }
    ZSprite::dispose();
    pageContent.clear();
    leftPagesArr.clear();
    rightPagesArr.clear();
    paperArr.clear();
    currentPaper = nullptr;
    cp_ = nullptr;
    gotoPageCatch_.reset();
    contralCatch_.clear();
}

// A new sheet goes to the bottom of its stack, since the right stack's top is its front and the
// left stack's top is its back. With faces A B in the book, adding C D gives A B C D, or C D A B
// when isNext is false.
Ref<Paper> ZFlipBook::addPaper(const Ref<DisplayObject>& pageA, const Ref<DisplayObject>& pageB,
                               bool isNext) {
    // The first clips seen become the templates that setPageNum copies. A back lies on the left
    // once its sheet is turned, so the left template comes from pageB.
    if (!lpaper_ && pageB.as<ZClip>()) lpaper_ = pageB;
    if (!rpaper_ && pageA.as<ZClip>()) rpaper_ = pageA;

    if (isNext) {
        paperArr.push_back(pageA);
        paperArr.push_back(pageB);
    } else {
        paperArr.insert(paperArr.begin(), {pageA, pageB});
    }
    for (const auto& face : {pageA, pageB}) {
        if (face) face->setTouchable(true);
    }

    const auto paper = make<Paper>(pageA, pageB, w, h);
    if (isNext) {
        pageContent.push_back(paper);
        // In stack mode a sheet is displayed only while the container has fewer than two children;
        // otherwise it waits in the lists. In window mode it is displayed at once, at the bottom.
        if (book->numChildren() < 2 || isWindowMode()) book->addChildAt(paper, 0);
        rightPagesArr.push_back(paper);
    } else {
        paper->setCor("BL");
        pageContent.insert(pageContent.begin(), paper);
        const auto top = topLeft();
        // Taking the top sheet's index puts the new one directly beneath it: with the top at 3,
        // the new sheet gets 3 and the top moves to 4.
        book->addChildAt(paper, onDisplay(top) ? book->getChildIndex(top) : 0);
        leftPagesArr.insert(leftPagesArr.begin(), paper);
    }
    if (!currentPaper) currentPaper = paper;
    dispatchEventWith(EVENT_PAGE_ADD, false, Value(paper));
    return paper;
}

void ZFlipBook::disposePage(const Ref<Paper>& sheet) {
    // A copy: the caller's reference may point into one of the lists that this changes.
    const Ref<Paper> paper = sheet;
    if (!paper) return;
    if (currentPaper == paper) currentPaper = nullptr;
    // pageContent decides whether the book holds the sheet; for a stranger the stacks and faces
    // stay untouched.
    if (!eraseOne(pageContent, paper)) return;

    if (!eraseOne(leftPagesArr, paper)) eraseOne(rightPagesArr, paper);
    // The faces are read from the sheet, so they are taken out of paperArr before it is disposed.
    eraseOne(paperArr, paper->getPageA());
    eraseOne(paperArr, paper->getPageB());
    paper->removeFromParent(true);
    // The clip book refreshes its buttons on this, as it does when a sheet is added.
    dispatchEventWith(EVENT_PAGE_REMOVE);
}

std::array<Ref<Paper>, 2> ZFlipBook::getCurrPageArr() const {
    return {topLeft(), topRight()};
}

// Two pages make a sheet, rounded up: 4 gives 2 and 5 gives 3. From 3 pages on, one sheet is
// added, its front copied from the right template and its back from the left.
void ZFlipBook::setPageNum(int num) {
    if (!lpaper_) return;
    pageNum_ = num;
    paperNum_ = (num + 1) / 2;
    if (paperNum_ >= 2) addPaper(copyDisplay(rpaper_), copyDisplay(lpaper_));
}

Ref<DisplayObject> ZFlipBook::copyDisplay(const Ref<DisplayObject>& display) {
    if (const auto clip = display.as<ZClip>()) return make<ZClip>(clip->libObj(), clip->mcName());
    if (const auto image = display.as<Image>()) return make<Image>(image->texture());
    return nullptr;
}

bool ZFlipBook::onDisplay(const Ref<Paper>& paper) const {
    return paper && paper->isChildOf(*book);
}

void ZFlipBook::advanceTime(double) {
    frameUpdate();
}

void ZFlipBook::joinClock() {
    if (!isDispose_) AnimationClock::add(this);
}

void ZFlipBook::leaveClock() {
    AnimationClock::remove(this);
}

}  // namespace quorin
