/*
 * Builds the entries of the mission book's lists and lets each react to clicks on its own. An
 * entry listens to the scroll panel's click event, tests whether the touch hit it, then enlarges
 * its clip, lights its highlight and asks the open UIShowMission to show its content. Notebook
 * entries keep the selection themselves in the static currSelect and release the previous one;
 * mission entries leave that to their caller. An entry that is off the stage when it is released
 * disposes itself, which also takes its listener off the panel.
 */
#include "kiv/mission/MissionItem.h"

#include <cmath>

#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "hitcheck/ZHitCheck.h"
#include "kiv/mission/UIShowMission.h"
#include "logic/mission/MissionLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin {
namespace {

constexpr double kMissionPadding = 20;
constexpr double kBookPadding = 10;
constexpr double kChosenScale = 1.16;
constexpr double kScaleSeconds = 0.5;
constexpr int kMainKind = 1;
constexpr int kBranchKind = 3;

/// Makes the entry's clip, centred on its pivot, in the middle of the list's width.
Ref<ZClip> placeClip(Sprite& holder, const Value& libObj, std::string_view mcName,
                     const Ref<ZScrollPanel>& zsp, double padding) {
    const auto clip = make<ZClip>(libObj, mcName);
    // The pivot in the middle makes the entry grow evenly to all sides when it is chosen.
    clip->setPivot(std::floor(clip->width() / 2), std::floor(clip->height() / 2));
    holder.addChild(clip);
    // Since y refers to the pivot, the clip's top edge ends up `padding` below the holder's top:
    // at height 61 the pivot is 30, and padding 20 gives y = 50.
    clip->setPosition(std::floor(zsp->width() / 2), clip->pivotY() + padding);
    return clip;
}

void scaleTo(Ref<Tween>& tween, const Ref<ZClip>& clip, double scale) {
    // Stops the scaling still under way, so that a quick choose and release do not drive the same
    // clip at once.
    Tween::cancel(tween);
    tween = Tween::to(Value(clip), kScaleSeconds, {{"scaleX", scale}, {"scaleY", scale}},
                      {.transition = "easeOut"});
}

// Every listening entry gets the panel's click, so each checks the touch point against itself. Off
// the stage, or without a touch in the event, it is no hit.
bool isHitBy(const Ref<DisplayObject>& display, const Event& event) {
    const auto touch = event.data.as<Touch>();
    return display && display->stage() && touch && ZHitCheck::checkHitDisplay(display, touch->global);
}

void setItalicText(const Ref<ZClip>& clip, std::string_view name, const std::string& text) {
    const auto field = findChild<ZTextField>(clip, name);
    if (!field) return;
    field->setItalic(true);
    field->setText(text);
}

}  // namespace

void MissionItem::showIcon(const Ref<DisplayObject>& ico, const Value& row) {
    if (!ico) return;
    const auto first = findChild(ico, "ico1");
    const auto second = findChild(ico, "ico2");
    // The presence of `star` marks a row that is shown by grade, whatever its `missionType`.
    if (row.opt("star").isPresent()) {
        if (first) first->setVisible(false);
        if (!second) return;
        second->setVisible(true);
        // Both stars are switched on first, so an icon that showed another row before starts
        // afresh.
        setChildVisible(second, "star1", true);
        setChildVisible(second, "star2", true);
        // Grades 1 and 2 show fewer stars; any other grade shows both.
        const int grade = row["star"].toInt();
        // Grade 1 hides both stars, grade 2 leaves only "star2".
        if (grade == 1 || grade == 2) setChildVisible(second, "star1", false);
        if (grade == 1) setChildVisible(second, "star2", false);
        return;
    }
    const bool isMain = row.opt("missionType").equalsText("1");
    if (first) first->setVisible(!isMain);
    if (second) second->setVisible(isMain);
}

// Missions and commissions.

void MissionItem::construct(const Value& libObj, std::string_view mcName, const std::string& name,
                            const Value& arr, const Ref<ZScrollPanel>& zsp, const std::string& tab) {
    label = name;
    paperName = tab;
    arr_ = arr;
    zsp_ = zsp;
    zm_ = placeClip(*this, libObj, mcName, zsp, kMissionPadding);
    // The padding counts towards the height, so stacked entries keep their distance.
    height_ = zm_->height() + kMissionPadding;
    // Everything shown comes from this row, so `arr` must hold at least one.
    dmo = arr[0];

    const auto ico = findChild(zm_, "ico");
    // The "item1" clip carries the captions and icons of both kinds, and those of the other kind
    // are hidden. Any other clip leaves missionType_ at 0.
    if (mcName == "item1") {
        const bool isMain = dmo.opt("missionType").equalsText("1");
        missionType_ = isMain ? kMainKind : kBranchKind;
        setChildVisible(zm_, isMain ? "支线" : "主线", false);
        if (ico) setChildVisible(ico, isMain ? "ico1" : "ico2", false);
    } else {
        guardQuietly([&] { showIcon(ico, dmo); });
    }
    setItalicText(zm_, "name_txt", label);
    if (dmo.opt("comment").isPresent()) setChildText(zm_, "desc_txt", dmo["comment"]);
    highlight_ = findChild(zm_, "高光");
    if (highlight_) highlight_->setAlpha(0);

    const auto missions = MissionLogic::getInstance();
    // The tip appears only for a row that has `autoFin` and whose conditions checkAutoFinLogic
    // reports as met.
    setChildVisible(zm_, "tip", dmo.opt("autoFin").isPresent() && missions->checkAutoFinLogic(dmo));
    const Value main = missions->getMainMission();
    isCurrMission = main.isRecord() && main.opt("id").equals(dmo.opt("id"));
    setChildVisible(zm_, "curr", isCurrMission);
    zsp_->addEventListener(ZScrollPanel::EVENT_SCROLL_PANEL_CLICK, bind(&MissionItem::panelClick));
}

