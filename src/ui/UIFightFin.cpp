/*
 * Runs the result screen after a fight: it holds the hero in a taunt with the camera on him, loads
 * the layout, fills in time, rewards and items, and lights the stars one by one. show gets the
 * record and starts the load, loadRet builds the screen, and continueClick slides it away, frees
 * the hero and calls the caller's continuation. Failures while building lead to continueClick too
 * when there is no item panel to press on. dispose is the common end, and the delayed callbacks
 * check isDisposed_ because they can outlive the screen.
 */
#include "ui/UIFightFin.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "game/world/ZWorld.h"
#include "logic/rules/Scenes.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/story/StoryLogic.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/ErrorLine.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ButtonLogic.h"
#include "ui/ItemsContent.h"

namespace quorin {
namespace {

const auto kClass = defineClass<UIFightFin>("com.velkor.quorin.ui.UIFightFin")
                        .method("show", &UIFightFin::show, {nullptr, nullptr})
                        .method("continueClick", &UIFightFin::continueClick, {nullptr})
                        .property("isChetui", &UIFightFin::isChetui);

constexpr std::string_view kLibrary = "胜利结算.zmc";
constexpr std::string_view kTaunt = "挑衅";
constexpr std::string_view kTauntEnd = "挑衅结束";
constexpr double kCameraZoom = 1.2;
constexpr double kCameraMoveMs = 1000;
constexpr double kPanelSeconds = 0.5;
constexpr double kItemPanelSeconds = 1;
// As long as the main panel's slide, so the item panel sets off when the main one has arrived.
constexpr double kItemPanelDelay = 0.5;
// On the way out the item panel leaves first and the main panel follows after this delay.
constexpr double kPanelDelayAfterItems = 0.2;
constexpr double kStarStepMs = 500;
constexpr int kItemsPerRow = 8;
constexpr int kMaxStars = 3;
constexpr std::string_view kLostTitle = "战斗失败";

// Drops the fraction and turns a value that is not a number into 0, so 12.9 gives "12" and a
// missing reward can be shown as "+0".
std::string wholeNumber(const Value& value) {
    const double number = value.toNumber();
    return std::to_string(std::isnan(number) ? 0 : toInt(std::trunc(number)));
}

}  // namespace

Ref<UIFightFin> UIFightFin::getInstance() {
    return Util::managedInstance(instance);
}

void UIFightFin::construct() {
    Util::addTurnStageDispose(Value(this));
}

// Tells whether the stage permits a retreat: warty "0" or "3" forbids it, and so does uiType "1".
// buildItemPanel asks this before it offers the button.
bool UIFightFin::isChetui() const {
    const auto stage = ShowStageLogic::instance;
    const Value record = stage ? stage->stageObj : Value();
    const std::string warty = record.opt("warty").str();
    if (warty == "0" || warty == "3") return false;
    return record.opt("uiType").str() != "1";
}

void UIFightFin::show(const Function& finFun, const Value& jsObj) {
    if (isDisposed_) return;
    // A second call while the screen is up can only replace the continuation; its record is
    // ignored, and a null function leaves the earlier one in place.
    if (isShowing_) {
        if (finFun) finFun_ = finFun;
        return;
    }
    finFun_ = finFun;
    Value record = jsObj;
    if (record.isAbsent()) {
        // Without a record from the caller the running fight is asked to settle one.
        if (const auto fight = ParseMosterLogic::instance) record = fight->jiesuan(true);
    }
    // With nothing to show, the caller still has to go on. The continuation must run before
    // dispose, which clears it.
    if (record.isAbsent()) {
        callFinish();
        dispose();
        return;
    }

    const auto hero = RoleInfo::getInstance()->user().as<BasicPerson>();
    if (hero && !hero->isDisposed()) {
        hero_ = hero;
        // The hero can't die or be steered while the result is up; releaseHero takes both back.
        hero->isNoDie = true;
        hero->contralStop();
        if (hero->getIsExistLabel(kTaunt)) {
            hero->defaultWait = kTaunt;
            hero->addEventListener(ZClip::EVENT_GOTOPLAYLABEL, bind(&UIFightFin::labelHandle));
            // Tried at once, because the hero may already be in the taunt and then no label event
            // need follow.
            cameraStep();
        }
    }
    isShowing_ = true;
    Util::pauseAll(false);
    const auto assets = ZAssetManager::getInstance();
    // The record travels with the load callback and is not kept in a member.
    assets->addLoad(kLibrary, "ui", bind(&UIFightFin::loadRet), record);
    assets->loadStart();
}

void UIFightFin::labelHandle(const Event&) {
    cameraStep();
}

void UIFightFin::cameraStep() {
    guardQuietly([&] {
        // The local reference keeps the hero alive through the step.
        const auto hero = hero_;
        // Label events for other movements are passed over until the hero really plays the taunt.
        if (!hero || hero->getCurrLabel() != hero->defaultWait) return;
        // The camera moves once, so the listener goes as soon as the taunt is reached.
        hero->removeEventListener(ZClip::EVENT_GOTOPLAYLABEL, bind(&UIFightFin::labelHandle));
        const auto world = ZWorld::instance;
        if (!world) return;
        // Automatic scaling and following are switched off first, or they would compete with the
        // move to the hero.
        world->setStopAutoCameraScale(true);
        // The target lies above the hero's y by his scaled standing height: y 600, height 200 and
        // scale 1.5 give 600 - 300 = 300.
        world->removeAllFollowCameraDisplay();
        world->cameraMoveToP(hero->x(), hero->y() - hero->waitHeight() * hero->scaleY(), kCameraZoom, 1,
                             kCameraMoveMs);
    });
}

void UIFightFin::loadRet(const Value& libObj, const Value& jsObj) {
    // isBuilt_ is set before the build starts, so a repeated callback can't add a second screen,
    // even after a failed build.
    if (isDisposed_ || isBuilt_) return;
    isBuilt_ = true;
    try {
        if (libObj.isAbsent()) throw std::runtime_error("no layout");
        build(libObj, jsObj);
    } catch (const std::exception& error) {
        // The error stops here so that the check below still runs and the game goes on.
        Log::debug(fmt::format("UIFightFinErr:{}", error.what()), Log::ERROR);
    }
    // The player is never left without a way on.
    if (!isDisposed_ && !itemPanel_) {
        Log::debug("UIFightFin: no continue button");
        continueClick();
    }
}

void UIFightFin::build(const Value& libObj, const Value& jsObj) {
    ui_ = make<ZUI>(libObj);
    ui_->setTouchable(true);
    ui_->play();
    Util::root()->addChild(ui_);

    panel_ = ui_->child<ZClip>("面板");
    // The layout place is kept as the target of the slide before the panel is lifted out by its
    // own height.
    panelY_ = panel_->y();
    panel_->setY(-panel_->height());
    fillTexts(jsObj);
    // Must follow the creation of panel_, in which the item panel is looked up; the result also
    // decides in loadRet whether the screen can stay.
    buildItemPanel(jsObj);
    Tween::cancel(panelTween_);
    panelTween_ = Tween::to(Value(panel_), kPanelSeconds, {{"y", panelY_}}, {.transition = "easeOut"});
    lightStars(jsObj);
}

void UIFightFin::fillTexts(const Value& jsObj) {
    // A time that is not a number counts as 0. For 125.7 the minutes are 2 and the seconds 125 -
    // 120 = 5, shown as "2分5秒".
    const double time = jsObj.opt("fightTime").toNumber();
    const double seconds = std::isnan(time) ? 0 : time;
    const double minutes = std::floor(seconds / 60);
    setChildText(panel_, "通关时间_txt",
                 fmt::format("{}分{}秒", toInt(minutes), toInt(std::trunc(seconds) - 60 * minutes)));

    // The mere presence of ryb marks an arena result, even if its value is 0. The same two text
    // fields then show ryb and jf instead of coin and exp, and the icons are switched to match.
    const bool isArena = jsObj.opt("ryb").isPresent();
    needChild(panel_, "荣誉币_ico")->setVisible(isArena);
    // An arena pays no coins that lay on its floor.
    if (const auto note = findChild(panel_, "钱注_txt")) note->setVisible(!isArena);
    if (isArena) {
        setChildText(panel_, "钱_txt", "+" + wholeNumber(jsObj["ryb"]));
        if (findChild(panel_, "l1_txt")) setChildText(panel_, "l1_txt", "所用时间");
        setChildText(panel_, "经验_txt", "+" + wholeNumber(jsObj.opt("jf")));
        needChild(panel_, "经验_ico")->setVisible(false);
        // An arena result without a star is a lost fight, which the banner of the won fight must not call a
        // win.
        const bool isLost = jsObj.opt("star").isPresent() && jsObj["star"].toNumber() == 0;
        if (isLost && findChild(panel_, "title_txt")) setChildText(panel_, "title_txt", Value(kLostTitle));
    } else {
        setChildText(panel_, "钱_txt", "+" + wholeNumber(jsObj.opt("coin")));
        setChildText(panel_, "经验_txt", "+" + wholeNumber(jsObj.opt("exp")));
        needChild(panel_, "积分_ico")->setVisible(false);
    }
}

void UIFightFin::buildItemPanel(const Value& jsObj) {
    itemPanel_ = findChild<ZClip>(panel_, "道具界面");
    // itemPanel_ stays null here, which loadRet reads as a screen without a continue button.
    if (!itemPanel_) return;
    listenToChild(itemPanel_, "继续_btn_弹动", ButtonLogic::EVENT_CLICK, bind(&UIFightFin::continueClick));
    const auto fight = ParseMosterLogic::instance;
    // Retreat is offered only when three things hold: this screen's continuation is the running
    // fight's own fightFinEnd, that fight is set to continue, and the stage permits it. In other
    // cases the button is hidden.
    const bool mayRetreat = fight && finFun_ == Function(fight.get(), &ParseMosterLogic::fightFinEnd) &&
                            fight->isContinue && isChetui();
    if (mayRetreat) {
        listenToChild(itemPanel_, "撤退_btn_弹动", ButtonLogic::EVENT_CLICK, bind(&UIFightFin::retreatClick));
    } else {
        setChildVisible(itemPanel_, "撤退_btn_弹动", false);
    }
    const Value area = itemPanel_->getCurrAreaById("内容");
    if (area.isPresent()) {
        // A propArr that is missing or not a list gives a grid without items.
        const Value items = jsObj.opt("propArr").isList() ? jsObj["propArr"] : Value::list();
        const auto grid = make<ItemsContent>(items, itemPanel_->libObj(), kItemsPerRow, 0, true);
        const Rect box = areaRect(area);
        grid->setX(box.x);
        grid->setY(box.y);
        grid->setWidth(box.width);
        grid->setHeight(box.height);
        itemPanel_->addChild(grid);
    }
    // As with the main panel, the target is read before the panel is moved up; it starts
    // transparent as well and fades in on the way.
    itemPanelY_ = itemPanel_->y();
    itemPanel_->setAlpha(0);
    itemPanel_->setY(-itemPanel_->height());
    Tween::cancel(itemTween_);
    itemTween_ = Tween::to(Value(itemPanel_), kItemPanelSeconds, {{"y", itemPanelY_}, {"alpha", 1.0}},
                           {.transition = "easeOut", .delay = kItemPanelDelay});
}

void UIFightFin::lightStars(const Value& jsObj) {
    const Value star = jsObj.opt("star");
    // A star given in the record wins; otherwise the rating is worked out from the record.
    const int rating = star.isPresent() ? toInt(star.toNumber()) : GameUtil::getFightStar(jsObj);
    // Every star waits unlit on its first frame until its turn comes.
    for (int i = 1; i <= kMaxStars; ++i) {
        if (const auto each = findChild<ZClip>(findChild(panel_, fmt::format("星{}", i)), "星"))
            each->gotoStop(0);
    }
    // A rating of 2 lights the first star after 500 ms and the second after 1000 ms, and the third
    // stays dark. Ratings above 3 are cut to 3, and 0 lights none.
    for (int i = 1; i <= std::min(rating, kMaxStars); ++i)
        ZSetTimeout::setTimeout(bind(&UIFightFin::lightStar), i * kStarStepMs, i);
}

void UIFightFin::lightStar(int i) {
    // The timers are not cancelled on dispose, so a late one must find out here that the screen is
    // gone.
    if (isDisposed_ || !panel_) return;
    const auto holder = findChild(panel_, fmt::format("星{}", i));
    if (const auto star = findChild<ZClip>(holder, "星")) star->gotoPlayLabel("显示");
}

// Reached from the button and from loadRet when the screen has none, so either panel may be
// missing.
void UIFightFin::continueClick(const Value&) {
    if (isDisposed_) return;
    try {
        double panelDelay = 0;
        if (itemPanel_) {
            // Stops further presses on the button while the panels slide out.
            itemPanel_->setTouchable(false);
            Tween::cancel(itemTween_);
            // The main panel is gone after 0.2 + 0.5 = 0.7 s and its end disposes the screen,
            // which cuts this one-second tween short.
            itemTween_ = Tween::to(Value(itemPanel_), kItemPanelSeconds,
                                   {{"y", -itemPanel_->height()}, {"alpha", 0.0}}, {.transition = "easeOut"});
            panelDelay = kPanelDelayAfterItems;
        }
        if (panel_) {
            Tween::cancel(panelTween_);
            panelTween_ = Tween::to(
                Value(panel_), kPanelSeconds, {{"y", -panel_->height()}},
                {.transition = "easeOut", .delay = panelDelay, .onComplete = bind(&UIFightFin::dispose)});
        }
        // The hero is released before the continuation runs, so whatever that starts finds him no
        // longer held by this screen.
        releaseHero(hero_);
    } catch (const std::exception& error) {
        Util::showErrToStage(fmt::format("胜利结算界面hiddenErr:{}", error.what()));
    }
    // Called at the click, without waiting for the panels to leave.
    callFinish();
    // Without a panel there is no tween whose end would dispose the screen. If the continuation
    // has already disposed it, the call returns at once.
    if (!panel_) dispose();
}

void UIFightFin::releaseHero(const Ref<BasicPerson>& hero) {
    if (!hero || hero->isDisposed()) return;
    const auto story = StoryLogic::instance;
    // A story that holds the player keeps control from him; the rest of the release still takes
    // place.
    if (!story || !story->checkIsHold()) hero->contralStart();
    // Removed before the waiting label changes below, since a label equal to the new defaultWait
    // would pass the test in cameraStep and move the camera again.
    hero->removeEventListener(ZClip::EVENT_GOTOPLAYLABEL, bind(&UIFightFin::labelHandle));
    if (const auto world = ZWorld::instance) world->setStopAutoCameraScale(false);
    hero->isNoDie = false;
    hero->isHoleMovie = false;
    // Back from the taunt to the ordinary waiting label. It is set before the hero changes
    // movement, through the end of the taunt if he has one and otherwise straight into waiting.
    hero->defaultWait = "待机";
    if (hero->getIsExistLabel(kTauntEnd)) {
        hero->gotoPlayLabel(std::string(kTauntEnd));
    } else {
        hero->wait();
    }
    hero->follow();
}

void UIFightFin::callFinish() {
    // A copy, because the continuation may dispose this screen, and dispose clears finFun_ while
    // the function is still running.
    const Function finish = finFun_;
    if (!finish) return;
    try {
        // An exception is logged and goes no further, so the callers can still finish their own
        // cleanup.
        finish();
    } catch (const std::exception& error) {
        Log::debug(fmt::format("UIFightFinRetErr:{}", error.what()), Log::ERROR);
    }
}

void UIFightFin::retreatClick() {
    if (const auto fight = ParseMosterLogic::instance) {
        // The next group is cleared before the retreat starts, so chetui runs with none set.
        fight->nextGroup = Value();
        fight->chetui();
    }
}

void UIFightFin::dispose() {
    if (isDisposed_) return;
    // Set first, so that a dispose reached again from the steps below returns at once.
    isDisposed_ = true;
    Tween::cancel(panelTween_);
    Tween::cancel(itemTween_);
    // Dropped without being called: a screen that is disposed from outside, as on a stage change,
    // does not continue the fight.
    finFun_ = nullptr;
    Util::releaseInstance(instance, this);
    Util::removeTurnStageDispose(Value(this));
    // From the inside out: the item panel, the main panel that holds it, then the whole layout.
    // Each member is emptied before its object is disposed.
    if (itemPanel_) Util::disposeDisplay(std::exchange(itemPanel_, nullptr));
    if (panel_) Util::disposeDisplay(std::exchange(panel_, nullptr));
    if (ui_) Util::disposeDisplay(std::exchange(ui_, nullptr));
    // The listener is still there if the taunt was never reached, and the hero can outlive this
    // screen.
    if (hero_) hero_->removeEventListener(ZClip::EVENT_GOTOPLAYLABEL, bind(&UIFightFin::labelHandle));
    hero_ = nullptr;
    Object::dispose();
}

}  // namespace quorin
