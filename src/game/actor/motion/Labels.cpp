#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: playing and ending labels.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("frameComplete", &C::frameComplete)
                          .method("gotoPlayEndLabel", &C::gotoPlayEndLabel)
                          .method("playDieLabel", &C::playDieLabel)
                          .method("hiddenDie", &C::hiddenDie)
                          .method("qishen", &C::qishen)
                          .method("checkFallAction", &C::checkFallAction)
                          .method("checkHitFloorAction", &C::checkHitFloorAction)
                          .method("checkDelaySoHandle", &C::checkDelaySoHandle)
                          .property("f_label", &C::f_label, &C::setF_label)
                          .property("defaultContralRun", &C::defaultContralRun, &C::setDefaultContralRun)
                          .method("wait", &C::wait)
                          .method("gotoPlayActFin", &C::gotoPlayActFin)
                          .method("key_d", &C::key_d)
                          .staticField("minCheckLabelTime", &C::minCheckLabelTime)
                          .staticField("isAutoBackTimeScale", &C::isAutoBackTimeScale)
                          .field("isHoleMovie", &C::isHoleMovie)
                          .field("currLabelObj", &C::currLabelObj)
                          .field("defaultWait", &C::defaultWait)
                          .field("d_label", &C::d_label)
                          .field("defaultDieLabel", &C::defaultDieLabel)
                          .field("beLabel", &C::beLabel)
                          .field("isModifyF_label", &C::isModifyF_label)
                          .field("onlyPlayLabel", &C::onlyPlayLabel)
                          .field("onlyAllowLabel", &C::onlyAllowLabel)
                          .field("forcePlayComplete", &C::forcePlayComplete)
                          .field("forcePlayDieLabel", &C::forcePlayDieLabel)
                          .field("isNoHiddenDie", &C::isNoHiddenDie)
                          .field("isCheckFrameCompleteFly", &C::isCheckFrameCompleteFly)
                          .field("isSkillWD", &C::isSkillWD)
                          .field("inLogicCheckBorder", &C::inLogicCheckBorder)
                          .field("g_asn", &C::g_asn)
                          .field("gotoPlayTime", &C::gotoPlayTime)
                          .field("gotoPlayParentTime", &C::gotoPlayParentTime)
                          .field("gotoNoWaitTime", &C::gotoNoWaitTime)
                          .field("isOnHitLabelTime", &C::isOnHitLabelTime)
                          .field("moveState", &C::moveState)
                          .field("fightIniting", &C::fightIniting)
                          .field("isZuandiIng", &C::isZuandiIng)
                          .field("zuandiAIType", &C::zuandiAIType)
                          .field("jumpOutLabel", &C::jumpOutLabel);

}  // namespace

struct ZGameSprite::Labels : ActorFacet {
    using ActorFacet::ActorFacet;
};

Value ZGameSprite::gotoPlayLabel(std::string label, std::optional<bool> isPlayToEnd, bool reverse) {
    notBuilt("ZGameSprite::gotoPlayLabel");
    const Value record = ZGameClip::gotoPlayLabel(label, isPlayToEnd, reverse);
    dispatchEventWith(EVENT_GOTOPLAYLABEL, false, label);
    return record;
}

bool ZGameSprite::frameComplete(std::string /*label*/) {
    notBuilt("ZGameSprite::frameComplete");
    return false;
}

void ZGameSprite::gotoPlayEndLabel() {
    notBuilt("ZGameSprite::gotoPlayEndLabel");
}

void ZGameSprite::playDieLabel() {
    notBuilt("ZGameSprite::playDieLabel");
}

void ZGameSprite::hiddenDie() {
    notBuilt("ZGameSprite::hiddenDie");
}

void ZGameSprite::qishen() {
    notBuilt("ZGameSprite::qishen");
}

void ZGameSprite::cancelQishen() {
    notBuilt("ZGameSprite::cancelQishen");
}

void ZGameSprite::checkFallAction(bool /*forceAction*/) {
    notBuilt("ZGameSprite::checkFallAction");
}

bool ZGameSprite::checkHitFloorAction() {
    notBuilt("ZGameSprite::checkHitFloorAction");
    return false;
}

void ZGameSprite::checkDelaySoHandle() {
    notBuilt("ZGameSprite::checkDelaySoHandle");
}

void ZGameSprite::setF_label(std::string label) {
    notBuilt("ZGameSprite::setF_label");
    f_label_ = std::move(label);
}

void ZGameSprite::setDefaultContralRun(bool /*isRun*/) {
    notBuilt("ZGameSprite::setDefaultContralRun");
}

void ZGameSprite::disposeLabels() {
    notBuilt("ZGameSprite::disposeLabels");
}

}  // namespace quorin
