#include <algorithm>
#include <cmath>

#include "game/ai/ZAI.h"
#include "game/combat/BatiLogic.h"
#include "game/combat/ZMoveLogic.h"
#include "game/fighter/FighterFacet.h"
#include "game/world/ZWorld.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "tooles/Log.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/State.h"

// The fighter's gate in front of the actor's label playback: every label of a fighter comes through here.

namespace quorin {
namespace {

using C = BasicPerson;

/// Labels that a stunned fighter, or one held to a single label, may still play.
constexpr std::string_view kGetUpLabels[] = {"起身", "击倒落地", "击飞落地"};
/// Labels during which the armour gauge refills, besides the idle label.
constexpr std::string_view kArmourRestLabels[] = {"后退", "走",   "起走", "走停", "跑",
                                                  "起跑", "跑停", "跳",   "起跳", "跳下落"};
/// Air moves that start afresh, without the impulse that a frame script had queued.
constexpr std::string_view kFreshAirLabels[] = {"二段跳",     "二段后跳", "二段前跳", "空下下拳",
                                                "空下下轻拳", "空翻",     "空投"};
constexpr std::string_view kTurnLabels[] = {"转身", "蹲转", "飞转", "飞左转", "飞右转"};
/// AI styles that keep their distance, and so get no armour for getting up.
constexpr std::string_view kRangedAITypes[] = {"远", "远主近辅"};
constexpr std::string_view kWarriorJob = "战士";
/// The body weight from which a landing shakes the screen.
constexpr double kHeavyWeight = 70;
constexpr double kHeavyLandSteps = 3;
/// The pause of the ripple of a parried blow.
constexpr double kParryRippleMs = 100;

bool isAmong(std::string_view label, std::span<const std::string_view> labels) {
    return std::ranges::find(labels, label) != labels.end();
}

bool has(std::string_view text, std::string_view part) {
    return text.find(part) != text.npos;
}

const auto kMembers = defineClass<C, ZGameSprite>(C::kQualifiedName)
                          .method("gotoPlayLabel", &C::gotoPlayLabel)
                          .method("getIsExistLabel", [](C& fighter, const std::string& label) {
                              return fighter.getIsExistLabel(label);
                          });

}  // namespace

/// What the gate does once a label has passed its refusals.
struct BasicPerson::LabelRules : FighterFacet {
    using FighterFacet::FighterFacet;

