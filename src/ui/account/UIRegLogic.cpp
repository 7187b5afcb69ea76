/*
 * Runs the character choice as a chain of loads, timers, tweens and touches. `show` queues the
 * libraries, full progress builds the world, and the intro ends by opening the stage to touches.
 * From then on `currSkeleton_` is the character held and `confirmTimer_` the one pending decision
 * about it, so the two must change together. A confirmed choice fades to black, and
 * `continueDispose` tears the scene down before it calls the registration. Timers of the intro are
 * not cancelled by a disposal, so the steps they call check for a scene that has gone.
 */
#include "ui/account/UIRegLogic.h"

#include <cmath>

#include <fmt/format.h>

#include "game/light/StageLight.h"
#include "game/world/ZWorld.h"
#include "hitcheck/ZHitCheck.h"
#include "movie/ZSkeletonClip.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/input/Touch.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ZLoading.h"

namespace quorin {
namespace {

constexpr std::string_view kScene = "选人界面";
constexpr std::string_view kLogo = "选人界面Logo";
constexpr std::string_view kMusic = "公主房间";
constexpr std::string_view kWarriorSound = "大剑男";
constexpr std::array<std::string_view, 3> kCharacters = {"jianshi", "cike", "fashi"};
/// The areas and skeleton clips of the warrior, the assassin and the mage, in that order.
constexpr std::array<std::string_view, 3> kAreaIds = {"lib:jianshi_jianshi", "lib:cike_cike",
                                                      "lib:fashi_fashi"};
constexpr std::string_view kWarriorJob = "1";
constexpr std::string_view kLockTip = "人物还未解锁,暂时还不能选用";

constexpr int kLightStyle = 5;
// Both camera points are for a `powerScale` of 1 and are multiplied by it on use. They share their
// x, so the flight from -3770 to 630 is a straight vertical move of 4400 units.
constexpr Point kStartPoint{858, -3770};
constexpr Point kOverviewPoint{858, 630};
constexpr double kStartEaseDelayMs = 10;
constexpr double kStartEase = 0.9;
constexpr double kIntroDelayMs = 500;
constexpr double kOverviewDelayMs = 2500;
constexpr double kOverviewMoveMs = 2000;
constexpr double kLogoRise = 30;
constexpr double kLogoInSeconds = 0.3;
constexpr double kLogoBlendMs = 600;
constexpr double kLogoHoldMs = 2000;
constexpr double kLogoOutSeconds = 1.2;
// Serves twice: as the time a character must be held, and as the wait before the camera leaves a
// locked one. A locked character is therefore put down about 2000 ms after its touch.
constexpr double kConfirmMs = 1000;
constexpr double kFocusZoom = 3;
constexpr double kCameraEase = 0.1;
constexpr double kFadeSeconds = 1;

// Works on the instance name, which matches because `touchHandle` looks clips up by these same
// ids. Null counts as not the warrior.
bool isWarrior(const Ref<ZSkeletonClip>& clip) {
    return clip && clip->name == kAreaIds[0];
}

}  // namespace

Ref<UIRegLogic> UIRegLogic::instance;

Ref<UIRegLogic> UIRegLogic::getInstance() {
    return Util::managedInstance(instance);
}

void UIRegLogic::show(const Function& registerRole) {
    registerRole_ = registerRole;
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(kScene, "stage");
    for (const auto name : kCharacters) assets->addLoad(name, "other");
    assets->addLoad(kLogo, "other");
    assets->addLoad(kMusic, "sound");
    assets->loadQueue(bind(&UIRegLogic::progressHandle));
}

// Loading and the intro.

void UIRegLogic::progressHandle(double p) {
    // Partial progress is ignored, and a load may finish after the scene was disposed.
    if (p != 1 || isDisposed_) return;
    if (!zw_) {
        zw_ = make<ZWorld>(std::string(kScene));
        zw_->setWidth(Util::stageW);
        zw_->setHeight(Util::stageH);
        zw_->setLightType(kLightStyle);
    }
    Util::playSound(kMusic, std::string(kMusic), {.type = 3, .position = 0, .volume = 1, .group = "bg"});
    Util::root()->addChild(zw_);
    const auto loading = ZLoading::getInstance();
    loading->show();
    loading->showLabel("正在加载场景");
    cameraStart();
    // Both delays count from here. `initStart` adds its own 2500 ms, so the flight to the overview
    // begins about 3000 ms after loading ends.
    Timer::setTimeout(bind(&UIRegLogic::cameraStartEase), kStartEaseDelayMs);
    Timer::setTimeout(bind(&UIRegLogic::initStart), kIntroDelayMs);
}

void UIRegLogic::cameraStart() {
    if (zw_) zw_->cameraMoveToP(kStartPoint.x * Util::powerScale, kStartPoint.y * Util::powerScale, kNaN, 1);
}

void UIRegLogic::cameraStartEase() {
    if (zw_ && !isDisposed_)
        zw_->cameraMoveToP(kStartPoint.x * Util::powerScale, kStartPoint.y * Util::powerScale, kNaN,
                           kStartEase);
}

void UIRegLogic::initStart() {
    if (isDisposed_ || !zw_) return;
    ZLoading::disposeInstance();
    if (zw_->slight) zw_->slight->flushLight();
    bgMc_ = Util::findDisplayByName(zw_, "bg_mc").as<ZClip>();
    if (bgMc_) {
        // Keeps the order of `kAreaIds`, since `touchHandle` uses one index for both the area and
        // the clip's name.
        for (size_t i = 0; i < kAreaIds.size(); ++i)
            areas_[i] = bgMc_->getCurrAreaById(Value(std::string(kAreaIds[i])));
    }
    if (!logo_) {
        logo_ = make<ZClip>(std::string(kLogo));
        logo_->setAlpha(0);
        logo_->setX(std::floor((Util::stageW - logo_->width()) / 2));
        // `top` is the resting place; the logo starts below it and rises. With a stage 640 high, a
        // logo of 200 and a scale of 1, it moves from 250 to 220.
        const double top = std::floor((Util::stageH - logo_->height()) / 2);
        logo_->setY(top + kLogoRise * Util::powerScale);
        logo_->setBlendMode(BlendMode::ADD);
        Util::root()->addChild(logo_);
        Tween::cancel(logoTween_);
        logoTween_ = Tween::to(Value(logo_), kLogoInSeconds, {{"alpha", 1}, {"y", top}},
                               {.onComplete = bind(&UIRegLogic::logoNext)});
    }
    Timer::setTimeout(bind(&UIRegLogic::cameraOverview), kOverviewDelayMs);
}

void UIRegLogic::cameraOverview() {
    if (zw_ && !isDisposed_)
        zw_->cameraMoveToP(kOverviewPoint.x * Util::powerScale, kOverviewPoint.y * Util::powerScale, kNaN, 0,
                           kOverviewMoveMs);
}

void UIRegLogic::logoNext() {
    if (!logo_ || isDisposed_) return;
    logo_->gotoPlayLabel("出现");
    Timer::setTimeout(bind(&UIRegLogic::logoNormalBlend), kLogoBlendMs);
    Timer::setTimeout(bind(&UIRegLogic::logoHidden), kLogoHoldMs);
}

void UIRegLogic::logoNormalBlend() {
    if (logo_) logo_->setBlendMode(BlendMode::NORMAL);
}

// Touches are accepted only from here on, so no character can be picked up while the logo is still
// fully shown. `isTouching_` keeps the listener from being added twice and tells the teardown
// whether there is one to remove.
void UIRegLogic::logoHidden() {
    if (!logo_ || isDisposed_) return;
    if (const auto stage = Util::stage(); stage && !isTouching_) {
        stage->addEventListener(TouchEvent::TOUCH, bind(&UIRegLogic::touchHandle));
        isTouching_ = true;
    }
    Tween::cancel(logoTween_);
    logoTween_ = Tween::to(Value(logo_), kLogoOutSeconds,
                           {{"alpha", 0}, {"y", logo_->y() + kLogoRise * Util::powerScale}});
}

// Choosing.

void UIRegLogic::touchHandle(const Event& event) {
    // Once the fade has begun the choice is final.
    if (isStart_ || !bgMc_) return;
    const auto& touchEvent = static_cast<const TouchEvent&>(event);
    const auto& touch = touchEvent.touch();
    if (touch->phase != TouchPhase::began) return;
    // The areas are in the coordinates of `bg_mc`, which the camera moves and zooms, so the touch
    // is converted each time.
    const Point local = bgMc_->globalToLocal(touch->global);
    Ref<ZSkeletonClip> touched;
    Value touchedArea;
    // Goes from the mage back to the warrior, and the first hit wins. Where the areas of the
    // assassin and the warrior overlap, the assassin is picked up.
    for (int i = static_cast<int>(areas_.size()) - 1; i >= 0; --i) {
        const Value& area = areas_[i];
        if (area.isAbsent() || !ZHitCheck::checkHitAreaObj(area, local.x, local.y)) continue;
        touched = bgMc_->getChildByName(kAreaIds[i]).as<ZSkeletonClip>();
        touchedArea = area;
        break;
    }
    if (!touched) {
        backCamera();
        return;
    }
    // Touching the held character again neither restarts its animation nor extends the wait.
    if (touched == currSkeleton_) return;
    // Without this the timer of the previous character would confirm the new one too soon: after
    // touches at 0 and 800 ms, `checkIn` would run at 1000 and find a character held for only 200
    // ms. It also stops a pending return from a locked character.
    cancelConfirm();
    touched->gotoPlayLabel("起手");
    touched->addEventListener(ZClip::EVENT_FRAME_COMPLETE, bind(&UIRegLogic::gotoLabelComplete));
    if (currSkeleton_) currSkeleton_->gotoPlayLabel("放手");
    currSkeleton_ = touched;
    confirmTimer_ = Timer::setTimeout(bind(&UIRegLogic::checkIn), kConfirmMs);
    cameraFocus(touchedArea);
    if (isWarrior(touched)) Util::playSound(kWarriorSound, std::string(kScene));
}

// Leads each one-off movement into its idle loop: picking up into holding, putting down into
// standing. Other labels are left alone. The listener stays on the clip after pick-up, which is
// how the later putting down gets its follow-up too.
void UIRegLogic::gotoLabelComplete(const Event& event) {
    const auto clip = event.currentTarget.as<ZSkeletonClip>();
    if (!clip) return;
    if (clip->currLabel() == "起手")
        clip->gotoPlayLabel("起手待机");
    else if (clip->currLabel() == "放手")
        clip->gotoPlayLabel("待机");
}

void UIRegLogic::cameraFocus(const Value& area) {
    if (!zw_ || !bgMc_ || !zw_->mosterSp) return;
    // The middle of the area, rounded down to whole units: x 100 and w 51 give 125. It then goes
    // through stage coordinates into those of `mosterSp`, and so needs no `powerScale`, unlike the
    // fixed points.
    const Point centre{area["x"].toNumber() + std::floor(area["w"].toNumber() / 2),
                       area["y"].toNumber() + std::floor(area["h"].toNumber() / 2)};
    const Point inWorld = zw_->mosterSp->globalToLocal(bgMc_->localToGlobal(centre));
    zw_->cameraMoveToP(inWorld.x, inWorld.y, kFocusZoom, kCameraEase);
}

// Gives the zoom as 1 because `cameraFocus` left it at 3. Runs both on a touch beside the
// characters and as the delayed return from a locked one.
void UIRegLogic::backCamera() {
    cancelConfirm();
    if (currSkeleton_) currSkeleton_->gotoPlayLabel("放手");
    currSkeleton_ = nullptr;
    if (zw_)
        zw_->cameraMoveToP(kOverviewPoint.x * Util::powerScale, kOverviewPoint.y * Util::powerScale, 1,
                           kCameraEase);
}

void UIRegLogic::cancelConfirm() {
    Timer::clear(confirmTimer_);
    confirmTimer_ = 0;
}

void UIRegLogic::checkIn() {
    // The timer that led here has fired, so its id no longer stands for anything pending.
    confirmTimer_ = 0;
    if (!currSkeleton_ || isDisposed_) return;
    if (!isWarrior(currSkeleton_)) {
        Util::showTip(kLockTip, 2000);
        // Kept in `confirmTimer_` so that touching another character in the meantime cancels the
        // return. The locked one stays the current character until then.
        confirmTimer_ = Timer::setTimeout(bind(&UIRegLogic::backCamera), kConfirmMs);
        return;
    }
    job_ = kWarriorJob;
    start();
}

void UIRegLogic::start() {
    isStart_ = true;
    if (const auto stage = Util::stage(); stage && isTouching_)
        stage->removeEventListener(TouchEvent::TOUCH, bind(&UIRegLogic::touchHandle));
    isTouching_ = false;
    mask_ = make<Quad>(Util::stageW, Util::stageH, 0x000000);
    mask_->setAlpha(0);
    Util::root()->addChild(mask_);
    Tween::cancel(maskTween_);
    maskTween_ = Tween::to(Value(mask_), kFadeSeconds, {{"alpha", 1}},
                           {.onComplete = bind(&UIRegLogic::continueDispose)});
}

// Handing over.

void UIRegLogic::continueDispose() {
    // The callback doubles as the mark that the handover is still due; it is cleared below, so a
    // second call does nothing.
    if (!registerRole_) return;
    const std::string name = fmt::format("{}{}_{}", Util::emptyName, toInt(Clock::now()),
                                         toInt(std::floor(1000 * Random::next())));
    // Copied to locals because `dispose` gives up the shared instance, and members should not be
    // read after that.
    const Function registerRole = registerRole_;
    const std::string job = job_;
    registerRole_ = nullptr;
    dispose();
    const auto loading = ZLoading::getInstance();
    loading->show();
    loading->showLabel("正在注册角色");
    registerRole(job, name);
}

void UIRegLogic::releaseScene() {
    // The tweens stop before their targets go; otherwise the mask's could still complete and start
    // the handover. The display objects in turn go before the libraries they were built from.
    Tween::cancel(maskTween_);
    Tween::cancel(logoTween_);
    if (logo_) logo_->removeFromParent(true);
    logo_ = nullptr;
    if (mask_) mask_->removeFromParent(true);
    mask_ = nullptr;
    if (zw_) {
        zw_->removeFromParent();
        zw_->dispose();
    }
    zw_ = nullptr;
    bgMc_ = nullptr;
    currSkeleton_ = nullptr;
    cancelConfirm();
    if (const auto stage = Util::stage(); stage && isTouching_)
        stage->removeEventListener(TouchEvent::TOUCH, bind(&UIRegLogic::touchHandle));
    isTouching_ = false;
    const auto assets = ZAssetManager::getInstance();
    assets->disposeLib(std::string(kScene));
    for (const auto name : kCharacters) assets->disposeLib(std::string(name));
    assets->disposeLib(std::string(kLogo));
}

void UIRegLogic::dispose() {
    if (isDisposed_) return;
    // Set first, so that a nested or repeated call returns at once and late callbacks see it.
    isDisposed_ = true;
    releaseScene();
    Util::releaseInstance(instance, this);
    Object::dispose();
}

}  // namespace quorin
