/*
 * Drives the casting screen: a head picker, a row of tabs and a content area that showTab refills.
 * start opens the screen, build wires it up and afterOpen selects owner and tab; the tab's select
 * event then reaches showTab through tabHandle. Later changes of head or role data go through
 * flush, and refresh redraws the current tab and its badge. The screen also borrows the map HUD,
 * and the flags asksHud_ and waitsForHud_ record what leaveHud must give back. The content of both
 * tabs is built once and reused until dispose.
 */
#include "kiv/CastLogic2.h"

#include "game/role/RoleInfo.h"
#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/cast/IcoItem.h"
#include "kiv/cast/JinjieLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Instances.h"
#include "tooles/util/State.h"
#include "ui/ButtonLogic.h"
#include "ui/component/HeadSelect.h"

namespace quorin {
namespace {

// These texts are also the names of the tab buttons in the layout, by which tabs are found and
// told apart.
constexpr std::string_view kEnhance = "强化";
constexpr std::string_view kAdvance = "进阶";
constexpr std::string_view kEnchant = "附魔";
constexpr std::string_view kTabs = "top_btnGroup";
constexpr double kTabSeconds = 0.5;
constexpr double kChosenTabY = 20;
constexpr double kChosenTabScale = 1.2;
constexpr double kHeadScale = 0.4;
/// The layout fades in once the mask has darkened the world.
constexpr double kFadeInDelay = 0.5;
constexpr double kFadeInSeconds = 0.5;

}  // namespace

Ref<CastLogic2> CastLogic2::instance;

Ref<CastLogic2> CastLogic2::getInstance() {
    return Util::managedInstance(instance);
}

Value CastLogic2::start(const Value& currSelect, const Function& showFinRet, const Value& soulId) {
    soulId_ = soulId;
    // Noted on the first start only, so that close compares with the weapon as it was before any
    // work on this screen, even if start is called again meanwhile.
    if (!isNoted_) {
        isNoted_ = true;
        equipModel_ = weaponModel();
    }
    currSelect_ = currSelect.isPresent() ? currSelect.str() : std::string(kEnhance);
    showFinRet_ = showFinRet;
    const bool isNew = open({.layout = "UI铸造2",
                             .maskAlpha = 0.5,
                             .maskFadeSeconds = 0.5,
                             .isModal = true,
                             .entry = kit::Entry::fade,
                             .isRegistered = false,
                             .isSceneBound = true});
    // A newly opened screen gets to afterOpen through build; one that was already open has to be
    // told of its new owner and tab here.
    if (!isNew && ui() && !isDispose()) afterOpen();
    return Value(this);
}

std::string CastLogic2::weaponModel() const {
    const auto role = RoleInfo::getInstance();
    const Value worn = role->equipObj.opt(std::to_string(RoleInfo::kWeaponPosition));
    // An empty weapon position gives an empty string, which close can compare like any other
    // model.
    if (worn.isAbsent()) return {};
    return role->getEquipData(worn).opt("wqModel").str();
}

void CastLogic2::build() {
    // Button holds and the level-up repeat run on the game clock, which the screen's pause has stopped.
    ZSetTimeout::startTimeout();
    ui()->setWidth(Util::stageW - 2 * Util::uiPaddingX);
    // Taken off the layout but kept in the member, so that showTab can put it up when the advance
    // tab is chosen.
    advancement_ = ui()->child<ZClip>("进阶内容");
    advancement_->removeFromParent();
    ui()->onClick("close_btn_弹动", bind(&CastLogic2::close));

    const Rect headArea = ui()->areaBox("头像");
    hs_ = make<HeadSelect>(1, 1, kHeadScale, soulId_);
    hs_->setViewport(headArea);
    ui()->addChild(hs_);
    hs_->addEventListener(HeadSelect::EVENT_HEAD_SELECT, Function([this] { flush(kFlushMs); }));

    const auto tabs = ui()->child<Sprite>(kTabs);
    for (const auto& tab : tabs->children()) {
        if (tab->name == kEnchant) tab->setVisible(false);
    }
    tabs->addEventListener(ButtonLogic::EVENT_RADIO_BUTTON_SELECT, bind(&CastLogic2::tabHandle));
    listen(RoleInfo::getInstance(), RoleInfo::EVENT_DATA_CHANGE, Function([this] { flush(0); }));
    takeHud();
    afterOpen();
}

void CastLogic2::enter() {
    ui()->setPosition(Util::uiPaddingX, restingPlace().y);
    ui()->setAlpha(0);
    // With the delay of 0.5 s and a fade of 0.5 s, the layout is fully visible one second after
    // this call.
    playTween(Tween::to(Value(ui()), kFadeInSeconds, {{"alpha", 1}}, {.delay = kFadeInDelay}));
}

void CastLogic2::takeHud() {
    if (const auto hud = UIRoleInfo3::instance) return raiseHud(hud);
    const auto hud = UIRoleInfo3::getInstance();
    // Set before show, so that hudReady finds the flag and removes its listener even if the event
    // comes during that call.
    waitsForHud_ = true;
    hud->addEventListener(Util::EVENT_INIT_FIN, bind(&CastLogic2::hudReady));
    hud->show();
}

void CastLogic2::hudReady() {
    stopWaitingForHud();
    // The HUD may become ready after the player has left; it must not be raised for a screen that
    // is going away.
    if (!isDispose() && !isClosing() && UIRoleInfo3::instance) raiseHud(UIRoleInfo3::instance);
}

void CastLogic2::raiseHud(const Ref<UIRoleInfo3>& hud) {
    // Set before the calls, so that leaveHud takes the request back even when the plugin call
    // fails.
    asksHud_ = true;
    guardQuietly([&] { Util::callPlugin("uiShowTop", true, this); });
    hud->showBag(Value(this));
}

void CastLogic2::stopWaitingForHud() {
    if (!std::exchange(waitsForHud_, false)) return;
    if (const auto hud = UIRoleInfo3::instance)
        hud->removeEventListener(Util::EVENT_INIT_FIN, bind(&CastLogic2::hudReady));
}

void CastLogic2::leaveHud() {
    stopWaitingForHud();
    // Both close and dispose come through here; the exchange lets only the first of them hand the
    // HUD back.
    if (!std::exchange(asksHud_, false)) return;
    guardQuietly([&] { Util::callPlugin("uiShowTop", false, this); });
    // Reads `instance` and not getInstance, as leaving must not create a HUD.
    if (const auto hud = UIRoleInfo3::instance) hud->hiddenBag(Value(this));
}

void CastLogic2::afterOpen() {
    // Without a soul id the hero is chosen, whose head goes by his job number.
    if (hs_)
        hs_->select(soulId_.isPresent() ? soulId_ : Value(std::to_string(RoleInfo::getInstance()->job())));
    const auto tabs = ui()->child<Sprite>(kTabs);
    if (const auto tab = findChild(tabs, currSelect_)) ButtonLogic::radioButtonSelect(tab, true);
    if (showFinRet_) guardQuietly([&] { showFinRet_(ui()); });
}

void CastLogic2::tabHandle(const Event&, const Value& option) {
    const auto chosen = option.as<DisplayObject>();
    if (!chosen) return;
    for (const auto& tab : ui()->child<Sprite>(kTabs)->children()) {
        const bool isChosen = tab == chosen;
        const double scale = isChosen ? kChosenTabScale : 1;
        Tween::to(Value(tab), kTabSeconds,
                  {{"y", isChosen ? kChosenTabY : 0}, {"scaleX", scale}, {"scaleY", scale}},
                  {.transition = "easeOut"});
    }
    showTab(chosen->name);
}

void CastLogic2::showTab(const std::string& name) {
    if (isDispose() || !ui()) return;
    // Remembered for refresh, which shows the same tab again.
    currName_ = name;
    const Rect area = ui()->areaBox("内容");
    if (!cont_) {
        cont_ = make<Sprite>();
        cont_->name = "cont";
        ui()->addChild(cont_);
    }
    // The rows are only detached, since qhCont_ still holds them and showEnhance adds them again.
    cont_->removeChildren();
    cont_->setPosition(area.x, area.y);
    advancement_->removeFromParent();
    if (name == kEnhance) return showEnhance(area);
    // A name that is neither tab leaves the content area empty.
    if (name != kAdvance) return;
    ui()->addChild(advancement_);
    if (!jinjie_) {
        jinjie_ = make<JinjieLogic>(advancement_);
    } else {
        jinjie_->flush();
    }
}

void CastLogic2::showEnhance(const Rect& area) {
    if (rows_.empty()) {
        qhCont_ = make<Sprite>();
        qhCont_->name = "qhCont";
        const Value libObj = ui()->libObj();
        for (int slot = 1; slot <= kSlots; ++slot) rows_.push_back(make<IcoItem>(libObj, slot));
        const double w = rows_[0]->width();
        double h = rows_[0]->height();
        double scale = 1;
        // Two columns of three must fit, and the tighter side decides. In an area of 300 by 180,
        // cells of 200 by 120 first shrink to 0.75 for the width, making h 90; three rows would
        // need 270, so the scale becomes 0.75 * 180 / 270 = 0.5.
        if (area.width < 2 * w) {
            scale = area.width / (2 * w);
            h *= scale;
        }
        if (area.height < 3 * h) scale *= area.height / (3 * h);
        for (const auto& row : rows_) {
            // The slots run down the left column and then the right one: slot 5 has k = 4, so
            // column 4 / 3 = 1 and row 4 % 3 = 1. Both are integer operations.
            const int k = row->slot() - 1;
            row->setScale(scale);
            row->setPosition(area.width / 2 * (k / 3), area.height / 3 * (k % 3));
            qhCont_->addChild(row);
        }
    } else {
        for (const auto& row : rows_) row->flush();
    }
    cont_->addChild(qhCont_);
}

void CastLogic2::refresh() {
    // The name is empty until a tab has been selected, and there is nothing to redraw before that.
    if (!currName_.empty()) showTab(currName_);
    showBadge();
}

void CastLogic2::showBadge() {
    const auto tab = findChild<Sprite>(ui()->child<Sprite>(kTabs), kAdvance);
    if (!tab) return;
    const auto head = currSelectHead();
    const Value owner = head ? head->o() : Value();
    const bool isNew = RoleInfo::getInstance()->isNewJinjie(owner.opt("id").str());
    auto tip = findChild<ZClip>(tab, "tip");
    if (isNew && !tip) {
        const Value library = ZAssetManager::getInstance()->getLibObj("UIRoleInfo3.zmc");
        // While that library isn't loaded the badge is left out, and a later refresh tries again.
        if (library.isAbsent()) return;
        tip = make<ZClip>(library, "新", ClipOptions{.set_libScale = kNaN});
        tip->name = "tip";
        // The tab's width includes its scale, but the badge is placed in the tab's own units. A
        // chosen tab 120 wide at scale 1.2 gives 100, so x is -50, the left edge if the origin is
        // the middle.
        tip->setPosition(-tab->width() / tab->scaleX() / 2, -tab->height() / tab->scaleY() / 2);
        tab->addChild(tip);
        tip->play();
    }
    if (tip) tip->setVisible(isNew);
}

Ref<HeadItem> CastLogic2::currSelectHead() const {
    return hs_ && !isDispose() ? hs_->currSelect : nullptr;
}

void CastLogic2::close() {
    if (isDispose() || isClosing()) return;
    // Work on this screen may have changed the worn weapon's model; it is refreshed only when it
    // differs from the one noted at the start.
    if (weaponModel() != equipModel_) RoleInfo::getInstance()->flushWuqiModel();
    if (!beginClose()) return;
    startLeaving();
    sendClose();
    leaveHud();
    finishClose();
}

void CastLogic2::dispose() {
    if (isDispose()) return;
    showFinRet_ = nullptr;
    leaveHud();
    if (const auto logic = std::exchange(jinjie_, nullptr)) logic->dispose();
    for (const auto& row : std::exchange(rows_, {})) row->dispose();
    // This clip and the rows' container may be off the display list, depending on the tab, so they
    // are disposed by hand and not left to the layout.
    if (const auto clip = std::exchange(advancement_, nullptr)) Util::disposeDisplay(clip);
    if (const auto rows = std::exchange(qhCont_, nullptr)) Util::disposeDisplay(rows);
    cont_ = nullptr;
    hs_ = nullptr;
    kit::Screen::dispose();
}

void CastLogic2::forget() {
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
