#include <algorithm>

#include "game/fighter/FighterFacet.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// A fighter's making, its fight data, hiding and showing, its small health bar and burrowing.

namespace quorin {
namespace {

using C = BasicPerson;

Ref<BasicPerson> makeFighter(const Value& libObj, std::string_view mcName, const Value& initObj) {
    return make<BasicPerson>(libObj, mcName, 1, false, false, initObj);
}

const auto kMembers = defineClass<C, ZGameSprite>(C::kQualifiedName).factory(makeFighter);

}  // namespace

struct BasicPerson::Making : FighterFacet {
    using FighterFacet::FighterFacet;
};

bool BasicPerson::isNoHoleLabel(std::string_view label) {
    return std::ranges::find(NO_HOLE_LABELS, label) != NO_HOLE_LABELS.end();
}

bool BasicPerson::isLoopLabel(std::string_view label) {
    return std::ranges::find(LOOP_LABELS, label) != LOOP_LABELS.end();
}

void BasicPerson::construct(const Value& libObj, std::string_view mcName, double scale, bool delayInit,
                            bool isInSkeleton, const Value& initObj) {
    ZGameSprite::construct(libObj, mcName, scale, delayInit, isInSkeleton, kNaN, initObj);
    notBuilt("BasicPerson::construct");
}

void BasicPerson::setFightDataId(std::string) {
    notBuilt("BasicPerson::fightDataId");
}

void BasicPerson::setSkillId(std::string) {
    notBuilt("BasicPerson::skillId");
}

void BasicPerson::setDebugInfo(const MaybeText&, const MaybeText&) {
    notBuilt("BasicPerson::setDebugInfo");
}

Value BasicPerson::getJobSkillActions(std::string_view) {
    notBuilt("BasicPerson::getJobSkillActions");
    return {};
}

void BasicPerson::fightInit() {
    notBuilt("BasicPerson::fightInit");
}

void BasicPerson::zuandiStart(bool, std::string, std::string, std::string, int) {
    notBuilt("BasicPerson::zuandiStart");
}

void BasicPerson::setVisible(bool visible) {
    notBuilt("BasicPerson::visible");
    ZGameSprite::setVisible(visible);
}

void BasicPerson::setFightData(const Value& data) {
    ZGameSprite::setFightData(data);
    notBuilt("BasicPerson::fightData");
}

void BasicPerson::turnFrontLabel(std::string prefix) {
    ZGameSprite::turnFrontLabel(std::move(prefix));
    notBuilt("BasicPerson::turnFrontLabel");
}

void BasicPerson::loadMosterID(const Value&) {
    notBuilt("BasicPerson::loadMosterID");
}

void BasicPerson::init() {
    ZGameSprite::init();
    notBuilt("BasicPerson::init");
}

void BasicPerson::fixKnockDownLabel() {
    notBuilt("BasicPerson::fixKnockDownLabel");
}

void BasicPerson::modifyHpHandle(const Event&) {
    notBuilt("BasicPerson::modifyHpHandle");
}

void BasicPerson::disposeMaking() {}

void BasicPerson::dispose() {
    disposeHitAnswers();
    disposeMaking();
    ZGameSprite::dispose();
}

}  // namespace quorin