// Names are looked up inside the clip, as the entry's visible parts are its children and not the
// entry's own. Before construct there is no clip, and the plain lookup applies.
Ref<DisplayObject> MissionItem::getChildByName(std::string_view name) const {
    return zm_ ? zm_->getChildByName(name) : Sprite::getChildByName(name);
}

void MissionItem::panelClick(const Event& event) {
    if (isHitBy(Ref<DisplayObject>(this), event)) click();
}

void MissionItem::click() {
    if (isDisposed()) return;
    // There is no check for an entry already chosen: another click shows its content again.
    scaleTo(tween_, zm_, kChosenScale);
    if (highlight_) highlight_->setAlpha(1);
    if (UIShowMission::instance) UIShowMission::instance->showContent(Ref<MissionItem>(this));
}

void MissionItem::unClick() {
    if (isDisposed()) return;
    // An entry that has left the stage is disposed here rather than scaled back.
    if (!stage()) return dispose();
    scaleTo(tween_, zm_, 1);
    if (highlight_) highlight_->setAlpha(0);
}

void MissionItem::setCurrMission() {
    // Only the mission logic is told; isCurrMission and the "curr" mark keep what construct set.
    const auto missions = MissionLogic::getInstance();
    missions->setMainMission(dmo["id"].toText(), missions->getMOChildID(dmo));
}

void MissionItem::dispose() {
    if (isDisposed()) return;
    Tween::cancel(tween_);
    // Must name the same handler that construct registered. The panel is null when construct never
    // ran.
    if (zsp_)
        zsp_->removeEventListener(ZScrollPanel::EVENT_SCROLL_PANEL_CLICK, bind(&MissionItem::panelClick));
    Sprite::dispose();
}

// Notebooks.

void BookItem::construct(const Value& libObj, const std::string& title, const Value& arr,
                         const Ref<ZScrollPanel>& zsp) {
    label = title;
    arr_ = arr;
    zsp_ = zsp;
    dmo = arr[0];
    zm_ = placeClip(*this, libObj, "item3", zsp, kBookPadding);
    // The clip sits 10 below the top, so adding 20 to its height leaves 10 free beneath it as
    // well.
    height_ = zm_->height() + kMissionPadding;
    setItalicText(zm_, "l_txt", label);
    highlight_ = findChild(zm_, "高光");
    if (highlight_) highlight_->setVisible(false);
    zsp_->addEventListener(ZScrollPanel::EVENT_SCROLL_PANEL_CLICK, bind(&BookItem::panelClick));
}

std::string BookItem::id() const {
    return dmo.opt("id").toText();
}

void BookItem::panelClick(const Event& event) {
    if (isHitBy(Ref<DisplayObject>(this), event)) click();
}

// The title is italic while the entry is unselected and upright while it is selected.
void BookItem::setTitleItalic(bool isItalic) {
    if (const auto field = findChild<ZTextField>(zm_, "l_txt")) field->setItalic(isItalic);
}

void BookItem::click() {
    if (isDisposed() || currSelect == this) return;
    // The local reference keeps the previous entry alive while it is released, even if it disposes
    // itself. It may stem from an earlier opening of the book and no longer be on the stage.
    if (const auto previous = currSelect) previous->unClick();
    setTitleItalic(false);
    currSelect = this;
    scaleTo(tween_, zm_, kChosenScale);
    if (highlight_) highlight_->setVisible(true);
    if (UIShowMission::instance) UIShowMission::instance->bookShowContent(dmo.opt("notepad").toText());
}

void BookItem::unClick() {
    // currSelect is not cleared by dispose, so an entry already disposed can still be asked to
    // release itself.
    if (isDisposed()) return;
    if (!stage()) return dispose();
    scaleTo(tween_, zm_, 1);
    if (highlight_) highlight_->setVisible(false);
    setTitleItalic(true);
}

void BookItem::dispose() {
    if (isDisposed()) return;
    Tween::cancel(tween_);
    if (zsp_) zsp_->removeEventListener(ZScrollPanel::EVENT_SCROLL_PANEL_CLICK, bind(&BookItem::panelClick));
    Sprite::dispose();
}

}  // namespace quorin
