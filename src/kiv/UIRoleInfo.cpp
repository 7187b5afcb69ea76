#include "kiv/UIRoleInfo.h"

#include <algorithm>
#include <cmath>
#include <ranges>

#include "game/combat/PowerLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/reward/ShowMoneyLogic.h"
#include "game/reward/ShowPropLogic.h"
#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "game/world/ZWorld.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/UIShowBag2.h"
#include "kiv/UIUtil.h"
#include "kiv/component/HpLayers.h"
#include "kiv/component/UISoulInfo.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr std::string_view kLibrary = "UIRoleInfo.zmc";
constexpr double kFadeSeconds = 1;

const auto kMembers = defineClass<UIRoleInfo, Sprite>("kiv.UIRoleInfo")
                          .method("show", &UIRoleInfo::show)
                          .method("toTop", &UIRoleInfo::toTop)
                          .method("disposeUiType", &UIRoleInfo::disposeUiType)
                          .method("addMoneyTip", &UIRoleInfo::addMoneyTip)
                          .staticFunction("getInstance", Function([] { return UIRoleInfo::getInstance(); }));

double clampedShare(double share) {
    return std::isnan(share) ? 0 : std::clamp(share, 0.0, 1.0);
}

}  // namespace

Ref<UIRoleInfo> UIRoleInfo::instance;

Ref<UIRoleInfo> UIRoleInfo::getInstance() {
    return Util::managedInstance(instance);
}

void UIRoleInfo::construct() {
    name = "UIRoleInfo";
    UIUtil::showUICatch(Value(this));
    if (UIUtil::isHiddenAllUI) UIUtil::hiddenUI(Value(this));
    rootSP_ = addNew<Sprite>();
    rootSP_->setAlpha(0);
    hpBar_ = make<HpLayers>();
    Util::pluginObj.set("addMoneyTip", bind(&UIRoleInfo::addMoneyTip));
    RoleInfo::getInstance()->addEventListener(RoleInfo::EVENT_DATA_CHANGE,
                                              bind(&UIRoleInfo::dataChangeHandle));
    Util::addTurnStageDispose(Value(this));
}

bool UIRoleInfo::isFightStage() {
    return Util::uiType == "4" || Util::uiType == "5";
}

uint32_t UIRoleInfo::getHPColor(int num) {
    return HpLayers::getHPColor(num);
}

void UIRoleInfo::show() {
    if (isDisposed()) return;
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(kLibrary, "ui", bind(&UIRoleInfo::loadRet));
    assets->loadStart();
}

void UIRoleInfo::toTop() {
    if (!isDisposed()) Util::root()->addChild(this);
}

bool UIRoleInfo::disposeUiType(const Value&) {
    return false;
}

void UIRoleInfo::loadRet(const Value& libObj) {
    if (isDisposed()) return;
    // The reader has named the missing file.
    if (libObj.isAbsent()) return;
    const auto hero = RoleInfo::getInstance()->user().as<BasicPerson>();
    if (!ZWorld::instance || (hero && !hero->isDisposed())) {
        build(libObj);
        bindFighter(hero);
        drawHealth();
        drawPower();
        if (ZWorld::instance) {
            listenToWorld(true);
            scanPartners();
        }
    }
    toTop();
    followScreens();
    Tween::cancel(t_);
    t_ = Tween::to(Value(rootSP_), kFadeSeconds, {{"alpha", 1}}, {.transition = "easeOut"});
}

void UIRoleInfo::build(const Value& libObj) {
    if (!isBuilt_) {
        isBuilt_ = true;
        ui_ = rootSP_->addNew<ZUI>(libObj);
        ui_->setTouchable(true);
        group_ = ui_->child<Sprite>("ui");
        headW_ = group_->width();
        if (const auto bar = ui_->optionalChild("ui/hp"))
            hpBar_->bind(bar, ui_->optionalChild<ZTextField>("ui/num_txt"), HpLayers::Fill::Mask, true);
        if (const auto bati = ui_->optionalChild("ui/hujia")) batiW_ = bati->width();
        if (const auto power = ui_->optionalChild("ui/power")) powerW_ = power->width();
    }
    const auto money = ui_->optionalChild("ui/钱");
    if (!isFightStage()) {
        if (money) money->setVisible(false);
        if (const auto head = ui_->optionalChild("ui/head")) {
            head->setTouchable(true);
            head->removeEventListener(TouchEvent::TOUCH, bind(&UIRoleInfo::headTouchHandle));
            head->addEventListener(TouchEvent::TOUCH, bind(&UIRoleInfo::headTouchHandle));
        }
        return;
    }
    coin_ = ui_->optionalChild<ZTextField>("ui/钱/num_txt");
    if (coin_) {
        coin_->setBeforeText("X");
        // The figure stands at once: counted up from what it showed before, it read less than the fight had
        // gathered, and the loading screen of a war entered again held it there.
        coin_->isAnimationNum = false;
        coin_->setText(coinsLanded());
        coin_->isAnimationNum = true;
    }
    if (money) money->setVisible(true);
    Util::removeFightTypeListener(bind(&UIRoleInfo::fightTypeHandle));
    Util::addFightTypeListener(bind(&UIRoleInfo::fightTypeHandle));
}

