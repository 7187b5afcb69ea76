/*
 * Lays a flat list of pages out as a book and ties its turns to two buttons. When a turn starts,
 * the button for that direction is taken away; when it ends, or a sheet is added or removed, the
 * usable buttons return and touches are limited to the shown faces. Touches that begin in a hot
 * area go on to the base book, whose click event comes back to clickHandle and becomes prev or
 * next.
 */
#include "flipbook/ZFlipBookClip.h"

#include <algorithm>

#include "flipbook/Paper.h"
#include "hitcheck/ZHitCheck.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "tooles/util/State.h"

namespace quorin {

void ZFlipBookClip::construct(const std::vector<Ref<DisplayObject>>& pages, const std::vector<Rect>& hotArea,
                              const Ref<DisplayObject>& nextButton, const Ref<DisplayObject>& prevButton) {
    // Called without pages, the base only resets dragMinNum, so this must precede the threshold
    // set below; init follows once the page size is known.
    ZFlipBook::construct();
    nextD = nextButton;
    privD = prevButton;
    if (nextD && privD) dragMinNum = kButtonDragMin * Util::powerScale;
    if (pages.empty()) return;

    const Ref<DisplayObject>& first = pages.front();
    // One unit less than the page, so the fixed page laps over the binding: a page 401 wide gives
    // 400 and covers -400 to 1.
    const double width = first->width() - 1;
    first->setX(-width);
    first->setTouchable(true);
    addChild(first);
    // The clip measures x from the left page's outer edge, the book from the binding. At width
    // 400, a button at 700 moves to 300; the hot areas below shift likewise.
    for (const auto& button : {nextD, privD}) {
        if (button) button->setX(button->x() - width);
    }
    init(width, first->height());
    // No sheet holds the first page, so it is entered by hand, after init has cleared the list. It
    // takes index 0, which keeps spread p at faces 2p-2 and 2p-1.
    paperArr.push_back(first);

    // Six pages give the sheets (1,2), (3,4) and (5, filler). The filler is a new clip like the
    // first page, or an empty sprite when that page is no clip.
    for (size_t k = 1; k < pages.size(); k += 2) {
        Ref<DisplayObject> back = k + 1 < pages.size() ? pages[k + 1] : nullptr;
        if (!back) {
            const auto firstClip = first.as<ZClip>();
            back = firstClip ? make<ZClip>(firstClip->libObj(), firstClip->mcName()).as<DisplayObject>()
                             : make<Sprite>().as<DisplayObject>();
        }
        addPaper(pages[k], back);
    }

    for (Rect area : hotArea) {
        area.x -= width;
        hotArea_.push_back(area);
    }
    // The listeners come after the loop, so the first sheets do not each trigger a refresh; the
    // call at the end does it once.
    addEventListener(EVENT_PAGE_MOVIE_START, bind(&ZFlipBookClip::moveHandle));
    for (const Key type : {EVENT_PAGE_MOVIE_END, EVENT_PAGE_ADD, EVENT_PAGE_REMOVE})
        addEventListener(type, bind(&ZFlipBookClip::moveEndHandle));
    addEventListener(EVENT_PAGE_CLICK, bind(&ZFlipBookClip::clickHandle));
    moveEndHandle();
}

void ZFlipBookClip::removePaper(const Ref<Paper>& sheet) {
    disposePage(sheet);
    flushNPPage();
}

void ZFlipBookClip::touchFun(const TouchEvent& event) {
    const Ref<Touch>& touch = event.touch();
    // Only the start of a touch is tested, edges included, so a drag may leave the area. Without
    // hot areas a touch may begin anywhere on the book.
    if (!hotArea_.empty() && touch->phase == TouchPhase::began) {
        const Point local = touch->getLocation(this);
        const bool isInside = std::ranges::any_of(hotArea_, [&](const Rect& area) {
            return local.x >= area.x && local.x <= area.x + area.width && local.y >= area.y &&
                   local.y <= area.y + area.height;
        });
        if (!isInside) return;
    }
    ZFlipBook::touchFun(event);
}

void ZFlipBookClip::moveHandle(const Event& event) {
    // Kept for getCurrPaperArr, which reports the spread the turn started from while it runs.
    // Heading from 2 to 3 removes the next button, from 2 to 1 the previous one.
    moveStartPage_ = isWindowMode() ? _cp : _currPage;
    const auto& button = event.data.toNumber() > moveStartPage_ ? nextD : privD;
    if (button) button->removeFromParent();
}

void ZFlipBookClip::moveEndHandle() {
    flushNPPage();
    for (const auto& face : paperArr) {
        if (face) face->setTouchable(false);
    }
    for (const auto& face : getCurrPaperArr()) face->setTouchable(true);
}

void ZFlipBookClip::clickHandle(const Event& event) {
    const Point point = fromValue<Point>(event.data);
    // A button that is off the display has no parent, so a tap where it used to be does nothing.
    if (privD && privD->parent() && ZHitCheck::checkHitDisplay(privD, point)) prev();
    if (nextD && nextD->parent() && ZHitCheck::checkHitDisplay(nextD, point)) next();
}

// Only puts buttons up; moveHandle takes them away. During a turn it changes nothing, as the end
// event calls it again.
void ZFlipBookClip::flushNPPage() {
    if (getIsMoveing() || isDisposed()) return;
    if (isWindowMode() && maxPage <= 1) return;
    // A single sheet on the right can be turned only with isEndPage. In window mode a single sheet
    // on the left does not count as a way back.
    const bool canTurnOn = !(rightPagesArr.size() == 1 && !isEndPage);
    const bool canTurnBack = !leftPagesArr.empty() && !(isWindowMode() && leftPagesArr.size() == 1);
    if (nextD && canTurnOn) showButton(nextD, nextDT_);
    if (privD && canTurnBack) showButton(privD, prevDT_);
}

void ZFlipBookClip::showButton(const Ref<DisplayObject>& button, Ref<Tween>& fade) {
    // A button that is up already stays as it is; one that comes back fades in.
    if (!button->isChildOf(*book)) {
        // An earlier fade is cancelled first, or two tweens would drive the same alpha.
        Tween::cancel(fade);
        button->setAlpha(0);
        fade = Tween::to(Value(button), kButtonFadeSeconds, {{"alpha", 1}}, {.instantIfZero = true});
    }
    book->addChild(button);
}

std::vector<Ref<DisplayObject>> ZFlipBookClip::facesOfSpread(int spread) const {
    std::vector<Ref<DisplayObject>> faces;
    // Spread 2 reads indexes 2 and 3. Spread 0 reads -2 and -1, which are skipped, so callers may
    // ask past either end.
    for (int index : {(spread - 1) * 2, (spread - 1) * 2 + 1}) {
        if (index >= 0 && index < static_cast<int>(paperArr.size()) && paperArr[index])
            faces.push_back(paperArr[index]);
    }
    return faces;
}

std::vector<Ref<DisplayObject>> ZFlipBookClip::getCurrPaperArr(bool isGetAll) const {
    // In window mode the faces come from the two top sheets, the left one's back and the right
    // one's front, and isGetAll makes no difference.
    if (isWindowMode()) {
        std::vector<Ref<DisplayObject>> faces;
        if (const auto left = topLeft(); left && left->getPageB()) faces.push_back(left->getPageB());
        if (const auto right = topRight(); right && right->getPageA()) faces.push_back(right->getPageA());
        return faces;
    }
    const int shown = getIsMoveing() ? moveStartPage_ : _currPage;
    if (!isGetAll) return facesOfSpread(shown);
    std::vector<Ref<DisplayObject>> faces;
    for (int spread : {shown - 1, shown, shown + 1}) {
        const auto more = facesOfSpread(spread);
        faces.insert(faces.end(), more.begin(), more.end());
    }
    return faces;
}

}  // namespace quorin
