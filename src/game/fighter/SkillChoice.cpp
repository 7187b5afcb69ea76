#include "game/fighter/FighterFacet.h"
#include "runtime/Guard.h"

// Which skill row a key string starts, when it starts, and how a skill ends.

namespace quorin {

struct BasicPerson::SkillChoice : FighterFacet {
    using FighterFacet::FighterFacet;
};

bool BasicPerson::exeSo(const Value&, bool, bool) {
    notBuilt("BasicPerson::exeSo");
    return false;
}

bool BasicPerson::gotoSkill(std::string, bool) {
    notBuilt("BasicPerson::gotoSkill");
    return false;
}

bool BasicPerson::execSoFun(const Value& so, bool isCheckDelay) {
    notBuilt("BasicPerson::execSoFun");
    return ZGameSprite::execSoFun(so, isCheckDelay);
}

void BasicPerson::clearBufferAction(const Value& skillId) {
    ZGameSprite::clearBufferAction(skillId);
    notBuilt("BasicPerson::clearBufferAction");
}

bool BasicPerson::execSkillAction(std::string) {
    return false;
}

bool BasicPerson::endSkillAction(const std::string&) {
    return false;
}

bool BasicPerson::checkSo(const Value&) {
    return false;
}

bool BasicPerson::checkExecCon(const std::string&, const std::string&, const Value&, const Value&) {
    return false;
}

int BasicPerson::getActArrNum(std::string_view) const {
    return -1;
}

bool BasicPerson::checkDelay(double, const std::string&) const {
    return false;
}

bool BasicPerson::isCurrSoKey(const std::string&) const {
    return false;
}

void BasicPerson::endSkill(const Value&) {}

}  // namespace quorin