double UIRoleInfo::coinsLanded() {
    double gathered = 0;
    guardQuietly([&] {
        const Value coins = Util::callPlugin("getFightInfo")["getObj"]["coin"];
        if (coins.isPresent()) gathered = coins.toNumber();
    });
    if (std::isnan(gathered)) return 0;
    // The fight counts a kill's coins as it falls, and the figure takes them as they land: a refresh that
    // showed them all while some were still in the air or in a bag counted those twice, and the next
    // refresh took them back off.
    int onTheirWay = 0;
    if (ShowMoneyLogic::instance) onTheirWay += ShowMoneyLogic::instance->coinsOnTheirWay();
    if (ShowPropLogic::instance) onTheirWay += ShowPropLogic::instance->coinsInBags();
    return std::max(0.0, gathered - onTheirWay);
}

void UIRoleInfo::bindFighter(const Ref<BasicPerson>& hero) {
    if (user == hero) return;
    const std::pair<Key, void (UIRoleInfo::*)(const Event&)> handlers[] = {
        {ZGameSprite::EVENT_MODIFY_HP, &UIRoleInfo::hpHandle},
        {ZGameSprite::EVENT_FALL_DIE, &UIRoleInfo::fallHandle},
        {ZGameSprite::EVENT_MODIFY_BATI, &UIRoleInfo::batiHandle},
        {BasicPerson::EVENT_POWER_PROGRESS, &UIRoleInfo::powerHandle},
    };
    for (const auto& [type, handler] : handlers) {
        if (user) user->removeEventListener(type, bind(handler));
        if (hero) hero->addEventListener(type, bind(handler));
    }
    user = hero;
    isUserFallen_ = false;
}

void UIRoleInfo::hpHandle(const Event&) {
    drawHealth();
}

void UIRoleInfo::fallHandle(const Event&) {
    isUserFallen_ = true;
    drawHealth();
}

void UIRoleInfo::batiHandle(const Event&) {
    if (user && user->btl) drawBati();
}

void UIRoleInfo::powerHandle(const Event&) {
    drawPower();
}

void UIRoleInfo::dataChangeHandle(const Event&) {
    if (isDisposed() || !isBuilt_) return;
    drawHealth();
    drawPower();
    for (const auto& soul : souls_) soul->flush();
}

void UIRoleInfo::drawHealth() {
    if (!isBuilt_) return;
    if (!user) {
        // Without a fighter the role record's fight figures stand in.
        const Value figures = Util::callPlugin("formatFightData", RoleInfo::getInstance()->getFightData());
        if (figures.isPresent()) hpBar_->change(figures["hp"].toNumber(), figures["maxHP"].toNumber());
        drawBati();
        return;
    }
    hpBar_->change(isUserFallen_ ? 0 : user->hp, user->maxHP);
    drawBati();
    if (isFightStage()) return;
    // Between the scenes of a walk the hero keeps its health and power.
    const auto stages = ShowCurrScriptLogic::getInstance();
    stages->saveFightObj(user);
    stages->saveCurrGameStageInfo();
}

void UIRoleInfo::drawPower() {
    const auto power = ui_ ? ui_->optionalChild("ui/power") : nullptr;
    if (!power || std::isnan(powerW_)) return;
    double fill = kNaN;
    if (user && user->pl) {
        fill = user->pl->powerBL;
    } else if (!user) {
        fill = Util::callPlugin("getFightObj", "user_power").toNumber();
    }
    power->setWidth(powerW_ * clampedShare(fill));
}

void UIRoleInfo::drawBati() {
    const auto bati = ui_ ? ui_->optionalChild("ui/hujia") : nullptr;
    if (!bati || std::isnan(batiW_)) return;
    // A hero without super armour shows an empty gauge. Without his fighter, as on the world map, the gauge
    // follows the role's figures, so that it does not show full there and empty in town: between fights
    // whatever super armour he has is whole.
    double share = 0;
    if (user) {
        share = user->btl ? user->batiNum / user->maxBatiNum : 0;
    } else {
        const Value figures = Util::callPlugin("formatFightData", RoleInfo::getInstance()->getFightData());
        share = figures.opt("armor").toNumber() > 0 ? 1 : 0;
    }
    bati->setWidth(batiW_ * clampedShare(share));
}

