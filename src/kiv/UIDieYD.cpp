/*
 * Shows a page of hints whose buttons lead to what can make the player stronger: experience
 * potions, treasure boxes, a plugin screen or the skill book. show() gives up at once if the
 * player has switched the page off; otherwise build() wires the rows and the check box and asks
 * the HUD for its bag display, waiting for the HUD to load if there is none yet. A row's button
 * either opens its target directly or opens the bag and then the detail popup of the item found.
 * dispose() undoes the tie to the HUD.
 */
#include "kiv/UIDieYD.h"

#include <array>

#include "game/role/RoleInfo.h"
#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "kiv/UIRoleInfo3.h"
#include "runtime/Guard.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/State.h"
#include "ui/ButtonLogic.h"
#include "ui/book/SkillBook.h"

namespace quorin {
namespace {

constexpr std::string_view kGoButton = "前往_btn_弹动";
constexpr std::string_view kPageSound = "翻页";
/// The strongest potion first.
constexpr std::array<std::string_view, 4> kPotions{"经验特大", "经验大", "经验中", "经验小"};
constexpr std::array<std::string_view, 3> kBoxes{"青铜神秘宝箱", "白银神秘宝箱", "黄金神秘宝箱"};

// Gives the first id of the list that the player holds, so the order of the array is the order of
// preference, or an empty string when none is held.
template <size_t N>
std::string firstHeld(const std::array<std::string_view, N>& ids) {
    const auto role = RoleInfo::getInstance();
    for (const std::string_view id : ids) {
        if (role->getItemNum(id) >= 1) return std::string(id);
    }
    return {};
}

}  // namespace

Ref<UIDieYD> UIDieYD::instance;

Ref<UIDieYD> UIDieYD::getInstance() {
    return Util::managedInstance(instance);
}

Value UIDieYD::show() {
    if (SaveLogic::getInstance()->getObjectFromLocal(kNoTipKey).truthy()) {
        // getInstance() may have just made this object for a page that will not open, so it is
        // disposed of here.
        dispose();
        return nullptr;
    }
    if (isShowing()) return Value(this);
    open({.layout = "UIDieYD",
          .maskAlpha = 0.6,
          .entry = kit::Entry::fadeWhole,
          .sendsCloseWhenGone = true,
          .isRegistered = false,
          .isSceneBound = true});
    return Value(this);
}

void UIDieYD::build() {
    const auto content = ui()->child<Sprite>("内容");
    listenToChild(content, "close_btn_弹动", ButtonLogic::EVENT_CLICK, bind(&UIDieYD::close));
    for (const auto& item : content->children()) {
        // The rows are found by the prefix of their name, and goHandle() uses the same names to
        // choose the target, so renaming one in the layout cuts its link.
        if (!item->name.starts_with("item")) continue;
        listenToChild(item, kGoButton, ButtonLogic::EVENT_CLICK, bind(&UIDieYD::goHandle));
    }
    if (const auto box = findChild(content, "noTip_btnCB")) {
        // The saved choice is set before the listeners are added, so noTipHandle() answers only to
        // later changes.
        ButtonLogic::checkBoxSelect(box, SaveLogic::getInstance()->getObjectFromLocal(kNoTipKey).truthy());
        box->addEventListener(ButtonLogic::EVENT_CHECK_BOX_SELECT, bind(&UIDieYD::noTipHandle));
        box->addEventListener(ButtonLogic::EVENT_CHECK_BOX_UNSELECT, bind(&UIDieYD::noTipHandle));
    }
    Util::playSound(kPageSound);
    takeHud();
}

void UIDieYD::noTipHandle(const Event& event) {
    const auto box = event.target.as<DisplayObject>();
    SaveLogic::getInstance()->saveObjectToLocal(kNoTipKey, ButtonLogic::getIsSelect(box));
}

void UIDieYD::takeHud() {
    if (const auto hud = UIRoleInfo3::instance) return hud->showBag(Value(this));
    const auto hud = UIRoleInfo3::getInstance();
    waitsForHud_ = true;
    // The listener is added before show(), so the event is not missed even if loading ends within
    // that call.
    hud->addEventListener(Util::EVENT_INIT_FIN, bind(&UIDieYD::hudReady));
    hud->show();
}

void UIDieYD::hudReady() {
    if (const auto hud = UIRoleInfo3::instance)
        hud->removeEventListener(Util::EVENT_INIT_FIN, bind(&UIDieYD::hudReady));
    waitsForHud_ = false;
    // The page may have been closed while the HUD was loading, and must not claim the bag display
    // then.
    if (!isDispose() && UIRoleInfo3::instance) UIRoleInfo3::instance->showBag(Value(this));
}

void UIDieYD::goHandle(const Event& event) {
    const auto button = event.target.as<DisplayObject>();
    // The button has the same name in each row, so its parent tells which one was tapped.
    const auto item = button ? button->parent() : nullptr;
    if (!item) return;
    const std::string& which = item->name;
    if (which == "item1") {
        const std::string potion = firstHeld(kPotions);
        if (!potion.empty()) return openBagAt(potion);
        Util::callPlugin("uiShowBuyNew", "商城道具", "商城界面2");
        Util::showTip("没有在您的背包中发现经验药剂，您可以从商城中购买一些");
    } else if (which == "item2") {
        const std::string box = firstHeld(kBoxes);
        if (!box.empty()) return openBagAt(box);
        Util::showTip("您的背包里面没有发现任何可打开的宝箱");
    } else if (which == "item3") {
        Util::callPlugin("铸造2");
    } else if (which == "item4") {
        SkillBook::getInstance()->show();
    }
}

void UIDieYD::openBagAt(const std::string& id) {
    // The bag opens through a callback, so the wanted id is kept in a member until bagShown()
    // looks for it.
    propId_ = id;
    Util::callPlugin("showBag", bind(&UIDieYD::bagShown));
}

void UIDieYD::bagShown() {
    const Value items = RoleInfo::getInstance()->item();
    // Searched from the end, so of several stacks with the same id the last one is shown. If the
    // item is gone by now, only the bag stays open.
    for (int i = items.size() - 1; i >= 0; --i) {
        if (items[i].opt("itemId").equalsText(propId_)) {
            Util::callPlugin("showPropTip", items[i]);
            return;
        }
    }
}

void UIDieYD::close() {
    if (ui() && ui()->touchable()) Util::playSound(kPageSound);
    kit::Screen::close();
}

void UIDieYD::dispose() {
    if (isDispose()) return;
    // The pending listener goes first, so that a HUD that finishes loading later does not call
    // back into a disposed page.
    if (waitsForHud_ && UIRoleInfo3::instance)
        UIRoleInfo3::instance->removeEventListener(Util::EVENT_INIT_FIN, bind(&UIDieYD::hudReady));
    if (const auto hud = UIRoleInfo3::instance) hud->hiddenBag(Value(this));
    kit::Screen::dispose();
}

void UIDieYD::forget() {
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
