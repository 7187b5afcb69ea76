/*
 * Counts quick taps until a held fighter breaks loose. show hooks the touch and key listeners and
 * loads the prompt; both kinds of input end in tap, which moves the struggle animation and, past
 * the limit, runs breakFree. hidden unhooks the input and starts a short timer that disposes the
 * prompt. isShowing_ is not cleared again, so one object serves one fighter and count, and
 * clickNum_ carries over a reopening.
 */
#include "ui/ZhengTuo.h"

#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/combat/ZMoveLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/input/ZContral.h"
#include "game/ui/ZUI.h"
#include "platform/display/NativeStage.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/Touch.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"

namespace quorin {
namespace {

constexpr std::string_view kPromptLib = "连续点击提示";
constexpr std::string_view kStruggleLabel = "挣扎";
constexpr std::string_view kCounterLib = "effect";
constexpr std::string_view kCounterClip = "顶招";
constexpr double kCloseDelayMs = 100;

}  // namespace

Ref<ZhengTuo> ZhengTuo::getInstance() {
    return Util::managedInstance(instance);
}

void ZhengTuo::listen(bool on) {
    const auto stage = NativeStage::instance();
    if (on) {
        // Kept so that the listener is later taken from the same root it was put on, even if
        // Util::root() has another answer by then.
        root_ = Util::root();
        root_->addEventListener(TouchEvent::TOUCH, bind(&ZhengTuo::touchHandle));
        stage->addEventListener(KeyEvent::KEY_DOWN, bind(&ZhengTuo::keyHandle));
        return;
    }
    if (root_)
        std::exchange(root_, nullptr)->removeEventListener(TouchEvent::TOUCH, bind(&ZhengTuo::touchHandle));
    stage->removeEventListener(KeyEvent::KEY_DOWN, bind(&ZhengTuo::keyHandle));
}

void ZhengTuo::show(const Ref<ZGameSprite>& fighter, int clickFinNum) {
    if (isDisposed_) return;
    // Removing first leaves one listener of each kind, so that a tap is not counted twice, and
    // moves the touch listener to the current root.
    listen(false);
    listen(true);
    if (isShowing_) {
        ZSetTimeout::clearTimeout(std::exchange(disposeTimer_, 0));
        return;
    }
    clickFinNum_ = clickFinNum;
    fighter_ = fighter;
    isShowing_ = true;
    // A scene change takes the prompt away with the fighter that it frees.
    Util::addTurnStageDispose(Value(this));
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(std::string(kPromptLib) + ".zmc", "other", bind(&ZhengTuo::loadRet));
    assets->loadStart();
}

void ZhengTuo::loadRet(const Value& libObj) {
    if (isDisposed_ || ui_ || libObj.isAbsent()) return;
    ui_ = make<ZUI>(libObj);
    ui_->setTouchable(false);
    Util::root()->addChild(ui_);
    ui_->play();
}

void ZhengTuo::touchHandle(const TouchEvent& event) {
    // Only a finger going down counts; moving or lifting it adds nothing.
    if (event.getTouch(Util::root(), TouchPhase::began)) tap();
}

void ZhengTuo::keyHandle(const KeyEvent& event) {
    if (event.keyCode == ZContral::getKeyCode("a")) tap();
}

void ZhengTuo::tap() {
    if (isDisposed_ || !fighter_) return;
    ++clickNum_;
    struggle();
    // With a limit of 20, taps 1 to 20 only struggle and tap 21 breaks free.
    if (clickNum_ > clickFinNum_) breakFree();
}

void ZhengTuo::struggle() {
    const auto fighter = fighter_;
    for (int i = fighter->numChildren() - 1; i >= 0; --i) {
        const auto clip = fighter->getChildAt(i).as<ZClip>();
        if (!clip || !clip->getIsExistLabel(kStruggleLabel)) continue;
        // The first tap stops the clip on the label and later ones step on from there. Once a step
        // leaves the label, the next tap jumps to it again.
        if (clip->getCurrLabel() == kStruggleLabel) {
            clip->nextFrame();
        } else {
            clip->gotoStopLabel(std::string(kStruggleLabel));
        }
    }
}

void ZhengTuo::breakFree() {
    const auto fighter = fighter_;
    const auto layer = fighter->parent();
    if (!layer) return;

    const Value effectLib = ZAssetManager::getInstance()->getLibObj(kCounterLib);
    // The effect is optional: without its library or clip, the rest still runs.
    if (effectLib.isPresent() && Util::getMcObject(effectLib, kCounterClip).isPresent()) {
        const auto counter = make<ZClip>(effectLib, kCounterClip, ClipOptions{.set_libScale = kNaN});
        counter->completeDispose = true;
        counter->setX(fighter->x());
        // Half the body height above the fighter's current y: y 400, jumpY -50 and a scaled height
        // of 181 give 400 - 50 - 90 = 260.
        counter->setY(fighter->y() + fighter->jumpY() -
                      std::floor(fighter->waitHeight() * fighter->scaleY() / 2));
        layer->addChild(counter);
        counter->play();
    }

    if (const auto grabber = fighter->p_zgs();
        grabber && !grabber->isUnderAttack() && grabber->getIsExistLabel("弹刀")) {
        grabber->isHoleMovie = false;
        grabber->gotoPlayLabel("弹刀");
    }
    fighter->cancelPastFun();

    if (const auto person = fighter.as<BasicPerson>()) {
        if (person->zml) {
            person->zml->xp = 0;
            person->zml->yp = 0;
        }
        person->setIsUnderAttack(false);
        // The ground skill is tried first unless the fighter is flying, then the general one. If
        // neither starts, or the fighter is no BasicPerson, the label below is played instead.
        if (!person->isFly() && person->gotoSkill("地面挣脱")) return;
        if (person->gotoSkill("挣脱")) return;
    }
    fighter->isHoleMovie = false;
    fighter->gotoPlayLabel("击倒");
}

void ZhengTuo::hidden() {
    if (isDisposed_) return;
    listen(false);
    // A repeated call keeps the first timer, so it does not put off the closing.
    if (disposeTimer_ != 0) return;
    disposeTimer_ = ZSetTimeout::setTimeout(bind(&ZhengTuo::dispose), kCloseDelayMs);
}

void ZhengTuo::dispose() {
    if (isDisposed_) return;
    if (disposeTimer_ != 0 && ZSetTimeout::instance)
        ZSetTimeout::clearTimeout(std::exchange(disposeTimer_, 0));
    isDisposed_ = true;
    if (ui_) Util::disposeDisplay(std::exchange(ui_, nullptr));
    listen(false);
    Util::removeTurnStageDispose(Value(this));
    fighter_ = nullptr;
    Util::releaseInstance(instance, this);
    Object::dispose();
}

}  // namespace quorin
