/*
 * Draws one cell of the grid and turns a tap on it into a page of the book. setIcoIndex() ties the
 * cell to the soul of its number; until it finds both a soul and its monster data, soul_ stays
 * empty and taps and click() do nothing. For a known soul, click() passes it to showContent() of
 * the book in Handbook::instance.
 */
#include "ui/book/HandbookIco.h"

#include "game/role/RoleInfo.h"
#include "game/ui/DisplayLoading.h"
#include "platform/input/Touch.h"
#include "ui/book/Handbook.h"

namespace quorin {

namespace {

constexpr std::string_view kSoulPrefix = "b_";
constexpr std::string_view kHighlightClip = "技能出现";

}  // namespace

void HandbookIco::construct(const Value& libObj, std::string_view mcName) {
    ZClip::construct(libObj, mcName);
    if (const auto cross = getChildByName("叉子")) cross->setVisible(false);
    showQuality(1);
    addEventListener(TouchEvent::TOUCH, bind(&HandbookIco::touchHandle));
}

void HandbookIco::dispose() {
    head_ = nullptr;
    ZClip::dispose();
}

void HandbookIco::showQuality(int quality) {
    // The frames stand on the cell itself, or inside a "品质" container of it.
    const std::string shown = "q_" + std::to_string(quality);
    std::vector<Ref<DisplayObject>> frames = children();
    if (const auto group = childAs<Sprite>("品质")) {
        const auto inside = group->children();
        frames.insert(frames.end(), inside.begin(), inside.end());
    }
    // For quality 3 the frame "q_3" shows and other frames starting with "q_" are hidden; a
    // quality with no frame hides them all.
    for (const auto& frame : frames) {
        if (frame->name.starts_with("q_")) frame->setVisible(frame->name == shown);
    }
}

void HandbookIco::setIcoIndex(int index) {
    // Set before the checks below, so a cell keeps its id even when the soul is unknown.
    id_ = std::string(kSoulPrefix) + std::to_string(index);
    const auto role = RoleInfo::getInstance();
    const Value soul = role->getSoul(id_);
    if (!soul.isRecord()) return;
    const Value monster = role->getMosterData(id_);
    if (!monster.isRecord()) return;

    soul_ = soul;
    showQuality(monster.opt("quality").toInt());
    if (const auto cross = getChildByName("叉子")) cross->setVisible(soul.opt("isDie").truthy());
    if (const auto box = getChildByName("bg")) {
        head_ = make<DisplayLoading>();
        const Rect place = box->bounds();
        head_->setPosition(place.x, place.y);
        head_->setSize(place.width, place.height);
        head_->showLib("头像_" + modelLibrary(monster.opt("model").str()), "res/head");
        // Just above the bottom child, so the cell's other parts stay in front of the head.
        addChildAt(head_, std::min(1, numChildren()));
    }
    if (const auto unknown = getChildByName("问号")) unknown->setVisible(false);
    setTouchable(true);
}

void HandbookIco::touchHandle(const Event& event) {
    const auto& touch = static_cast<const TouchEvent&>(event).touch();
    // Reacts as the finger goes down, and stops the event just for a known soul; otherwise it
    // travels on.
    if (!soul_.isRecord() || touch->phase != TouchPhase::began) return;
    event.stopPropagation();
    click();
}

void HandbookIco::click() {
    if (!soul_.isRecord()) return;
    if (const auto book = Handbook::instance) book->showContent(soul_);
}

void HandbookIco::showEffect() {
    const auto effect = make<ZClip>(libObj(), kHighlightClip);
    effect->completeDispose = true;
    addChild(effect);
    effect->gotoPlay(0);
}

}  // namespace quorin
