/*
 * Builds the HUD from its loaded layout, ties its buttons and counters to role and mission events,
 * and undoes all of it at the end. show() queues the layout; loadRet() builds from it the first
 * time, puts the HUD on the root, and only then answers a waiting bag request and announces
 * itself. Modes can be entered before the layout is there, so build() applies whatever the two
 * catch lists already hold. After that, data changes reach flush(), which writes the figures, and
 * a changed text width brings layoutCounters() to move the row. dispose() has to take back the
 * plugin entries, listeners, timer and tweens that the other methods left outside this object.
 */
#include "kiv/UIRoleInfo3.h"

#include <algorithm>

#include "game/actor/ZGameSprite.h"
#include "game/role/RoleInfo.h"
#include "game/talk/Skip.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "kiv/Handbook2.h"
#include "kiv/UIPlugin.h"
#include "kiv/UIRoleInfo.h"
#include "kiv/UISetup.h"
#include "kiv/UIUtil.h"
#include "kiv/mail/UIMail.h"
#include "logic/mission/MissionLogic.h"
#include "logic/rules/Conditions.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/book/SkillBook.h"

// The map HUD's life: its build, its buttons and counters, and its refresh.

namespace quorin {
namespace {

using C = UIRoleInfo3;

constexpr std::string_view kLibrary = "UIRoleInfo3.zmc";
constexpr Key kCloseMissionKey = "isCloseMission";
constexpr double kFadeSeconds = 1;
constexpr double kGoldPadding = 50;
constexpr double kDiamondPadding = 66;
constexpr double kPlusGap = 16;
constexpr double kCounterGap = 50;
/// How far left of the settings button, in its widths, the counters row ends.
constexpr double kSettingsShare = 0.8;
constexpr std::string_view kLockedShop = "过完新手引导才可以开启";

const auto kMembers = defineClass<C, Sprite>("kiv.UIRoleInfo3")
                          .method("show", &C::show)
                          .method("showBag", &C::showBag)
                          .method("hiddenBag", &C::hiddenBag)
                          .method("uiShowTop", &C::uiShowTop, {{}, nullptr})
                          .method("flushPQNew", &C::flushPQNew)
                          .method("checkMailNew", &C::checkMailNew)
                          .field("tmpMoneyX", &C::tmpMoneyX)
                          .property("bag", [](C& hud) { return hud.bag; })
                          .staticFunction("getInstance", Function([] { return UIRoleInfo3::getInstance(); }));

}  // namespace

Ref<UIRoleInfo3> UIRoleInfo3::instance;

Ref<UIRoleInfo3> UIRoleInfo3::getInstance() {
    return Util::managedInstance(instance);
}

// Runs before any layout exists, so nothing here may touch ui_ or the buttons. The root sprite
// starts at alpha 0 and stays unseen until build() fades it in.
void UIRoleInfo3::construct() {
    name = "UIRoleInfo";
    rootSP_ = addNew<Sprite>();
    rootSP_->setAlpha(0);
    UIUtil::showUICatch(Value(this));
    if (UIUtil::isHiddenAllUI) UIUtil::hiddenUI(Value(this));
    // These entries sit in a table shared with other code and point at this object, so dispose()
    // removes the same three keys. The defaults let a caller of uiShowTop pass the flag alone, as
    // the declaration in the header does.
    Util::pluginObj.set("uiShowTop", Function(this, &C::uiShowTop).withDefaults({{}, nullptr}));
    Util::pluginObj.set("hiddenBagLogic", bind(&C::hiddenBag));
    Util::pluginObj.set("showBagLogic", bind(&C::showBag));
    isCloseMission_ = SaveLogic::getInstance()->getObject(kCloseMissionKey).truthy();
}

void UIRoleInfo3::show() {
    if (isDisposed()) return;
    const Value stage = ShowStageLogic::instance ? ShowStageLogic::instance->stageObj : Value();
    // The presence of the field decides, not its value.
    if (stage.opt("hiddenUI").isPresent()) return;
    UIRoleInfo::getInstance()->show();
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(kLibrary, "ui", bind(&C::loadRet));
    assets->loadStart();
}

// May arrive after the scene has gone, hence the first check, and again for each show(), hence
// isBuilt_. The order matters: build() finds the bag button that answerWaiting() hands out, and
// listeners of the init event get a HUD that is built and on the root.
void UIRoleInfo3::loadRet(const Value& libObj) {
    if (isDisposed()) return;
    // The reader has named the missing file already.
    if (libObj.isAbsent()) return;
    if (!isBuilt_) build(libObj);
    Util::root()->addChild(this);
    answerWaiting();
    // The listeners run inside this call. A standard exception from one of them is logged here and
    // does not travel back into the asset loader.
    try {
        dispatchEventWith(Util::EVENT_INIT_FIN);
    } catch (const std::exception& error) {
        Log::debug(std::string("UIRoleInfo3InitErr:") + error.what(), Log::ERROR);
    }
}

void UIRoleInfo3::answerWaiting() {
    // The slot is emptied before the call, so a request is answered once at most, and a callback
    // that files a new request does not have it wiped afterwards.
    const Function waiting = std::exchange(UIPlugin::getBagRet, nullptr);
    if (waiting && bag) guardQuietly([&] { waiting(bag); });
}

void UIRoleInfo3::build(const Value& libObj) {
    // Set first, so that a later load never adds a second layout with a second set of listeners.
    isBuilt_ = true;
    ui_ = rootSP_->addNew<ZUI>(libObj, Util::isPad ? "UIPad" : "");
    ui_->setTouchable(true);
    // Keeps the padding free on both sides: with a stage 1000 wide and a padding of 40, the layout
    // is 920 wide and starts at 40.
    ui_->setSize(Util::stageW - 2 * Util::uiPaddingX, Util::stageH);
    ui_->setX(Util::uiPaddingX);

    bindButtons();
    bindStrip();
    enter = ui_->optionalChild("进入_btn");
    back = ui_->optionalChild("回城_btn");
    // Starts unseen and deaf to taps; checkArea() fades it in once the player stands in a scene
    // area.
    if (enter) {
        enter->setAlpha(0);
        enter->setTouchable(false);
        enter->addEventListener("EVENT_CLICK", bind(&C::enterHandle));
    }
    if (back) {
        // The click does the work, while the separate touch listener keeps a tap on the fading
        // button from reaching the map beneath.
        back->addEventListener("EVENT_CLICK", bind(&C::backHandle));
        back->addEventListener(TouchEvent::TOUCH, bind(&C::backTouchHandle));
    }
    if (const auto paiqian = ui_->optionalChild("ui/派遣_btn_弹动")) {
        paiqian->setVisible(false);
        if (const auto badge = findChild(paiqian, "新")) badge->setVisible(false);
    }

    const Value stage = ShowStageLogic::instance ? ShowStageLogic::instance->stageObj : Value();
    // Type 3 is the stage on which the enter and back buttons work. The handler is called by hand
    // with a made-up event, which it ignores, so that an area already under the player is found
    // without waiting for a first step. On other stages both buttons are put away.
    if (stage.opt("uiType").toInt() == 3) {
        checkPaiqian();
        mapMoveHandle(Event("init"));
    } else {
        if (enter) enter->setVisible(false);
        if (back) {
            back->setVisible(false);
            back->setAlpha(0);
            back->setTouchable(false);
        }
    }

    Tween::cancel(t_);
    t_ = Tween::to(Value(rootSP_), kFadeSeconds, {{"alpha", 1}});
    setTouchable(true);
    // A screen may have taken the HUD while its layout still loaded, as the death advice does in a scene just
    // entered: its mode holds from the first frame.
    setStripHidden(!showBagCatch_.empty() || !uiShowTopCatch_.empty());
    // Either mode hides the strip, but here only bag mode also takes these two buttons away.
    if (!showBagCatch_.empty()) {
        for (const auto& button : {enter, back}) {
            if (button) button->setVisible(false);
        }
    }
    flushMission();
    listen(true);
    // Takes the default delay of 100 ms. bindButtons() has already written both balances, so the
    // counters are not blank in the meantime.
    flush();
    flushIco();
}

void UIRoleInfo3::bindButtons() {
    const auto goldText = ui_->optionalChild<ZTextField>("money/m3_txt");
    const auto diamondText = ui_->optionalChild<ZTextField>("diamond/num_txt");
    for (const auto& text : {goldText, diamondText}) {
        if (!text) continue;
        // The figure sets its own width, and each change of it lays the whole row out again,
        // because the backgrounds, plus buttons and the neighbouring counter all hang on that
        // width.
        text->isAutoSize = true;
        text->addEventListener(ZTextField::EVENT_UPDATE_SIZE, bind(&C::layoutCounters));
    }
    // A new HUD shows the balance at once: counting up to it from the layout's figure would show sums never
    // held, and a scene that is still loading holds the game, and such a count, for as long as it takes.
    const auto role = RoleInfo::getInstance();
    for (const auto& [text, figure] : {std::pair{goldText, role->gold()}, {diamondText, role->diamond()}}) {
        if (!text) continue;
        text->isAnimationNum = false;
        text->setText(figure);
        // Back on after the first figure, so that later changes written by flush() are animated.
        text->isAnimationNum = true;
    }
    if (ui_->optionalChild("money/add_btn_弹动")) ui_->onClick("money/add_btn_弹动", bind(&C::buyGoldHandle));
    if (ui_->optionalChild("diamond/add_btn_弹动"))
        ui_->onClick("diamond/add_btn_弹动", bind(&C::buyDiamondHandle));
    if (ui_->optionalChild("设置_btn_弹动"))
        ui_->onClick("设置_btn_弹动", Function([] {
                         // A story's skip stands in this corner until the story ends.
                         if (!Skip::isJustGone()) UISetup::getInstance()->show();
                     }));
    layoutCounters();
}

void UIRoleInfo3::bindStrip() {
    icos = ui_->optionalChild<Sprite>("icos");
    // Without the strip, bag, mail and qiyueBook stay null, and flushIco() places no map icons
    // either.
    if (!icos) return;
    // A badge shows only when its rule finds something new.
    for (const auto& button : icos->children()) {
        if (const auto badge = findChild(button, "新")) badge->setVisible(false);
    }
    // A row that the table lacks hides nothing.
    const auto isShut = [](std::string_view row) {
        const Value first = icoRow(Value(row));
        return first.isPresent() && !GameUtil::checkCon(first.opt("con"));
    };

    if (const auto shop = findChild(icos, "商城_btn_弹动")) {
        // This visibility also governs the plus buttons of both counters, since openShop() reads
        // it from the button.
        shop->setVisible(!isShut("商城"));
        shop->addEventListener("EVENT_CLICK",
                               Function([] { Util::callPlugin("uiShowBuyNew", "商城道具", "商城界面2"); }));
    }
    mail = findChild(icos, "邮件_btn_弹动");
    if (mail) {
        mail->setVisible(!isShut("邮件"));
        // A shut mail button gets neither a badge check nor a click listener.
        if (mail->visible()) {
            checkMailNew();
            mail->addEventListener("EVENT_CLICK", Function([] { UIMail::getInstance()->show(); }));
        }
    }
    bag = findChild(icos, "背包_btn_弹动");
    if (bag) bag->addEventListener("EVENT_CLICK", Function([] { Util::callPlugin("showBag"); }));
    qiyueBook = findChild(icos, "契约之书_btn_弹动");
    if (qiyueBook) {
        qiyueBook->setVisible(!isShut("伙伴"));
        if (qiyueBook->visible()) {
            checkQiyueNew();
            const auto role = RoleInfo::getInstance();
            // Added here and not in listen(true), because they are needed only while the button is
            // open; listen(false) still removes them.
            role->addEventListener(RoleInfo::EVENT_DATA_CHANGE, bind(&C::soulHandle));
            role->addEventListener(RoleInfo::EVENT_SOUL_MODIFY, bind(&C::soulHandle));
        }
        qiyueBook->addEventListener("EVENT_CLICK", Function([] { Handbook2::getInstance()->show(); }));
    }
    if (const auto skillBook = findChild(icos, "技能之书_btn_弹动")) {
        // Shown only when the hero owns at least one of the item with the same name.
        skillBook->setVisible(RoleInfo::getInstance()->getItemNum("技能之书") > 0);
        skillBook->addEventListener("EVENT_CLICK", Function([] { SkillBook::getInstance()->show(); }));
    }
}

void UIRoleInfo3::buyGoldHandle(const Event&) {
    openShop("商城金币");
}

void UIRoleInfo3::buyDiamondHandle(const Event&) {
    openShop("商城充值");
}

void UIRoleInfo3::openShop(std::string_view page) {
    // While the shop's own button is shut, its pages stay shut too.
    const auto shop = ui_ ? ui_->optionalChild("icos/商城_btn_弹动") : nullptr;
    if (!shop || !shop->visible()) return Util::showTip(kLockedShop);
    Util::callPlugin("uiShowBuyNew", page, "商城界面2");
}

// Lays the row out from right to left, and moves nothing unless the settings button and both
// groups exist. With settings at x 900 and 100 wide, and groups 200 and 180 wide, gold goes to 900
// - 80 - 200 = 620 and diamond to 620 - 180 - 50 = 390. In bag mode tmpMoneyX is -100, which gives
// 520 and 290.
void UIRoleInfo3::layoutCounters() {
    if (!ui_) return;
    const auto settings = ui_->optionalChild("设置_btn_弹动");
    const auto gold = ui_->optionalChild("money");
    const auto diamond = ui_->optionalChild("diamond");
    if (!settings || !gold || !diamond) return;
    const auto layOut = [](const Ref<DisplayObject>& group, double padding) {
        const auto text = findChild(group, group->name == "money" ? "m3_txt" : "num_txt");
        const auto bg = findChild(group, "bg");
        const auto plus = findChild(group, "add_btn_弹动");
        if (!text || !bg) return;
        // The background follows the figure: a gold text 84 wide gets one of 134, and the plus
        // button stands 16 beyond its right edge. This must precede the placing of the group,
        // whose own width it changes.
        bg->setWidth(text->width() + padding);
        if (plus) plus->setX(bg->x() + bg->width() + kPlusGap);
    };
    layOut(gold, kGoldPadding);
    gold->setX(settings->x() + tmpMoneyX - settings->width() * kSettingsShare - gold->width());
    layOut(diamond, kDiamondPadding);
    diamond->setX(gold->x() - diamond->width() - kCounterGap);
}

// Requests with a delay merge into the first one pending; those that come before it fires are
// dropped. A call with 0 redraws at once and cancels the pending timer. That branch needs ui_,
// which build() sets before it registers the listeners that lead here.
void UIRoleInfo3::flush(double delay) {
    if (isDisposed()) return;
    if (delay != 0) {
        if (isFlushPending_) return;
        isFlushPending_ = true;
        // The last 0 is the argument for the timed call. With any other delay that call would find
        // isFlushPending_ still set and return without drawing.
        flushTimer_ = ZSetTimeout::setTimeout(bind(&C::flush), delay, 0);
        return;
    }
    checkBagNew();
    isFlushPending_ = false;
    ZSetTimeout::clearTimeout(flushTimer_);
    flushTimer_ = 0;
    const auto role = RoleInfo::getInstance();
    ui_->setChildText("money/m3_txt", role->gold());
    ui_->setChildText("diamond/num_txt", role->diamond());
}

void UIRoleInfo3::dataChangeHandle(const Event&) {
    flush(0);
}

void UIRoleInfo3::skillPointHandle(const Event&) {
    checkBagNew();
}

void UIRoleInfo3::soulHandle(const Event&) {
    checkQiyueNew();
}

// Switching off covers more than switching on: it also drops the soul listeners from bindStrip()
// and the start listener that flushIco() adds while it waits for a scene. It reads the plain
// instance pointers and skips null ones, so a teardown does not ask for new singletons.
void UIRoleInfo3::listen(bool on) {
    const auto role = RoleInfo::instance;
    const auto missions = MissionLogic::instance;
    if (on) {
        MissionLogic::getInstance()->addEventListener(MissionLogic::EVENT_MISSION_MODIFY,
                                                      bind(&C::missionModifyHandle));
        RoleInfo::getInstance()->addEventListener(RoleInfo::EVENT_DATA_CHANGE, bind(&C::dataChangeHandle));
        RoleInfo::getInstance()->addEventListener(RoleInfo::EVENT_MODIFY_SKILL_POINT,
                                                  bind(&C::skillPointHandle));
        return;
    }
    if (missions)
        missions->removeEventListener(MissionLogic::EVENT_MISSION_MODIFY, bind(&C::missionModifyHandle));
    if (role) {
        role->removeEventListener(RoleInfo::EVENT_DATA_CHANGE, bind(&C::dataChangeHandle));
        role->removeEventListener(RoleInfo::EVENT_MODIFY_SKILL_POINT, bind(&C::skillPointHandle));
        role->removeEventListener(RoleInfo::EVENT_DATA_CHANGE, bind(&C::soulHandle));
        role->removeEventListener(RoleInfo::EVENT_SOUL_MODIFY, bind(&C::soulHandle));
    }
    if (ShowCurrScriptLogic::instance) {
        ShowCurrScriptLogic::instance->removeEventListener(ShowCurrScriptLogic::EVENT_START,
                                                           bind(&C::startHandle));
    }
}

// The guard makes a second call harmless. The catch lists are emptied along the way, so
// isOverScreens() is already false when the hero panel is told to look again at the very end.
void UIRoleInfo3::dispose() {
    if (isDisposed()) return;
    uiShowTopCatch_.clear();
    rootSP_->dispose();
    for (const Key key : {Key("hiddenBagLogic"), Key("showBagLogic"), Key("uiShowTop")})
        Util::pluginObj.remove(key);
    ZSetTimeout::clearTimeout(flushTimer_);
    listen(false);
    // The icon belongs to the map and can outlive the HUD, so its listener is taken off while
    // mapIcon_ still points to it.
    if (mapIcon_)
        mapIcon_->removeEventListener(ZGameSprite::EVENT_SPRITE_MOVE_LISTENER, bind(&C::mapMoveHandle));
    showBagCatch_.clear();
    Sprite::dispose();
    UIUtil::removeUICatch(Value(this));
    removeFromParent();
    Tween::cancel(t_);
    // The callbacks of this tween hold their own references to both buttons, so clearing the
    // fields below would not stop it.
    Tween::cancel(enterT_);
    Tween::cancel(moneyT_);
    mapIcon_ = nullptr;
    ui_ = nullptr;
    // Other screens read these public fields, so they are set to null and not left pointing at
    // disposed buttons.
    bag = qiyueBook = mail = enter = back = nullptr;
    icos = nullptr;
    missionTip_ = nullptr;
    Util::releaseInstance(instance, this);
    // The hero panel outlives the HUD into a fight, with its partners shown.
    if (UIRoleInfo::instance) UIRoleInfo::instance->followScreens();
}

}  // namespace quorin
