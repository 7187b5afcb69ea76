/*
 * Runs one skill button from the events of its fighter. Two conditions close the button: a
 * cool-down, which lasts as long as cdt_ is set, and a short power gauge, kept in powerEnable_.
 * checkCD and powerModify close it, and whichever condition ends last calls ready to open it
 * again. click relies on the clip's touchable flag, which these methods switch. dispose clears
 * isBound_, which the handlers check so that a late event does nothing.
 */
#include "game/ui/SkillIcoLogic.h"

#include <cmath>

#include <fmt/format.h>

#include "game/combat/PowerLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/input/ZContral.h"
#include "game/ui/Children.h"
#include "movie/clip/ZClip.h"
#include "movie/display/ZQuadSection.h"
#include "platform/display/Quad.h"
#include "platform/gpu/filters/ColorMatrixFilter.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Display.h"
#include "tooles/util/Params.h"

namespace quorin {
namespace {

constexpr double kSweepAlpha = 0.7;
// A factor on srcAL_: a button at 1 dims to 0.5, one at 0.7 to 0.35.
constexpr double kDimmed = 0.5;
/// A skill button without a power cost stands half see-through when ready.
constexpr double kPlainAlpha = 0.7;
constexpr double kLeaveLabelMs = 50;
constexpr std::string_view kDefaultSkill = "无动作";

// A missing or empty group matches nothing, so skills without a group do not cool down together.
bool sameGroup(const Value& a, const Value& b) {
    const Value group = a.opt("cdGroup");
    return group.isPresent() && !group.str().empty() && group == b.opt("cdGroup");
}

}  // namespace

Ref<ZQuadSection> makeSweep(const Ref<DisplayObject>& picture) {
    const auto quad = picture.as<Quad>();
    if (!quad || !quad->texture()) return nullptr;
    // The size in the quad's own coordinates, because the matrix copied below brings the scale. A
    // quad 50 wide at scale 2 needs 50 here; its outer width of 100 would be doubled again.
    const Rect own = quad->getBounds(quad);
    const auto sweep = make<ZQuadSection>(own.width, own.height, 0x000000);
    sweep->setTexture(quad->texture());
    sweep->setTransformationMatrix(quad->transformationMatrix());
    sweep->setAlpha(kSweepAlpha);
    return sweep;
}

namespace {

void readyEffectEnd(const Event& event) {
    const auto effect = event.target.as<ZClip>();
    if (!effect) return;
    // Removes itself, so that one start of the effect is answered by one ending.
    effect->removeEventListener(ZClip::EVENT_FRAME_COMPLETE, Function(&readyEffectEnd));
    effect->gotoStop(1);
    effect->setVisible(false);
}

}  // namespace

void playReadyEffect(const Ref<ZClip>& effect) {
    effect->setVisible(true);
    effect->addEventListener(ZClip::EVENT_FRAME_COMPLETE, Function(&readyEffectEnd));
    effect->gotoPlay(1);
}

Ref<SkillIcoLogic> SkillIcoLogic::of(const Ref<ZClip>& zm) {
    return zm ? zm->obj.as<SkillIcoLogic>() : nullptr;
}

void SkillIcoLogic::construct(const Ref<ZClip>& zm, const Ref<BasicPerson>& bp, const Value& o) {
    // The old logic goes first: its dispose hides the clip and clears the clip's obj, which would
    // undo the set-up below if it came later.
    if (const auto old = of(zm)) old->dispose();
    zm_ = zm;
    bp_ = bp;
    o_ = o;
    isBound_ = true;
    zm->obj = Value(this);

    if (o.opt("con").isPresent()) {
        // The parsed condition is stored in the skill record, so a later binding of that record
        // finds it ready.
        if (o.opt("conObj").isAbsent()) o.set("conObj", Util::formatParams(o["con"]));
        const Value labels = o["conObj"].opt("动作");
        if (labels.isPresent()) checkAction_ = text::split(labels.str(), "|");
    }
    numTxt_ = needChild(zm, "num_txt");
    numTxt_->setVisible(false);
    const bool hasPower = o.opt("power").isPresent();
    if (hasPower) {
        // A cost of 30 becomes 0.3, to be compared with the gauge's ratio.
        plbl_ = o["power"].toNumber() / 100;
        srcAL_ = 1;
        zm->setVisible(bp->isCheckSkillIco());
    } else {
        plbl_ = 0;
        srcAL_ = kPlainAlpha;
        zm->setVisible(true);
    }
    zm->setTouchable(true);

    const Value ico = o.opt("ico");
    if (ico.isRecord() && ico.opt("mcName").isPresent()) {
        icozm_ = make<ZClip>(ico.opt("libObj"), ico["mcName"].str());
        // The icon and then the parts below are added one after another for their drawing order:
        // icon, idle clip, ready effect, and the seconds on top.
        zm->addChild(icozm_);
    }
    move_ = findChild<ZClip>(zm, "动画");
    if (move_) {
        move_->play();
        zm->addChild(move_);
    }
    skillShowEffect_ = needChild<ZClip>(zm, "技能出现");
    skillShowEffect_->gotoStop(1);
    skillShowEffect_->setVisible(false);
    zm->addChild(skillShowEffect_);
    zm->addChild(numTxt_);

    // A skill tied to certain actions shows when the fighter allows it, at full alpha, although it
    // costs no power.
    if (!checkAction_.empty() && !hasPower) {
        zm->setVisible(bp->isCheckSkillIco());
        srcAL_ = 1;
    }
    if (const auto bg = background()) bg->setAlpha(srcAL_);
    listen(true);
    // powerEnable_ starts as true, so a short gauge closes the button here, while a full one
    // changes nothing and plays no ready effect.
    if (hasPower) powerModify(bp->pl ? bp->pl->powerBL : 0);
    checkCD();
}

// Adds or removes the same set of listeners. The choice depends on o_ and checkAction_, which must
// not change between the two calls, and bp_ must still be set when they are removed.
void SkillIcoLogic::listen(bool on) {
    const auto& bp = bp_;
    if (!bp) return;
    const bool hasPower = o_.opt("power").isPresent();
    const std::pair<Key, void (SkillIcoLogic::*)(const Event&)> handlers[] = {
        {ZClip::EVENT_MC_DISPOSE, &SkillIcoLogic::fighterDisposeHandle},
        // Every skill hears the start of its cool-down, be it by its own use or by its group's.
        {ZGameSprite::EVENT_CD_MODIFY, &SkillIcoLogic::cdHandle},
    };
    for (const auto& [type, handler] : handlers) {
        if (on) {
            bp->addEventListener(type, bind(handler));
        } else {
            bp->removeEventListener(type, bind(handler));
        }
    }
    const auto optional = [&](bool wanted, Key type, void (SkillIcoLogic::*handler)(const Event&)) {
        if (!wanted) return;
        if (on) {
            bp->addEventListener(type, bind(handler));
        } else {
            bp->removeEventListener(type, bind(handler));
        }
    };
    optional(!checkAction_.empty(), ZClip::EVENT_GOTOPLAYLABEL, &SkillIcoLogic::labelHandle);
    optional(hasPower || !checkAction_.empty(), ZGameSprite::EVENT_SKILLICO_ENABLE_MODIFY,
             &SkillIcoLogic::enableHandle);
    optional(hasPower, BasicPerson::EVENT_POWER_PROGRESS, &SkillIcoLogic::powerHandle);
}

void SkillIcoLogic::labelHandle(const Event&) {
    if (!isBound_ || disposeTimer_ != 0) return;
    const std::string& label = bp_->getCurrLabel();
    // With the labels "a|b", going from a to b keeps the button. Any other label starts the wait,
    // and a return to a listed one does not call it off.
    for (const auto& listed : checkAction_)
        if (listed == label) return;
    disposeTimer_ = ZSetTimeout::setTimeout(bind(&SkillIcoLogic::dispose), kLeaveLabelMs);
}

void SkillIcoLogic::enableHandle(const Event&) {
    if (isBound_) zm_->setVisible(bp_->isCheckSkillIco());
}

void SkillIcoLogic::cdHandle(const Event& event) {
    const Value record = event.data;
    if (record.same(o_) || sameGroup(record, o_)) checkCD();
}

void SkillIcoLogic::powerHandle(const Event& event) {
    powerModify(event.data.toNumber());
}

void SkillIcoLogic::fighterDisposeHandle(const Event&) {
    dispose();
}

Ref<DisplayObject> SkillIcoLogic::background() const {
    if (const auto bg = findChild(zm_, "bg")) return bg;
    return zm_->numChildren() > 0 ? zm_->getChildAt(0) : nullptr;
}

// Prefers a child named "bg", first in the icon and then in the button, and falls back on the
// lowest child in the same order.
Ref<DisplayObject> SkillIcoLogic::sweepPicture() const {
    if (icozm_) {
        if (const auto bg = findChild(icozm_, "bg")) return bg;
    }
    if (const auto bg = findChild(zm_, "bg")) return bg;
    if (icozm_ && icozm_->numChildren() > 0) return icozm_->getChildAt(0);
    return zm_->numChildren() > 0 ? zm_->getChildAt(0) : nullptr;
}

void SkillIcoLogic::checkCD() {
    // A running sweep is not restarted, so the method may be called on any change of power or
    // cool-down.
    if (!isBound_ || cdt_) return;
    const Value cd = o_.opt("cd");
    if (!cd.isNumber() && !cd.isText()) return;
    const double length = cd.toNumber();
    const Value start = o_.opt("startTime");
    // Written as a negation so that NaN, from a text that is no number, is turned away as well.
    if (!(length > 0) || !start.isNumber()) return;
    const double elapsed = ZSetTimeout::localNow() - start.toNumber();
    if (!(length > elapsed)) return;

    if (const auto bg = background()) bg->setAlpha(srcAL_ * kDimmed);
    numTxt_->setVisible(true);
    if (move_) {
        move_->stop();
        move_->setVisible(false);
    }
    zm_->setTouchable(false);
    if (const auto picture = sweepPicture()) {
        qs_ = makeSweep(picture);
        if (qs_) {
            const auto holder = icozm_ ? icozm_ : zm_;
            holder->addChildAt(qs_, holder->getChildIndex(picture) + 1);
        }
    }
    cdEnd_ = ZSetTimeout::localNow() + length - elapsed;
    // With a cool-down of 8000 ms that began 2000 ms ago, the sweep starts at 1 - 0.25 = 0.75 and
    // runs to 0 in 6 seconds.
    const double from = 1 - elapsed / length;
    // The update callback holds a reference, which keeps the logic alive while the tween runs.
    const Ref<SkillIcoLogic> self(this);
    if (qs_) qs_->setRatio(from);
    showSeconds();
    cdt_ = Tween::number(from, 0, (length - elapsed) / 1000,
                         [self](double ratio) {
                             if (self->qs_) self->qs_->setRatio(ratio);
                             self->showSeconds();
                         },
                         {.onComplete = bind(&SkillIcoLogic::sweepEnd)});
}

void SkillIcoLogic::showSeconds() {
    const double left = std::max(0.0, cdEnd_ - ZSetTimeout::localNow());
    // 5999 ms left shows 6, and the last moments show 1, not 0.
    setChildText(zm_, "num_txt", fmt::format("{}秒", toInt(std::floor(left / 1000)) + 1));
}

void SkillIcoLogic::sweepEnd() {
    // Cleared before anything else, since powerModify and checkCD take a set cdt_ for a running
    // cool-down.
    cdt_ = nullptr;
    if (!isBound_) return;
    if (qs_) Util::disposeDisplay(std::exchange(qs_, nullptr));
    numTxt_->setVisible(false);
    // With the gauge still short the button stays closed, and powerModify opens it later.
    if (powerEnable_) ready();
}

void SkillIcoLogic::powerModify(double bl) {
    if (!isBound_) return;
    // Acts when the gauge crosses the threshold, not on every change; a gauge exactly at the cost
    // is enough.
    if (bl < plbl_) {
        if (powerEnable_) {
            powerEnable_ = false;
            zm_->setTouchable(false);
            if (const auto bg = background()) bg->setAlpha(srcAL_ * kDimmed);
            cf_ = make<ColorMatrixFilter>();
            cf_->adjustSaturation(-1);
            zm_->setFilter(cf_);
            if (move_) {
                move_->stop();
                move_->setVisible(false);
            }
        }
    } else if (!powerEnable_) {
        powerEnable_ = true;
        // Taken off the clip before it is disposed, so the clip does not hold a dead filter.
        zm_->setFilter(nullptr);
        if (cf_) std::exchange(cf_, nullptr)->dispose();
        // During a cool-down just the grey goes; sweepEnd does the rest.
        if (!cdt_) ready();
    }
    // Comes after ready, so that a cool-down which has begun without a sweep closes the button
    // again.
    checkCD();
}

void SkillIcoLogic::ready() {
    zm_->setTouchable(true);
    if (const auto bg = background()) bg->setAlpha(srcAL_);
    if (move_) {
        move_->setVisible(true);
        move_->play();
    }
    playReadyEffect(skillShowEffect_);
}

void SkillIcoLogic::click() {
    // Tells in the error log how far the tap had come.
    int step = 0;
    try {
        if (!isBound_ || !zm_->touchable()) return;
        step = 1;
        if (bp_->isXuanyuning) return;
        step = 2;
        const std::string only = "技能:" + o_["id"].str();
        // While onlyAllowLabel is set, one skill passes: the one with id 7 needs "技能:7".
        if (!bp_->onlyAllowLabel.empty() && bp_->onlyAllowLabel != only) return;
        step = 3;
        // The default skill is refused while the fighter is being hit; other skills end that state
        // and go on.
        if (o_.opt("con").str() == kDefaultSkill) {
            if (bp_->isUnderAttack()) return;
        } else if (bp_->isUnderAttack()) {
            bp_->setIsUnderAttack(false);
        }
        step = 4;
        Util::saveSDK("技能使用", Value::record({{"id", o_["id"]}}));
        step = 5;
        const bool isStarted = bp_->exeSo(o_, false, true);
        step = 6;
        if (isStarted && bp_->zc) bp_->zc->isTouchIco = true;
        step = 7;
    } catch (const std::exception& error) {
        Log::debug(fmt::format("SkillIcoLogic{}:{}", step, error.what()), Log::ERROR);
    }
}

void SkillIcoLogic::dispose() {
    // May be reached from the fighter's end, the label timer or a new binding of the clip; the
    // later calls do nothing.
    if (!isBound_) return;
    isBound_ = false;
    if (disposeTimer_ != 0 && ZSetTimeout::instance)
        ZSetTimeout::clearTimeout(std::exchange(disposeTimer_, 0));
    if (qs_) Util::disposeDisplay(std::exchange(qs_, nullptr));
    if (cf_) {
        zm_->setFilter(nullptr);
        std::exchange(cf_, nullptr)->dispose();
    }
    if (icozm_) Util::disposeDisplay(std::exchange(icozm_, nullptr));
    Tween::cancel(cdt_);
    // Needs bp_, which is cleared further down.
    listen(false);
    zm_->setVisible(false);
    zm_->setTouchable(false);
    // The clip may hold other logic by now, which must stay.
    if (zm_->obj.as<SkillIcoLogic>() == this) zm_->obj = Value();
    bp_ = nullptr;
    Object::dispose();
}

}  // namespace quorin
