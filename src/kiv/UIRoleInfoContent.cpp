/*
 * Draws the role window from the live role data, one page at a time. show() stores the wanted page
 * and tab before opening, build() wires the buttons and listeners and picks the page, and
 * openPage() records it in currPage_ and currSelectD_. refresh() works from those two fields: it
 * fills the page, then the middle and left panels beside it. The money bar is only borrowed: it is
 * asked for after a short wait, moved into the window by a callback, and handed back on closing or
 * disposal.
 */
#include "kiv/UIRoleInfoContent.h"

#include <cmath>
#include <ranges>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "game/ui/ZUI.h"
#include "kiv/UIShowMoney2.h"
#include "kiv/UITips.h"
#include "kiv/kit/ItemCell.h"
#include "kiv/roleinfo/BeibaoLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Touch.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/util/Display.h"
#include "tooles/util/Instances.h"
#include "tooles/util/State.h"
#include "ui/ButtonLogic.h"

namespace quorin {
namespace {

constexpr std::string_view kHeroPage = "英雄";
constexpr std::string_view kBagPage = "背包";
// Slots count from 1: they are the children "b_1" to "b_6" of the middle panel, and a record's
// "position" is the number in that name.
constexpr int kSlots = 6;
/// The money bar's place inside a window.
constexpr int kMoneyBarInWindow = 2;
// Stands in for a role name that begins with `Util::emptyName`.
constexpr std::string_view kUnnamed = "???????";
/// The window waits for the blur to set in, then drops from half its height above into its place.
constexpr double kEnterDelaySeconds = 0.5;
constexpr double kEnterSeconds = 0.6;
constexpr double kEnterRiseShare = 0.5;

// Hides the direct children and leaves the frame itself as it is, so that a single mark can be
// switched on again afterwards. Anything that is not a container is left alone.
void hideAll(const Ref<DisplayObject>& frame) {
    const auto container = frame.as<Sprite>();
    if (!container) return;
    for (const auto& child : container->children()) child->setVisible(false);
}

}  // namespace

Ref<UIRoleInfoContent> UIRoleInfoContent::instance;

Ref<UIRoleInfoContent> UIRoleInfoContent::getInstance() {
    return Util::managedInstance(instance);
}

void UIRoleInfoContent::show(const MaybeText& page, const MaybeText& tab) {
    if (isShowing() || isDispose()) return;
    showType_ = page && !page->empty() ? *page : std::string(kHeroPage);
    type2_ = tab;
    open({.layout = "UIRoleInfoContent",
          .slideShare = kEnterRiseShare,
          .isFullScreen = true,
          .picturesFade = true});
}

void UIRoleInfoContent::build() {
    ui()->onClick("close_btn_弹动", bind(&UIRoleInfoContent::close));
    ui()->onSelect("left_btnGroup", bind(&UIRoleInfoContent::pageHandle));
    const auto pages = ui()->child<Sprite>("left_btnGroup");
    // Relies on a successful selection reporting back to pageHandle(), which is why the select
    // handler is bound first. Only when no button could be selected is the page opened directly.
    if (!ButtonLogic::radioButtonSelectByName(pages, showType_)) openPage(showType_);
    const auto role = RoleInfo::getInstance();
    listen(role, RoleInfo::EVENT_DATA_CHANGE, bind(&UIRoleInfoContent::changeHandle));
    listen(role, RoleInfo::EVENT_MODIFY_PROP, bind(&UIRoleInfoContent::changeHandle));
    // The money bar's wait is on the wall clock: a paused game does not hold the window up.
    Timer::setTimeout(bind(&UIRoleInfoContent::askMoneyBar), kMoneyBarWaitMs);
}

void UIRoleInfoContent::enter() {
    // The resting place is read before the window is moved, as the tween needs it as its goal.
    // With a content height of 640 and a resting y of 0, the window starts at y -320, fully
    // transparent.
    const Point place = restingPlace();
    ui()->setPosition(place.x, place.y - std::floor(ui()->contentH() / 2));
    ui()->setAlpha(0);
    playTween(Tween::to(Value(ui()), kEnterSeconds, {{"y", place.y}, {"alpha", 1}},
                        {.transition = "easeOutBack", .delay = kEnterDelaySeconds}));
}

// A page button and its page share one name, so the button's name is all that openPage() needs.
void UIRoleInfoContent::pageHandle(const Event&, const Value& option) {
    const auto button = option.as<DisplayObject>();
    if (button) openPage(button->name);
}

void UIRoleInfoContent::openPage(const std::string& name) {
    const auto pages = ui()->child<Sprite>("page");
    for (const auto& child : pages->children()) child->setVisible(false);
    // A name without a page leaves `currPage_` null, which refresh() takes as nothing to draw.
    currPage_ = findChild<ZClip>(pages, name);
    if (!currPage_) return;
    currPage_->setVisible(true);
    currSelectD_ = name;
    flush(0);
}

void UIRoleInfoContent::changeHandle(const Event& event) {
    // A change of the bag alone does not touch the hero page.
    if (event.type == RoleInfo::EVENT_MODIFY_PROP && currSelectD_ == kHeroPage) return;
    flush(0);
}

void UIRoleInfoContent::refresh() {
    if (!currPage_ || isDispose()) return;
    guard("uiRoleInfoContent:", [&] {
        if (currSelectD_ == kHeroPage) showHeroPage(currPage_);
        if (currSelectD_ == kBagPage) {
            // Made on the first visit to the bag page and kept until the window is disposed, so
            // switching pages does not build it again.
            if (!bbl_) bbl_ = make<BeibaoLogic>();
            bbl_->show(currPage_, type2_);
        }
        // The requested tab counts for one drawing only. If it stayed, each later change of the
        // role data would ask for that tab again, even after the player had moved to another.
        type2_.reset();
        showMiddle();
        const auto left = ui()->child<Sprite>("leftui");
        if (!sdt_) {
            sdt_ = make<ShowDetaileText>(left);
        } else {
            sdt_->flush();
        }
    });
}

void UIRoleInfoContent::showHeroPage(const Ref<ZClip>& page) const {
    const Value record = RoleInfo::getInstance()->getObject();
    for (const auto& child : page->children()) {
        const auto field = child.as<ZTextField>();
        const std::string& name = child->name;
        if (!field || !name.ends_with("_txt")) continue;
        // Cuts the four characters of "_txt": "atk_txt" looks up "atk". For "l_atk_txt" the key
        // "l_atk" is tried first, and "atk" only when the record lacks it. Keys of two characters
        // or fewer have nothing left after a prefix and get no second try.
        const std::string key = name.substr(0, name.size() - 4);
        Value value = record.opt(key);
        // Names such as "l_atk_txt" carry a prefix of two characters before the record's key.
        if (value.isAbsent() && key.size() > 2) value = record.opt(key.substr(2));
        field->setText(value);
    }
}

void UIRoleInfoContent::showMiddle() {
    const auto role = RoleInfo::getInstance();
    const auto middle = ui()->child<ZClip>("middleui");
    const std::string roleName = role->roleName();
    setChildText(middle, "名字_txt",
                 roleName.starts_with(Util::emptyName) ? std::string(kUnnamed) : roleName);
    setChildText(middle, "等级_txt", role->level());
    setChildText(middle, "百分比_txt", std::to_string(role->curExp()) + "/" + std::to_string(role->exp()));
    if (const auto bar = findChild(middle, "expui/exp_mc")) {
        // The full width is measured once, with -1 meaning not yet, because the next line shrinks
        // the bar. At 200 wide with 30 of 120 experience it becomes 50; measuring again on the
        // next refresh would take that 50 as full and give 12.5.
        if (expSrcW_ < 0) expSrcW_ = bar->width();
        bar->setWidth(expSrcW_ * role->curExp() / role->exp());
    }
    showWorn(middle);
}

// Works in two passes: the first puts every slot back to its empty look, the second dresses the
// slots that have a record. Without the first, an item taken off would leave its icon, mark and
// frame behind.
void UIRoleInfoContent::showWorn(const Ref<ZClip>& middle) {
    for (int n = 1; n <= kSlots; ++n) {
        const auto slot = findChild<ZClip>(middle, "b_" + std::to_string(n));
        if (!slot) continue;
        hideAll(findChild(slot, "品质"));
        hideAll(findChild(slot, "属性"));
        if (const auto old = findChild(slot, "ico")) Util::disposeDisplay(old);
        if (const auto empty = findChild<Sprite>(slot, "dico_mc")) {
            empty->setVisible(true);
            // The placeholder holds one picture per slot, named like the slot: in "b_3" only the
            // child "b_3" stays visible.
            for (const auto& child : empty->children()) child->setVisible(child->name == slot->name);
        }
    }
    const auto role = RoleInfo::getInstance();
    const Value owned = role->equip();
    for (int i = owned.size() - 1; i >= 0; --i) {
        const Value record = owned[i];
        const int position = record.opt("position").toInt();
        // Position 0 means the item is owned but sits in no slot.
        if (position == 0) continue;
        const auto slot = findChild<ZClip>(middle, "b_" + std::to_string(position));
        if (!slot) continue;
        // A record's own "data" wins; without it the row is looked up in the role's table by
        // "equipId".
        const Value row =
            record.opt("data").isPresent() ? record["data"] : role->wuqi().opt(record.opt("equipId").toKey());
        if (const auto empty = findChild(slot, "dico_mc")) empty->setVisible(false);
        const auto marks = findChild(slot, "属性");
        const auto icon =
            kit::placePicture(slot, "ico", {row.opt("model").str()}, kit::indexAbove(slot, "属性"));
        if (icon) {
            icon->setTouchable(true);
            // The listener keeps its own hold on the record, so the tip shows the item this icon
            // was drawn for. It opens when the touch is lifted.
            icon->addEventListener(
                TouchEvent::TOUCH, Function([icon, record](const Event& event) {
                    if (static_cast<const TouchEvent&>(event).getTouch(icon, TouchPhase::ended))
                        UITips::getInstance()->show(record);
                }));
        }
        // The mark's name is built from the value: a "dam_type" of 2 shows the child "b_2".
        const std::string damType = record.opt("info").opt("dam_type").str();
        if (const auto mark = findChild(marks, "b_" + damType)) mark->setVisible(true);
        const std::string quality = record.opt("data").opt("quality").str();
        if (const auto frame = findChild(slot, "品质/q_" + quality)) frame->setVisible(true);
        // Marks and frames are made deaf to touches so that they do not take the taps meant for
        // the icon.
        if (marks) marks->setTouchable(false);
        if (const auto frames = findChild(slot, "品质")) frames->setTouchable(false);
    }
}

// Runs from a timer, so the window may already be gone. The bar arrives through a callback, and
// takeMoneyBar() checks again for the same reason.
void UIRoleInfoContent::askMoneyBar() {
    if (isDispose()) return;
    UIShowMoney2::getInstance()->show(0, bind(&UIRoleInfoContent::takeMoneyBar));
}

void UIRoleInfoContent::takeMoneyBar(const Value& bar) {
    const auto mui = bar.as<DisplayObject>();
    if (isDispose() || !mui) return;
    mui_ = mui;
    // The old parent has to be noted before addChild() moves the bar, or there would be no way to
    // return it.
    muiParent_ = mui->parent();
    UIShowMoney2::getInstance()->setPosition(kMoneyBarInWindow, 0);
    addChild(mui);
}

// Both fields are emptied first, so the second call, from dispose() after close(), does nothing. A
// bar that has since moved to another parent is left there.
void UIRoleInfoContent::giveBackMoneyBar() {
    const auto mui = std::exchange(mui_, nullptr);
    const auto parent = std::exchange(muiParent_, nullptr);
    if (!mui || mui->parent() != this) return;
    if (parent && !parent->isDisposed()) {
        parent->addChild(mui);
    } else {
        // With its old parent gone the bar is merely detached, so that it does not go down with
        // this window.
        mui->removeFromParent();
    }
}

void UIRoleInfoContent::close() {
    if (isDispose()) return;
    giveBackMoneyBar();
    kit::Screen::close();
}

void UIRoleInfoContent::dispose() {
    if (isDispose()) return;
    // The bar is the HUD's: it goes back, whatever took the window down.
    giveBackMoneyBar();
    if (const auto logic = std::exchange(bbl_, nullptr)) logic->dispose();
    sdt_ = nullptr;
    currPage_ = nullptr;
    kit::Screen::dispose();
}

void UIRoleInfoContent::forget() {
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
