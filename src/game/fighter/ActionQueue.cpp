/*
 * Plays a fighter's queued action one step per call: an act string is cut into steps in `actArr`,
 * and `gotoPlayActFin` takes the front one, applies its options to the fighter and then starts a
 * label, an action row, an effect or a landing change. The refusals for a hit or for being in the
 * air come before the step is removed, so a refused step stays in the list. A label that starts
 * also pulls in one landing or effect step behind it. An empty queue hands over to `wait`.
 */
#include <algorithm>
#include <set>

#include "game/fighter/FighterFacet.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Params.h"

// A skill's or an AI move's list of labels, played one after another: "前冲;重拳:速率:1.5,残像;前重". A
// step is a label, and after its first ":" a parameter string with "," between its items.

namespace quorin {
namespace {

using C = BasicPerson;

constexpr std::string_view kLandingStep = "修改落地";
constexpr std::string_view kEffectStep = "特效";
constexpr std::string_view kBladeLight = "刀光";

/// A step split at its first ":" after the first character.
std::pair<std::string, std::string> splitStep(std::string_view step) {
    // The search starts at index 1, so a leading colon belongs to the name. Later colons stay in
    // the options: "重拳:速率:1.5" gives "重拳" and "速率:1.5".
    const size_t colon = step.size() > 1 ? step.find(':', 1) : step.npos;
    if (colon == step.npos) return {std::string(step), {}};
    return {std::string(step.substr(0, colon)), std::string(step.substr(colon + 1))};
}

const auto kMembers = defineClass<C, ZGameSprite>(C::kQualifiedName)
                          .method("gotoPlayAct", &C::gotoPlayAct)
                          .method("startAct", &C::startAct)
                          .method("gotoPlayActFin", &C::gotoPlayActFin)
                          .method("checkEndLabel", &C::checkEndLabel);

}  // namespace

// It adds no fields: the queue, the saved time scale and the trail settings it works on all live
// in the fighter.
struct BasicPerson::ActionQueue : FighterFacet {
    using FighterFacet::FighterFacet;

