/*
 * Shows queued missions one at a time as a banner that unfolds from the right edge, rests and
 * folds away to the left. show() queues a row and, when nothing is running, loads the library;
 * loadRet() then starts next(), which builds a banner and chains its tweens through restHandle()
 * back to next() until the queue is empty. isShowing stays true for that whole run, loading
 * included. A stage turn calls clear(), which breaks the chain but leaves the listeners in place
 * for later missions.
 */
#include "kiv/mission/UIMissionTip.h"

#include <algorithm>
#include <cmath>

#include "game/text/ZTextField.h"
#include "logic/mission/MissionLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Sprite.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ZAlert.h"

namespace quorin {
namespace {

constexpr std::string_view kLibrary = "UIMissionTip.zmc";
/// The narrowest banner.
constexpr double kMinWidth = 1146;
constexpr double kMoveSeconds = 0.5;
constexpr double kRestSeconds = 1;
constexpr double kKeepOnTopMs = 100;
constexpr double kBannerY = 0.3;
/// The mission type of a side mission.
constexpr std::string_view kSideMission = "3";

const auto kMembers =
    defineClass<UIMissionTip, Object>("kiv.UIMissionTip")
        .method("show", &UIMissionTip::show)
        .field("isShowing", &UIMissionTip::isShowing)
        .staticFunction("getInstance", Function([] { return UIMissionTip::getInstance(); }));

void setText(const Ref<ZClip>& clip, std::string_view name, const Value& text) {
    if (const auto field = clip->getChildByName(name).as<ZTextField>()) {
        field->isAutoSize = true;
        field->setText(text);
    }
}

// A name that the clip does not have leaves all of its children hidden.
void showOnly(const Ref<ZClip>& ico, std::string_view name) {
    if (!ico) return;
    for (int i = 0; i < ico->numChildren(); ++i) ico->getChildAt(i)->setVisible(false);
    if (const auto kind = ico->getChildByName(name)) kind->setVisible(true);
}

}  // namespace

Ref<UIMissionTip> UIMissionTip::instance;

Ref<UIMissionTip> UIMissionTip::getInstance() {
    return Util::managedInstance(instance);
}

void UIMissionTip::construct() {
    const auto missions = MissionLogic::getInstance();
    missions->addEventListener(MissionLogic::EVENT_ADD_MISSION, bind(&UIMissionTip::addMissionHandle));
    missions->addEventListener(MissionLogic::EVENT_MISSION_FIN, bind(&UIMissionTip::missionFinHandle));
    ShowCurrScriptLogic::getInstance()->addEventListener(ShowCurrScriptLogic::EVENT_TURN_STAGE,
                                                         bind(&UIMissionTip::turnStageHandle));
}

void UIMissionTip::addMissionHandle(const Event& event) {
    const Value rows = event.data;
    // Walks from the last row to the first, so the banners come in the reverse of the list's
    // order. The guard is set around each row, which keeps one bad row from costing the others
    // their banner.
    for (int i = rows.size() - 1; i >= 0; --i) {
        guard("UIMissionTipErr:", [&] {
            const Value mo = rows[i];
            if (mo.opt("name").isAbsent() || mo.opt("noTip").truthy()) return;
            show(mo);
        });
    }
}

void UIMissionTip::missionFinHandle(const Event&) {
    // A finished mission is told by its own reward screens.
}

void UIMissionTip::show(const Value& mo) {
    if (isDisposed()) return;
    showCatch_.push_back(mo);
    // The running chain takes the row from the queue when its turn comes.
    if (isShowing) return;

    // Set before the load, so that missions arriving while the library loads only join the queue.
    isShowing = true;
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(kLibrary, "ui", bind(&UIMissionTip::loadRet));
    assets->loadStart();
}

void UIMissionTip::loadRet(const Value&) {
    // clear() may have run while the library was loading; the flag is then false and the late
    // answer is dropped.
    if (isDisposed() || !isShowing) return;
    next();
}

// Serves both as the start of a run and as the end of each banner's exit, so it first removes the
// banner that has just left.
void UIMissionTip::next() {
    if (isDisposed()) return;
    Util::removeNoPause(t_);
    if (ui_) ui_->dispose();
    ui_ = nullptr;
    currO_ = nullptr;

    const Value libObj = ZAssetManager::getInstance()->getLibObj(kLibrary);
    // A missing library ends the run just as an empty queue does. The rows still waiting are
    // dropped, and the next show() starts afresh with a new load.
    if (showCatch_.empty() || libObj.isAbsent()) {
        isShowing = false;
        stopKeepOnTop();
        showCatch_.clear();
        return;
    }
    currO_ = showCatch_.front();
    showCatch_.erase(showCatch_.begin());
    ui_ = build(libObj, currO_);

    // Kept before the scale is set to 0, as it is the value the banner unfolds to. The pivot
    // counts in unscaled units: a height of 200 at scale 0.5 gives 400, so the pivot is 200 and
    // the banner opens from its middle line.
    scaleY_ = ui_->scaleY();
    const double unscaledHeight = ui_->height() / scaleY_;
    ui_->setPivotY(unscaledHeight / 2);
    ui_->setPosition(Util::stageW, kBannerY * Util::stageH);
    ui_->setAlpha(0);
    ui_->setScaleY(0);
    Util::root()->addChild(ui_);
    // One timer serves the whole run; a non-zero addi_ means that it is already ticking.
    if (addi_ == 0) addi_ = Timer::setInterval(bind(&UIMissionTip::keepOnTop), kKeepOnTopMs);
    Util::playSound("翻页");

    // Comes to rest centred, on a whole pixel: with a stage of 1920 and a width of 1146, x ends at
    // 387.
    t_ = Tween::to(Value(ui_), kMoveSeconds,
                   {{"alpha", 1}, {"x", std::trunc((Util::stageW - ui_->width()) / 2)}, {"scaleY", scaleY_}},
                   {.transition = "easeOut", .onComplete = bind(&UIMissionTip::restHandle)});
    Util::addNoPause(t_);
}

Ref<ZClip> UIMissionTip::build(const Value& libObj, const Value& mo) {
    // Written into the mission row itself, so that mo["comment"] can be read further down.
    if (mo.opt("comment").isAbsent()) mo.set("comment", "");
    // Laid out for the design screen, and scaled to this one.
    const auto clip = make<ZClip>(libObj, "", ClipOptions{.set_libScale = kNaN});
    const auto content = clip->getChildByName("内容").as<ZClip>();
    if (content) {
        setText(content, "name_txt", mo["name"]);
        setText(content, "tip_txt", mo["comment"]);
    }
    const auto ico = clip->getChildByName("ico").as<ZClip>();
    // A star decides the kind before missionType is looked at.
    if (mo.opt("star").isPresent()) {
        showOnly(ico, "委托");
        const auto stars = ico ? ico->getChildByName("委托").as<ZClip>() : nullptr;
        const int star = mo["star"].toInt();
        // Marks are hidden from the first on: 3 stars leave them as they are, 2 hide star1, and 1
        // hides star1 and star2.
        if (stars && star <= 2) {
            if (const auto first = stars->getChildByName("star1")) first->setVisible(false);
        }
        if (stars && star <= 1) {
            if (const auto second = stars->getChildByName("star2")) second->setVisible(false);
        }
    } else if (mo.opt("missionType").equalsText(kSideMission)) {
        showOnly(ico, "支线");
    } else {
        showOnly(ico, "主线");
    }

    const double icoW = ico ? ico->width() : 0;
    const double contentW = content ? content->width() : 0;
    if (const auto bg = clip->getChildByName("bg")) {
        // Needs the texts in place, since they set the content's width. Content of 1000 and an
        // icon of 150 give max(1146, 1300) = 1300 and x = trunc((1300 - 1000 - 75) / 2) = 112;
        // content of 400 falls back to 1146.
        bg->setWidth(std::max(kMinWidth, contentW + 2 * icoW));
        if (content) content->setX(std::trunc((bg->width() - contentW - icoW / 2) / 2));
    }
    if (const auto done = clip->getChildByName("任务达成")) done->removeFromParent(true);
    return clip;
}

void UIMissionTip::restHandle() {
    if (isDisposed() || !ui_) return;
    // The tween that has just ended must leave the no-pause list before t_ is overwritten, or its
    // handle would be lost. The rest is the delay of the new tween, so no separate timer is
    // needed.
    Util::removeNoPause(t_);
    t_ = Tween::to(Value(ui_), kMoveSeconds, {{"x", 0}, {"alpha", 0}, {"scaleY", 0}},
                   {.transition = "easeIn", .delay = kRestSeconds, .onComplete = bind(&UIMissionTip::next)});
    Util::addNoPause(t_);
}

void UIMissionTip::keepOnTop() {
    ZAlert::raiseBelow(ui_);
}

void UIMissionTip::stopKeepOnTop() {
    Timer::clear(addi_);
    // Zero tells next() that it has to start a timer again.
    addi_ = 0;
}

void UIMissionTip::turnStageHandle(const Event&) {
    clear();
}

// Cancelling the tween also stops its onComplete, which would otherwise call next(). With the flag
// false, a load still under way comes to nothing in loadRet().
void UIMissionTip::clear() {
    stopKeepOnTop();
    showCatch_.clear();
    isShowing = false;
    Util::removeNoPause(t_);
    Tween::cancel(t_);
    if (ui_) ui_->dispose();
    ui_ = nullptr;
    currO_ = nullptr;
}

void UIMissionTip::dispose() {
    clear();
    // Asks the static instance, not getInstance(), so that a singleton already released is not
    // brought back just to have listeners removed.
    if (MissionLogic::instance) {
        MissionLogic::instance->removeEventListener(MissionLogic::EVENT_ADD_MISSION,
                                                    bind(&UIMissionTip::addMissionHandle));
        MissionLogic::instance->removeEventListener(MissionLogic::EVENT_MISSION_FIN,
                                                    bind(&UIMissionTip::missionFinHandle));
    }
    if (ShowCurrScriptLogic::instance) {
        ShowCurrScriptLogic::instance->removeEventListener(ShowCurrScriptLogic::EVENT_TURN_STAGE,
                                                           bind(&UIMissionTip::turnStageHandle));
    }
    Util::releaseInstance(instance, this);
    Object::dispose();
}

}  // namespace quorin
