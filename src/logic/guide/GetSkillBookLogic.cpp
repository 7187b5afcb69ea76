#include "logic/guide/GetSkillBookLogic.h"

#include <cmath>

#include "game/role/RoleInfo.h"
#include "logic/guide/GuideOverlay.h"
#include "logic/guide/SkillBookYD.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/util/Display.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr std::string_view kButton = "技能之书_btn_弹动";
constexpr std::string_view kToast = "获得道具:技能之书";
constexpr double kDimAlpha = 0.6;
constexpr double kDimSeconds = 0.5;
constexpr double kGrowSeconds = 1;
constexpr double kBackDelay = 0.5;
constexpr double kBackSeconds = 1;

}  // namespace

void GetSkillBookLogic::construct() {
    maskQ = make<Quad>(1, 1, 0x000000);
    maskQ->setScaleX(Util::stageW);
    maskQ->setScaleY(Util::stageH);
    maskQ->setAlpha(0);
    // No listener: it only keeps every touch from what lies beneath.
    maskQ->setTouchable(true);
    Util::root()->addChild(maskQ);
    t = Tween::to(Value(maskQ), kDimSeconds, {{"alpha", kDimAlpha}});
    Util::addTurnStageDispose(Value(this));
    skb = make<SkillBookYD>(Ref<GetSkillBookLogic>(this));
    // The answer says only that the map HUD is there.
    if (!Util::plugin("getBagDisplay")) return giveUpSoon();
    patienceTimer_ = Timer::setTimeout(bind(&GetSkillBookLogic::outOfPatience), GuideOverlay::kPatienceMs);
    Util::callPlugin("getBagDisplay", bind(&GetSkillBookLogic::hudReady));
}

void GetSkillBookLogic::hudReady() {
    if (isDispose || ico) return;
    Timer::clear(std::exchange(patienceTimer_, 0));
    Util::root()->addChild(maskQ);
    ico = Util::findDisplayByName(Util::stage(), kButton);
    if (!ico || !ico->parent()) {
        ico = nullptr;
        return giveUpSoon();
    }
    lift();
}

void GetSkillBookLogic::lift() {
    srcDc = ico->parent();
    srcIndex_ = srcDc->getChildIndex(ico);
    srcM = ico->transformationMatrix();
    // Lifted out of the HUD, it keeps its look through its parent's and grandparent's transforms.
    Matrix lifted = srcM.then(srcDc->transformationMatrix());
    if (const Ref<Sprite> grand = srcDc->parent()) lifted = lifted.then(grand->transformationMatrix());
    ico->setTransformationMatrix(lifted);
    srcX = ico->x();
    srcY = ico->y();
    srcS = ico->scaleX();
    ico->setTouchable(false);
    ico->setAlpha(0);
    // The HUD hides it while no skill book is held.
    ico->setVisible(true);
    Util::stage()->addChild(ico);
    isLifted_ = true;
    ico->setX(std::floor(Util::stageW / 2));
    ico->setY(std::floor(Util::stageH / 2));
    t2 = Tween::to(Value(ico), kGrowSeconds, {{"scaleX", 2 * srcS}, {"scaleY", 2 * srcS}, {"alpha", 1}},
                   {.onComplete = bind(&GetSkillBookLogic::grown)});
    grantItem();
}

void GetSkillBookLogic::grantItem() {
    const auto role = RoleInfo::getInstance();
    if (role->getItemNum(kItem) == 0) role->buyItem(kItem, 1, 0);
}

void GetSkillBookLogic::grown() {
    if (isDispose) return;
    Util::showTip(kToast);
    t2 = Tween::to(Value(ico), kBackSeconds, {{"scaleX", srcS}, {"scaleY", srcS}, {"x", srcX}, {"y", srcY}},
                   {.delay = kBackDelay, .onComplete = bind(&GetSkillBookLogic::back)});
}

void GetSkillBookLogic::back() {
    if (isDispose) return;
    // It stays untouchable until the guide ends.
    land();
    sendClose();
    if (isDispose) return;
    t = Tween::to(Value(maskQ), kDimSeconds, {{"alpha", 0}},
                  {.onComplete = bind(&GetSkillBookLogic::undimmed)});
}

void GetSkillBookLogic::undimmed() {
    if (isDispose) return;
    if (maskQ) maskQ->removeFromParent();
    if (skb) skb->start();
}

void GetSkillBookLogic::land() {
    if (!std::exchange(isLifted_, false) || !ico || !srcDc) return;
    srcDc->addChildAt(ico, std::min(srcIndex_, srcDc->numChildren()));
    ico->setTransformationMatrix(srcM);
}

void GetSkillBookLogic::sendClose() {
    if (std::exchange(closeSent_, true)) return;
    guardQuietly([&] { dispatchEventWith(Util::EVENT_CLOSE); });
}

void GetSkillBookLogic::giveUpSoon() {
    // On the next turn, so that the caller that got the grant a moment ago hears its "close". Nothing is
    // awaited any more.
    waitedMs_ = GuideOverlay::kLongestWaitMs;
    Timer::clear(patienceTimer_);
    patienceTimer_ = Timer::setTimeout(bind(&GetSkillBookLogic::outOfPatience), 0);
}

void GetSkillBookLogic::outOfPatience() {
    patienceTimer_ = 0;
    if (isDispose) return;
    waitedMs_ += GuideOverlay::kPatienceMs;
    // A HUD whose library is still loading is late, not missing.
    if (!ico && GuideOverlay::isLoadingAssets() && waitedMs_ < GuideOverlay::kLongestWaitMs) {
        patienceTimer_ =
            Timer::setTimeout(bind(&GetSkillBookLogic::outOfPatience), GuideOverlay::kPatienceMs);
        return;
    }
    // The book is what the caller asked for; without the HUD there is only no show, and no guide to it.
    Log::debug("GetSkillBookLogic: no map HUD with a skill-book button came; the grant ends");
    grantItem();
    sendClose();
    if (const auto guide = skb) return guide->dispose();
    dispose();
}

void GetSkillBookLogic::dispose() {
    if (isDispose) return;
    isDispose = true;
    Timer::clear(std::exchange(patienceTimer_, 0));
    Tween::cancel(t);
    Tween::cancel(t2);
    // A scene change in mid-flight leaves nothing on top of the stage.
    land();
    if (ico) ico->setTouchable(true);
    ico = nullptr;
    srcDc = nullptr;
    skb = nullptr;
    Util::removeTurnStageDispose(Value(this));
    if (maskQ) Util::disposeDisplay(std::exchange(maskQ, nullptr));
    removeAllEventListeners();
    EventDispatcher::dispose();
}

}  // namespace quorin
