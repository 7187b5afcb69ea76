/*
 * Shows a list of rewards as a grid of item frames and tells the caller which button closed it.
 * show() copies and sorts the entries, then either lays them out again in an open list or opens
 * the screen, whose build() wires the buttons and calls layOut(). layOut() centres a grid that
 * fits its area and puts a taller one into a scroll panel, and that choice decides whether taps
 * arrive through frameTouch() or scrollClick(). Both buttons end in answer(), which calls back and
 * closes.
 */
#include "kiv/UIShowProp.h"

#include <cmath>

#include "game/role/RoleInfo.h"
#include "game/ui/ZUI.h"
#include "hitcheck/ZHitCheck.h"
#include "kiv/ShowPropTip.h"
#include "logic/rules/Presentation.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Touch.h"
#include "runtime/Guard.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Drops.h"
#include "tooles/util/Instances.h"
#include "ui/ZAlert.h"
#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin {
namespace {

constexpr double kMaskAlpha = 0.6;
constexpr double kFadeSeconds = 0.3;
constexpr double kFrameScale = 1.5;
constexpr double kGap = 10;

// A pid with the soul stone prefix goes straight to its own lookup. Others are tried as item, then
// equipment, then monster, so a pid present in two tables takes the earlier one.
Value rowOf(const std::string& pid) {
    if (pid.starts_with("魂石:")) return Util::getRandomPropData(pid);
    const auto role = RoleInfo::getInstance();
    if (const Value item = role->prop.opt(pid)) return item;
    if (const Value equipment = role->wuqi().opt(pid)) return equipment;
    return role->getMosterData(pid);
}

}  // namespace

Ref<UIShowProp> UIShowProp::instance;

Ref<UIShowProp> UIShowProp::getInstance() {
    return Util::managedInstance(instance);
}

Value UIShowProp::show(const Value& parr, const Value& label, const Value& title, const Function& clickRet,
                       const Value& clickArgas) {
    if (isDispose()) return nullptr;
    // The deep copy lets the "q" values be written below without changing the caller's list.
    // Anything other than a list counts as empty.
    entries_ = parr.isList() ? parr.deepCopy() : Value::list();
    std::vector<Value> sorted;
    for (const Value& entry : entries_.items()) {
        if (entry.opt("pid").isPresent()) {
            const Value row = rowOf(entry["pid"].toText());
            // The table's quality replaces a "q" the entry brought along. Without a row or a
            // quality, the entry keeps what it has.
            if (row && row.opt("quality").isPresent()) entry.set("q", row["quality"]);
        }
        sorted.push_back(entry);
    }
    // Ascending here, because layOut() walks the list from its end: qualities 1, 3, 2 are stored
    // as 1, 2, 3 and shown as 3, 2, 1. Among equal qualities the entry given last is shown first.
    std::ranges::stable_sort(
        sorted, [](const Value& a, const Value& b) { return a.opt("q").toNumber() < b.opt("q").toNumber(); });
    entries_ = Value::list();
    for (const Value& entry : sorted) entries_.push(entry);
    // build() applies the label once, so a list that is already open keeps the one it was built
    // with.
    if (!ui()) label_ = label;
    title_ = title;
    clickRet_ = clickRet;
    clickArgas_ = clickArgas;
    if (ui()) {
        layOut();
        return Value(this);
    }
    ZAssetManager::load("UIBag", "ui",
                        Function([self = Ref(this)](const Value& lib) { self->bagLib_ = lib; }));
    open({.layout = "UIShowProp",
          .maskAlpha = kMaskAlpha,
          .entry = kit::Entry::fadeWhole,
          .fadeSeconds = kFadeSeconds,
          .isRegistered = false,
          .isSceneBound = true});
    return Value(this);
}

void UIShowProp::build() {
    ui()->onClick("内容/close_btn_弹动", Function([this] { answer(ZAlert::CANCEL); }));
    ui()->onClick("内容/确定_btn_弹动", Function([this] { answer(ZAlert::OK); }));
    if (label_.isNull() || label_.isAbsent()) {
        ui()->setChildVisible("内容/确定_btn_弹动", false);
    } else {
        ui()->setChildText("内容/确定_btn_弹动/label_txt", label_);
    }
    layOut();
}