    /// True when the step must wait for the fighter to land.
    bool isHeldInAir() const;
    /// Applies a step's options; true when they ask for an afterimage trail.
    bool applyOptions(const Value& options);
    void bladeLight(const Value& options);
    void changeLanding(const std::string& label) const;
    /// Carries out a landing or effect step that follows the step that just started.
    void lookAhead() const;
};

void BasicPerson::gotoPlayAct(std::string act) {
    // A rate left by the list before is undone first, else it would go on into the new list. NaN
    // lets the next rate option save the scale afresh.
    if (!isNaN(srcActTimeScale_)) {
        setTimeScale(srcActTimeScale_);
        srcActTimeScale_ = kNaN;
    }
    actArr.clear();
    // Empty pieces are dropped: "前冲;;前重;" queues two steps, and an empty string queues none.
    for (auto& step : text::split(act, ";"))
        if (!step.empty()) actArr.push_back(std::move(step));
    gotoPlayActFin();
}

void BasicPerson::startAct() {
    gotoPlayActFin();
}

void BasicPerson::gotoPlayActFin() {
    if (isUnderAttack() || isDispose()) return;
    if (!actArr.empty() && !actplayStart) {
        actplayStart = true;
        actPassTime = 0;
    }
    if (isFly() && isModifyF_label) {
        fallFun();
        trace("禁止空中切换动作");
        return;
    }
    if (actionQueue_->isHeldInAir()) {
        fallFun();
        Log::debug("禁止空中切换动作", Log::TIP);
        return;
    }
    if (actArr.empty()) {
        isHoleMovie = false;
        wait();
        return;
    }

    // Copied and removed before anything plays, so a call that re-enters the queue finds the
    // following step at the front.
    const std::string step = actArr.front();
    actArr.erase(actArr.begin());
    const auto [name, optionText] = splitStep(step);
    ghostInit();
    const Value options = optionText.empty() ? Value::record() : Util::formatParams(optionText, ",");
    // Options take effect before the name is looked at, so an effect step's options are applied as
    // well.
    const bool wantsTrail = actionQueue_->applyOptions(options);

    if (name == kLandingStep) {
        actionQueue_->changeLanding(optionText);
        return;
    }
    if (name == kEffectStep) {
        playEffectByStr(step);
        return;
    }
    // A row that is refused, since a row plays already, goes on as a label: a row is named like the label
    // it stands for, and its own list often plays that very label.
    if (isSkillActionName(name) && checkSkillAction(name)) return;

    isHoleMovie = false;
    // A missing label is skipped by calling on. Each such call has removed one step, so the chain
    // ends at the latest with the empty queue.
    if (!getIsExistLabel(name)) {
        Log::debug("没有找到标签:" + name, Log::ERROR);
        gotoPlayActFin();
        return;
    }
    Log::debug("播放技能动作:" + name, Log::TIP);
    // A trail that runs goes on through the change of label.
    isStopGhost = false;
    gotoPlayLabel(name);
    isStopGhost = true;
    if (isDispose()) return;
    if (wantsTrail || currSkillObj().opt("ghost").isPresent()) ghostStart(ghostObj);
    actionQueue_->lookAhead();
    if (!actArr.empty()) eLabel.clear();
}

bool BasicPerson::ActionQueue::isHeldInAir() const {
    auto& f = fighter;
    if (!f.isFly() || !f.currLabelObj.opt("noLoop").truthy() || f.f_label().empty() || f.actArr.empty())
        return false;
    const std::string& first = f.actArr[0];
    // The colon in "特效:" matters: "重拳:特效残像" only asks for a trail and does not lift the hold,
    // while an effect step does.
    if (text::contains(first, kLandingStep) || text::contains(first, "特效:")) return false;
    if (f.actArr.size() > 1 && f.actArr[1].starts_with(kLandingStep)) return false;
    // A running air skill may change labels in the air.
    return f.currSkillObj().isAbsent() || f.currSkillObj().opt("floatType").isAbsent();
}

bool BasicPerson::ActionQueue::applyOptions(const Value& options) {
    auto& f = fighter;
    if (!options.isRecord()) return false;

    bool wantsTrail = false;
    if (options.has("无敌")) {
        if (options["无敌"].equalsText("false")) {
            f.setIsNoUnderAttack(false);
            f.isSkillWD = false;
        } else {
            f.setIsNoUnderAttack(true);
            // Drops the reaction label waiting in `delayHitPlay`, which `play` would otherwise
            // force once the fighter runs again.
            f.delayHitPlay.clear();
            f.setIsUnderAttack(false);
            f.isSkillWD = true;
        }
    }
    // The absolute rate comes before the factor. From a scale of 1.2, "速率:1.5,加速率:2" gives 1.5 and
    // then 3, while the saved scale stays 1.2 because only the first change stores it.
    for (const Key key : {Key("速率"), Key("加速率")}) {
        const double rate = options.opt(key).toNumber();
        if (isNaN(rate)) continue;
        if (isNaN(f.srcActTimeScale_)) f.srcActTimeScale_ = f.timeScale();
        f.setTimeScale(key == "速率" ? rate : f.timeScale() * rate);
    }
    if (options.has("残像")) {
        f.effectGhost = false;
        wantsTrail = true;
    }
    if (options.has("特效残像")) {
        f.effectGhost = true;
        wantsTrail = true;
    }
    // These four only change how a trail looks; none of them asks for one.
    if (options.opt("残像透明度").isPresent()) f.ghostAl = options["残像透明度"].toNumber();
    if (options.opt("残像颜色").isPresent()) f.ghostColor = Util::formatColor(options["残像颜色"]);
    if (options.opt("残像叠加").isPresent()) f.ghostBlend = options["残像叠加"].str();
    if (options.opt("残像采集间隔").isPresent()) f.ghostInterval = options["残像采集间隔"].toInt();
    // Any value here asks for a trail, but only the two known kinds write `cxt`.
    if (options.has("残像类型")) {
        wantsTrail = true;
        const Value kind = options["残像类型"];
        const char* spread = kind.equalsText("扩散") ? "ks" : kind.equalsText("收缩") ? "ss" : nullptr;
        if (spread) {
            if (!f.ghostObj.isRecord()) f.ghostObj = Value::record();
            f.ghostObj.set("cxt", spread);
        }
    }
    if (options.opt(kBladeLight).isPresent()) bladeLight(options);
    return wantsTrail;
}

void BasicPerson::ActionQueue::bladeLight(const Value& options) {
    auto& f = fighter;
    const Value replaced = f.setGlobalEffect(kBladeLight, options[kBladeLight].str());
    if (f.isCurrSkilling()) f.hiddenGlobalEffect(kBladeLight, false);
    // What it replaced comes back when the skill ends.
    if (!f.srcGlobalEffect.isRecord()) f.srcGlobalEffect = Value::record();
    // Only the first replacement is kept. If A gives way to B and B to C, the record still holds
    // A.
    if (!f.srcGlobalEffect.has(kBladeLight)) f.srcGlobalEffect.set(kBladeLight, replaced.opt("str"));

    const Value colour = f.getGlobalEffectProperty(kBladeLight);
    if (!colour.truthy()) {
        if (!options.has("color")) f.hiddenImg("_guang");
    } else if (f.srcColorObj.isAbsent()) {
        // An empty record marks that there was no earlier colour, so a later blade light does not
        // save its predecessor's colour in its place.
        f.srcColorObj = replaced.opt("color").isPresent() ? replaced["color"] : Value::record();
    }
}

void BasicPerson::ActionQueue::changeLanding(const std::string& label) const {
    fighter.setF_label(label);
    // With this flag set, `gotoPlayActFin` makes the fighter fall instead of taking another step
    // while it is in the air.
    fighter.isModifyF_label = true;
    Log::debug("修改落地标签:" + label, Log::TIP);
}

// Takes at most one step, and only one with text after its colon; anything else stays at the front
// for the next `gotoPlayActFin`.
void BasicPerson::ActionQueue::lookAhead() const {
    auto& f = fighter;
    if (f.actArr.empty()) return;
    const std::string next = f.actArr.front();
    const auto [name, optionText] = splitStep(next);
    if (name == kLandingStep && !optionText.empty()) {
        f.actArr.erase(f.actArr.begin());
        changeLanding(optionText);
    } else if (name == kEffectStep && !optionText.empty()) {
        f.actArr.erase(f.actArr.begin());
        f.playEffectByStr(next);
    }
}

bool BasicPerson::checkEndLabel(const std::string& checkStr, const Value& labelObj) const {
    std::set<std::string, std::less<>> seen;
    Value record = labelObj;
    while (record.isRecord()) {
        if (record.opt("fi_label").equalsText(checkStr)) return true;
        const std::string next = record.opt("e_label").str();
        if (next.empty()) return false;
        if (next == checkStr) return true;
        // End labels may form a ring. With B leading to C and C back to B, the second B is refused
        // here and the walk ends with false.
        if (!seen.insert(next).second) return false;
        record = getLabelObj(next);
    }
    return false;
}

}  // namespace quorin
