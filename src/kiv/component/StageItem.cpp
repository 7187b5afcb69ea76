/*
 * Shows one stage of a list as a cell and tracks the selected cell in the static currSelect.
 * construct builds the clip, starts the preview and applies the record with setData; the cell then
 * listens to the list's click event, tests whether the touch hit it, and selects itself. Selecting
 * fades the former cell's highlight out and its own in, then calls onSelect. Once dispose has set
 * isDispose_, late clicks and preview callbacks do nothing.
 */
#include "kiv/component/StageItem.h"

#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "hitcheck/ZHitCheck.h"
#include "logic/rules/Scenes.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/ErrorLine.h"
#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin {
namespace {

constexpr std::string_view kLibrary = "关卡选择";
constexpr double kHighlightSeconds = 0.5;
constexpr int kStars = 3;

}  // namespace

void StageItem::construct(const Value& rows, const Value& record, const Ref<ZScrollPanel>& list,
                          const Value& groupId) {
    arr = rows;
    group = groupId;
    list_ = list;
    zm_ = make<ZClip>(std::string(kLibrary), "stageItem");
    addChild(zm_);
    showPreview();
    // The highlight stays off the display list at alpha 0 until selectFun adds it, and
    // highlightOut takes it off again after the fade.
    highlight_ = zm_->getChildByName("选中");
    if (highlight_) {
        highlight_->removeFromParent();
        highlight_->setAlpha(0);
    }
    setChildText(zm_, "label_txt", arr[0].opt("name"));
    setData(record);
    if (list_) list_->addEventListener(ZScrollPanel::EVENT_SCROLL_PANEL_CLICK, bind(&StageItem::clickHandle));
}

void StageItem::showPreview() {
    const auto bg = zm_->getChildByName("bg");
    if (!bg) return;
    const Value model = GameUtil::formatStageModel(arr[0].opt("model").str());
    const std::string lib = "预览_" + model.opt("model").str();
    const std::string mcName = model.opt("mcName").str();
    const auto picture = make<DisplayLoading>();
    const Rect box = bg->getBounds(zm_);
    picture->setX(box.x);
    picture->setY(box.y);
    picture->setSize(box.width, box.height);
    // Over the preview box, which is its frame.
    zm_->addChildAt(picture, zm_->getChildIndex(bg) + 1);
    const Ref<StageItem> self = this;
    picture->showLib(lib, "res/other", mcName, {}, false,
                     Function([self, lib, mcName] { self->previewFailed(Value(lib), Value(mcName)); }));
}

void StageItem::previewFailed(const Value& lib, const Value& mcName) {
    if (isDispose_) return;
    const Value loaded = ZAssetManager::getInstance()->getLibObj(lib.str());
    if (loaded.isAbsent()) {
        Util::showErrToStage("没有找到预览图:" + lib.str());
        return;
    }
    // The library is there but not its clip: show the library's own root.
    if (mcName.str().empty()) return;
    // Index 1 is where showPreview put the picture when "bg" is the bottom child. If something
    // else lies there, the cast gives null and nothing more is loaded.
    if (const auto picture = zm_->getChildAt(1).as<DisplayLoading>())
        picture->showLib(lib.str(), "res/other");
}

void StageItem::setData(const Value& record) {
    data = record;
    starNum = 0;
    if (data.isPresent()) {
        if (const auto lock = zm_->getChildByName("锁")) lock->removeFromParent();
    }
    const auto stars = zm_->getChildByName("星").as<Sprite>();
    if (data.isRecord() && data.opt("fightTime").isPresent()) {
        starNum = GameUtil::getFightStar(data);
        // Takes the "ok" mark from the stars that were not earned: with starNum 2 only the third
        // star loses it, and with 3 the loop does not run.
        for (int i = starNum + 1; i <= kStars && stars; ++i) {
            if (const auto star = stars->getChildByName("星" + std::to_string(i)).as<Sprite>())
                if (const auto ok = star->getChildByName("ok")) ok->removeFromParent();
        }
    } else if (stars) {
        stars->removeFromParent();
    }
}

// The cells of a list hear the same click event, so the hit test decides which one the touch was
// meant for. A cell off the stage ignores it.
void StageItem::clickHandle(const Event& event) {
    if (isDispose_ || !stage()) return;
    const auto touch = event.data.as<Touch>();
    if (touch && ZHitCheck::checkHitDisplay(Ref<DisplayObject>(this), touch->global)) selectFun();
}

void StageItem::selectFun() {
    if (isDispose_) return;
    if (const auto previous = currSelect; previous && previous != this) previous->unSelect();
    currSelect = this;
    if (highlight_) {
        zm_->addChild(highlight_);
        // A fade-out still running would end in highlightOut and take the highlight away again, so
        // it is stopped first.
        Tween::cancel(tween_);
        tween_ = Tween::to(Value(highlight_), kHighlightSeconds, {{"alpha", 1}}, {.transition = "easeOut"});
    }
    if (onSelect) onSelect();
}

void StageItem::unSelect() {
    if (!highlight_) return;
    Tween::cancel(tween_);
    tween_ = Tween::to(Value(highlight_), kHighlightSeconds, {{"alpha", 0}},
                       {.transition = "easeOut", .onComplete = bind(&StageItem::highlightOut)});
}

void StageItem::highlightOut() {
    if (highlight_) highlight_->removeFromParent();
}

void StageItem::dispose() {
    if (isDispose_) return;
    isDispose_ = true;
    // Keeps the cell alive to the end of this method, since leaving the parent and clearing
    // currSelect may drop the last other references.
    const Ref<StageItem> self = this;
    if (list_)
        list_->removeEventListener(ZScrollPanel::EVENT_SCROLL_PANEL_CLICK, bind(&StageItem::clickHandle));
    list_ = nullptr;
    Tween::cancel(tween_);
    removeFromParent();
    if (zm_) zm_->removeFromParent(true);
    zm_ = nullptr;
    if (currSelect == this) currSelect = nullptr;
    arr = nullptr;
    data = nullptr;
    onSelect = nullptr;
    Sprite::dispose();
}

}  // namespace quorin