void UIShowProp::layOut() {
    ui()->setChildText("内容/title_txt", title_.isPresent() && !title_.isNull() ? title_ : Value(""));
    if (entries_.size() == 0) return;
    // The load started in show() may not have delivered the library yet, so it is asked for
    // directly here.
    if (bagLib_.isAbsent()) bagLib_ = ZAssetManager::getInstance()->getLibObj("UIBag");
    const auto content = ui()->child<ZClip>("内容");
    const Rect area = areaRect(content->getCurrAreaById("内容"));
    if (frames_) {
        frames_->removeChildren(/*dispose=*/true);
    } else {
        frames_ = make<Sprite>();
    }
    double x = 0;
    double y = 0;
    // From the end of the ascending list, so the best quality takes the top left place.
    for (int i = entries_.size() - 1; i >= 0; --i) {
        const Value entry = entries_[i];
        const auto frame = make<ZClip>(bagLib_, "道具框");
        frame->obj = entry;
        frame->setTouchable(true);
        frame->setScale(kFrameScale);
        frame->addEventListener(TouchEvent::TOUCH, bind(&UIShowProp::frameTouch));
        GameUtil::formatPropIco(frame, entry.opt("pid").toText(), entry.opt("num"));
        // The gap after a frame counts towards its width. With frames 100 wide and an area of 340,
        // frames stand at 0, 110 and 220, and the fourth wraps because 330 + 110 >= 340. The test
        // x > 0 keeps a frame wider than the area from wrapping before it is placed.
        if (x > 0 && x + frame->width() + kGap >= area.width) {
            x = 0;
            y += frame->height() + kGap;
        }
        frame->setPosition(x, y);
        x += frame->width() + kGap;
        frames_->addChild(frame);
    }
    const double height = frames_->height();
    if (height < area.height) {
        if (scroller_) Util::disposeDisplay(std::exchange(scroller_, nullptr));
        frames_->setPosition(area.x + std::floor((area.width - frames_->width()) / 2),
                             area.y + std::floor((area.height - height) / 2));
        content->addChild(frames_);
        return;
    }
    if (!scroller_) {
        scroller_ = make<ZScrollPanel>(ZScrollPanel::kVertical);
        scroller_->addEventListener(ZScrollPanel::EVENT_SCROLL_PANEL_CLICK, bind(&UIShowProp::scrollClick));
        content->addChild(scroller_);
    }
    scroller_->setPosition(area.x, area.y);
    scroller_->setSize(area.width, area.height);
    frames_->setPosition(0, 0);
    scroller_->addChild(frames_);
}

void UIShowProp::frameTouch(const Event& event) {
    // While the grid is inside the scroll panel, taps are handled by scrollClick(), so one tap is
    // not answered twice.
    if (scroller_) return;
    const auto& touch = static_cast<const TouchEvent&>(event).touch();
    if (touch->phase != TouchPhase::ended) return;
    if (const auto frame = event.currentTarget.as<ZClip>()) ShowPropTip::getInstance()->show(frame->obj);
}

void UIShowProp::scrollClick(const Event& event) {
    const auto touch = event.data.as<Touch>();
    if (!touch || !frames_) return;
    // The panel reports only the touch, so the frame under it is found by hit test. The first hit
    // ends the search.
    for (const auto& child : frames_->children()) {
        if (!ZHitCheck::checkHitDisplay(child, touch->global)) continue;
        if (const auto frame = child.as<ZClip>()) ShowPropTip::getInstance()->show(frame->obj);
        return;
    }
}

void UIShowProp::answer(int answer) {
    // Taking the callback out before calling it means it is heard once at most, even if it leads
    // back here.
    const Function clickRet = std::exchange(clickRet_, nullptr);
    if (clickRet) {
        // The answer comes first, followed by the caller's own arguments in their order.
        std::vector<Value> args{Value(answer)};
        if (clickArgas_.isList()) {
            for (const Value& each : clickArgas_.items()) args.push_back(each);
        }
        guardQuietly([&] { clickRet.apply(args); });
    }
    close();
}

void UIShowProp::forget() {
    clickRet_ = nullptr;
    clickArgas_ = nullptr;
    if (scroller_) Util::disposeDisplay(std::exchange(scroller_, nullptr));
    if (frames_) Util::disposeDisplay(std::exchange(frames_, nullptr));
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
