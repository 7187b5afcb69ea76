#include "game/fighter/FighterFacet.h"
#include "runtime/Guard.h"

// A clip's own table of skill actions, the effects that their frames spawn, and the counter on a hit.

namespace quorin {

struct BasicPerson::SkillActions : FighterFacet {
    using FighterFacet::FighterFacet;
};

void BasicPerson::setSkillActionName(std::string) {
    notBuilt("BasicPerson::skillActionName");
}

void BasicPerson::showSkillEffectMC(const Ref<ZGameSprite>&, double, const std::string&) {
    notBuilt("BasicPerson::showSkillEffectMC");
}

bool BasicPerson::checkUnderAttack(const Value&) {
    notBuilt("BasicPerson::checkUnderAttack");
    return false;
}

bool BasicPerson::checkSkillAction(const std::string&) {
    return false;
}

bool BasicPerson::isSkillActionName(std::string_view) const {
    return false;
}

void BasicPerson::showSkillEffectPoint() {}

void BasicPerson::underAttackNoticeHandle(const Event&) {}

}  // namespace quorin