void UIRoleInfo::headTouchHandle(const TouchEvent& event) {
    if (event.getTouch(event.target.as<DisplayObject>(), TouchPhase::began)) Util::callPlugin("showBag");
}

void UIRoleInfo::addMoneyTip(double num) {
    if (Util::fightType() != 0 || !coin_) return;
    coin_->setText(Value(coin_->text()).toNumber() + num);
}

void UIRoleInfo::fightTypeHandle(const Value&) {
    if (Util::fightType() != 0 && coin_) coin_->setText(0);
}

// The partner row.

void UIRoleInfo::listenToWorld(bool on) {
    const auto world = ZWorld::instance;
    if (!world || on == isListeningToWorld_) return;
    isListeningToWorld_ = on;
    for (const Key type : {ZWorld::EVENT_ADD_PERSON, RoleInfo::EVENT_ADD_FOLLOWER}) {
        if (on) {
            world->addEventListener(type, bind(&UIRoleInfo::addPersonHandle));
        } else {
            world->removeEventListener(type, bind(&UIRoleInfo::addPersonHandle));
        }
    }
}

void UIRoleInfo::addPersonHandle(const Event&) {
    scanPartners();
}

void UIRoleInfo::scanPartners() {
    if (isDisposed() || !user || !ZWorld::instance || !group_) return;
    bool isAdded = false;
    for (const Ref<BasicPerson>& person : std::vector(ZWorld::instance->persons)) {
        if (person == user || person->soulId.empty() || person->isDisposed()) continue;
        if (person->group() != user->group()) continue;
        if (std::ranges::any_of(souls_, [&](const auto& soul) { return soul->bp == person; })) continue;
        const auto panel = make<UISoulInfo>(person, Ref<UIRoleInfo>(this));
        souls_.insert(souls_.begin(), panel);
        group_->addChild(panel);
        panel->setX(headW_);
        isAdded = true;
    }
    if (!isAdded) return;
    layoutPartners();
    followScreens();
}

void UIRoleInfo::layoutPartners() {
    double x = headW_;
    for (const auto& soul : souls_ | std::views::reverse) {
        soul->moveToX(x);
        x += soul->width();
    }
}

void UIRoleInfo::followScreens() {
    const auto hud = UIRoleInfo3::instance;
    const bool isOver = hud && hud->isOverScreens();
    for (const auto& soul : souls_) soul->setVisible(!isOver);
    // A screen that holds only the top mode, as the summon handbook, takes the display: the panel, which the
    // end of the talk that opened it shows again on top, would lie on its corner, so it keeps out of sight
    // until the screen has closed. So does the hero screen, which puts the panel on top of itself and shows
    // the hero's health with his other figures: over its corner every new player took the panel for the
    // town's HUD left lying on the screen.
    const auto heroScreen = UIShowBag2::instance;
    const bool isHeroScreen = heroScreen && !heroScreen->isDisposed() && heroScreen->isShowing();
    if (rootSP_) rootSP_->setVisible(!(hud && hud->isTopOnly()) && !isHeroScreen);
}

void UIRoleInfo::removeSoulUI(const Ref<BasicPerson>& bp) {
    std::erase_if(souls_, [&](const auto& soul) { return soul->bp == bp; });
    layoutPartners();
}

void UIRoleInfo::dispose() {
    if (isDisposed()) return;
    Util::removeTurnStageDispose(Value(this));
    if (RoleInfo::instance) {
        RoleInfo::instance->removeEventListener(RoleInfo::EVENT_DATA_CHANGE,
                                                bind(&UIRoleInfo::dataChangeHandle));
    }
    Util::removeFightTypeListener(bind(&UIRoleInfo::fightTypeHandle));
    listenToWorld(false);
    bindFighter(nullptr);
    souls_.clear();
    if (Util::plugin("addMoneyTip") == bind(&UIRoleInfo::addMoneyTip)) Util::pluginObj.remove("addMoneyTip");
    Tween::cancel(t_);
    if (hpBar_) hpBar_->dispose();
    if (ui_) ui_->dispose();
    rootSP_->dispose();
    Sprite::dispose();
    UIUtil::removeUICatch(Value(this));
    removeFromParent();
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