    /// A refusal that the gate answers with nothing, or the label that goes on.
    std::optional<std::string> passRefusals(std::string label);
    void setLabelFlags(const std::string& label);
    void settleMotion(const Value& record);
    void restArmour(const std::string& label) const;
    void afterPlay(const std::string& label);
    void heavyLanding() const;
    void parryRipple() const;
    /// True when the hurt label has been overtaken and the gate is to stop.
    bool hurt(const std::string& label);
    void notHurt(const Value& record);
};

bool BasicPerson::getIsExistLabel(Key label) const {
    if (ZGameSprite::getIsExistLabel(label)) return true;
    if (label == "击飞") return ZGameSprite::getIsExistLabel("击倒");
    if (label == "击倒") return ZGameSprite::getIsExistLabel("击飞");
    return skillActRow_.isAbsent() && isSkillActionName(label.view());
}

Value BasicPerson::gotoPlayLabel(std::string label, std::optional<bool> isPlayToEnd, bool reverse) {
    const auto passed = labelRules_->passRefusals(std::move(label));
    if (!passed) return nullptr;
    label = *passed;
    if (label.empty()) return currLabelObj;

    labelRules_->setLabelFlags(label);

    const auto name = reversedLabel(label).value_or(label);
    const Value ownRecord = getLabelObj(name);
    Value record = ownRecord;
    if (ownRecord.isPresent()) {
        labelRules_->settleMotion(ownRecord);
        labelRules_->restArmour(label);
        if (isAmong(label, kFreshAirLabels)) powerFrameObject = nullptr;
        if (!isNaN(aiHoldTime_)) {
            if (ai) ai->delayHitCheck(aiHoldTime_);
            aiHoldTime_ = kNaN;
        }

        bool isRefused = false;
        const bool isPlayed = guard("gotoPlayLabelErr:", [&] {
            record = ZGameSprite::gotoPlayLabel(label, isPlayToEnd, reverse);
            isRefused = record.isAbsent();
        });
        if (!isPlayed) record = ownRecord;
        if (isRefused || isDispose()) return record;

        labelRules_->afterPlay(label);
        if (checkIsUnderAttack(label)) {
            if (labelRules_->hurt(label)) return record;
        } else {
            labelRules_->notHurt(record);
        }
        if (label == daiji) checkBorder();
        if (record.opt("ast").isPresent()) aiHoldTime_ = record["ast"].toNumber();
    }
    dispatchEventWith(EVENT_GOTOPLAYLABEL, false, label);
    if (!isDispose()) chooseAtIdle(label);
    return ownRecord.isPresent() ? record : Value(nullptr);
}

// Answers none for a refusal, "" for the current record, else the label that is to play.
std::optional<std::string> BasicPerson::LabelRules::passRefusals(std::string label) {
    auto& f = fighter;
    const double now = Clock::now();
    if (label == f.lastGotoLabel_ && now - f.lastGotoLabelTime_ < minCheckLabelTime) {
        Log::debug("跳转标签过于频繁，优化掉了:" + label, Log::TIP);
        return std::nullopt;
    }
    f.lastGotoLabel_ = label;
    f.lastGotoLabelTime_ = now;

    const std::string current = f.getCurrLabel();
    // Only a repeat of the playing label is kept: a dead fighter must still get to its death label.
    if (label == current && (f.currLabelObj.opt("forceBT").truthy() || f.isDie)) return std::string();
    if (f.pzm && !f.pastLabel.empty() && label != f.pastLabel) return std::nullopt;
    if (f.forcePlayComplete) return std::nullopt;
    if (f.isXuanyuning && current == "起身" && !checkIsUnderAttack(label) && !has(label, "眩晕") &&
        label != f.defaultWait) {
        return std::nullopt;
    }
    if (!f.isPastMoveLabel.empty()) {
        label = f.isPastMoveLabel;
        if (label == current) return std::nullopt;
    }
    if (label == "弹刀" && current == "起身") return std::nullopt;
    if (label == "击飞" && !f.ZGameSprite::getIsExistLabel("击飞"))
        label = "击倒";
    else if (label == "击倒" && !f.ZGameSprite::getIsExistLabel("击倒"))
        label = "击飞";

    const bool isGetUp = isAmong(label, kGetUpLabels) || checkIsUnderAttack(label);
    if (f.isXuanyuning && !f.isDie && !isGetUp && label != f.defaultWait) {
        f.setIsUnderAttack(false);
        if (!has(label, "眩晕")) {
            // Asked for anything else, it stays stunned; the marker and the stun idle come back.
            if (!has(current, "眩晕")) f.xuanyun(0);
            return std::nullopt;
        }
    }
    if (!f.onlyPlayLabel.empty() && !f.isXuanyuning && !isGetUp && label != "眩晕结束") {
        f.setIsUnderAttack(false);
        label = f.onlyPlayLabel;
        if (label == current) return std::nullopt;
    }
    if (f.skillActRow_.isAbsent() && f.isSkillActionName(label)) {
        // The row's list may begin with the very label that it is named after: that first step is no repeat.
        f.lastGotoLabel_.clear();
        f.checkSkillAction(label);
        return std::nullopt;
    }
    if (!f.actplayStart) f.dropSkillActionRow();
    if (f.mcObj().isPresent() && !f.getIsExistLabel(label)) {
        const std::string who = f.name.empty() ? "" : "名字:" + f.name + " ";
        Log::debug(who + "不存在的标签:" + label, Log::ERROR);
        return std::nullopt;
    }
    if (label == "防御中" && (f.currSkillObj().isAbsent() || f.currSkillObj().opt("isEnd").truthy())) {
        f.wait();
        return std::nullopt;
    }
    if (f.mcObj().isAbsent() && !f.zcs()) {
        f.delayGotoLabel = label;
        return std::nullopt;
    }
    if (label.starts_with("起身") && f.isDie && !f.forcePlayDieLabel) {
        f.hiddenDie();
        return std::nullopt;
    }
    if (f.isHoleMovie && f.onlyAllowLabel.empty()) return std::nullopt;
    if (current == "前冲" && (label == "前冲" || label == f.daiji || label == "走" || label == "转身"))
        return std::nullopt;
    return label;
}

void BasicPerson::LabelRules::setLabelFlags(const std::string& label) {
    auto& f = fighter;
    if (!f.isFly()) f.powerFrameObject = nullptr;
    f.isHoleMovie = !isNoHoleLabel(label);
    f.isLoop_ = isLoopLabel(label);
    if (f.delayDirection != f.gameDirection()) f.turnDirection();
    if (isAmong(label, kTurnLabels)) {
        // The turn itself comes when the label ends, or at the latest when the next one starts. The player's
        // fighter does not hold the turn, but must still face the other way after it: without the pending
        // facing, a key held against the facing would start the turn again and again.
        if (f.isContralStop()) f.isHoleMovie = true;
        f.delayDirection = -f.gameDirection();
    }
    f.delayHitPlay.clear();
    f.currType = label == "防" ? 1 : label == "蹲防" ? 2 : 0;
}

void BasicPerson::LabelRules::settleMotion(const Value& record) {
    auto& f = fighter;
    if (record.opt("noStopPower").truthy()) return;

    const bool isAloft = f.jumpY() != 0;
    if (f.isUnderAttack()) {
        if (!isAloft) {
            if (f.zml) f.zml->stopMove();
        } else {
            f.fallFun();
        }
        return;
    }
    if (f.zml) f.zml->stopMove();
    if (!isAloft || has(f.getCurrLabel(), "飞")) return;
    if (-f.jumpY() < f.minJumpY) {
        f.setJumpY(0);
    } else {
        f.checkFallAction();
        f.fallFun();
    }
}

void BasicPerson::LabelRules::restArmour(const std::string& label) const {
    auto& f = fighter;
    if (!f.btl) return;
    if (label == f.defaultWait || isAmong(label, kArmourRestLabels)) {
        f.btl->startRecover();
    } else {
        f.btl->stop();
    }
}

void BasicPerson::LabelRules::afterPlay(const std::string& label) {
    auto& f = fighter;
    const std::string& current = f.getCurrLabel();
    if (isAmong(current, kGetUpLabels) && f.fightData().isPresent() && !f.isDie && !f.forceWeak &&
        !f.isXuanyuning && f.jobName() == kWarriorJob && f.ai && !isAmong(f.ai->type, kRangedAITypes)) {
        f.useSkillLogic("起身霸体");
    }
    if (current == "弹刀") parryRipple();
    if (!f.jumpOutLabel.empty() && current == f.jumpOutLabel && f.isZuandiIng) f.zuandiStart(false);
    if (label == "击倒落地" || label == "击飞落地") heavyLanding();
}

void BasicPerson::LabelRules::parryRipple() const {
    auto& f = fighter;
    Util::playSound("破甲音效", {}, {.volume = f.volumeScale()});
    const auto scene = f.placedWorld();
    if (!scene || !f.isMainFollow() || !f.parent()) return;

    const double middle = f.y() + f.jumpY() - std::floor(f.height() / 2);
    scene->soundWave(f.parent()->localToGlobal({f.x(), middle}), kParryRippleMs);
}

void BasicPerson::LabelRules::heavyLanding() const {
    auto& f = fighter;
    const auto scene = f.placedWorld();
    if (!scene || !f.isCameraFollow || f.bodyWeight() < kHeavyWeight) return;

    if (isNaN(heavyLandShake)) heavyLandShake = scene->formatPower(kHeavyLandSteps) / scene->bgScale();
    scene->shake(kHeavyLandSteps, f.timeScale(), heavyLandShake);
}

bool BasicPerson::LabelRules::hurt(const std::string& label) {
    auto& f = fighter;
    f.setIsUnderAttack(true);
    if (f.isNoUnderAttack()) return true;

    const Value script = f.zobj.opt("underAttackFun");
    if (script.isFunction()) {
        guard("underAttackFun err:", [&] { script(label, f.uaObj); });
        if (f.isDispose() || f.getCurrLabel() != label) return true;
    }
    f.playHurtVoice(label);
    return false;
}

void BasicPerson::LabelRules::notHurt(const Value& record) {
    auto& f = fighter;
    if (f.bufferTimeScale() != 1) {
        f.setTimeScale(f.bufferTimeScale());
    } else if (!f.isCurrSkilling() && f.fightData().isPresent() && isAutoBackTimeScale) {
        f.setTimeScale(1);
    }
    f.setIsUnderAttack(false);

    const std::string& current = f.getCurrLabel();
    if (!record.opt("disSwithLabelTurn").truthy() && current != "转身" && current != "后退" && f.keyX != 0 &&
        f.keyX != f.gameDirection()) {
        f.turnDirection();
    }
}

}  // namespace quorin
