#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: skills.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("addSkillAction", &C::addSkillAction)
                          .method("addSkill", &C::addSkill, {{}, {}, true})
                          .method("addBuffer", &C::addBuffer, {{}, {}, true})
                          .method("updateSkill", &C::updateSkill)
                          .method("checkConFun", &C::checkConFun)
                          .property("currSkillObj", &C::currSkillObj, &C::setCurrSkillObj)
                          .method("getCurrSkillObj", &C::getCurrSkillObj)
                          .method("isCurrSkilling", &C::isCurrSkilling)
                          .method("updateStartTime", &C::updateStartTime)
                          .method("isCDFinGroup", &C::isCDFinGroup)
                          .method("cdGroupStart", &C::cdGroupStart)
                          .property("isCheckSkillIco", &C::isCheckSkillIco, &C::setIsCheckSkillIco)
                          .method("checkShowSkillIco", &C::checkShowSkillIco)
                          .method("getSkillObjById", &C::getSkillObjById)
                          .method("useSkillLogic", &C::useSkillLogic)
                          .method("useItemLogic", &C::useItemLogic)
                          .method("getJuli", &C::getJuli)
                          .field("skillActionObj", &C::skillActionObj)
                          .field("actionSkillActionCatch", &C::actionSkillActionCatch)
                          .field("flySkillCheckArr", &C::flySkillCheckArr)
                          .field("skillObj", &C::skillObj)
                          .field("gotoSkillObj", &C::gotoSkillObj)
                          .field("delaySo", &C::delaySo)
                          .field("isExecsoType", &C::isExecsoType)
                          .field("cdCatch", &C::cdCatch)
                          .field("cdScale", &C::cdScale)
                          .field("firstActLabel", &C::firstActLabel)
                          .field("dam_type", &C::dam_type)
                          .property("pl", [](C& actor) { return actor.pl; });

}  // namespace

struct ZGameSprite::Skills : ActorFacet {
    using ActorFacet::ActorFacet;
};

void ZGameSprite::addSkillAction(const Value& /*skill*/) {
    notBuilt("ZGameSprite::addSkillAction");
}

bool ZGameSprite::addSkill(const Value& /*skill*/, const Ref<ZGameSprite>& /*target*/, bool /*isAddBuffer*/) {
    notBuilt("ZGameSprite::addSkill");
    return false;
}

bool ZGameSprite::addBuffer(const Value& /*skill*/, const Ref<ZGameSprite>& /*target*/,
                            bool /*isAddBuffer*/) {
    notBuilt("ZGameSprite::addBuffer");
    return false;
}

void ZGameSprite::updateSkill(const Value& /*skills*/) {
    notBuilt("ZGameSprite::updateSkill");
}

void ZGameSprite::dispatchSkill(const Value& /*skill*/) {
    notBuilt("ZGameSprite::dispatchSkill");
}

bool ZGameSprite::checkConFun(Key /*key*/, const Value& /*conObj*/) {
    notBuilt("ZGameSprite::checkConFun");
    return false;
}

void ZGameSprite::setCurrSkillObj(const Value& skill) {
    notBuilt("ZGameSprite::setCurrSkillObj");
    cso_ = skill;
}

Value ZGameSprite::getCurrSkillObj() const {
    notBuilt("ZGameSprite::getCurrSkillObj");
    return {};
}

bool ZGameSprite::isCurrSkilling() const {
    notBuilt("ZGameSprite::isCurrSkilling");
    return false;
}

void ZGameSprite::updateStartTime(const Value& /*skill*/) {
    notBuilt("ZGameSprite::updateStartTime");
}

bool ZGameSprite::isCDFinGroup(std::string_view /*cdGroup*/) const {
    notBuilt("ZGameSprite::isCDFinGroup");
    return true;
}

void ZGameSprite::cdGroupStart(std::string_view /*cdGroup*/) {
    notBuilt("ZGameSprite::cdGroupStart");
}

void ZGameSprite::setIsCheckSkillIco(bool isCheck) {
    notBuilt("ZGameSprite::setIsCheckSkillIco");
    isCheckSkillIco_ = isCheck;
}

void ZGameSprite::checkShowSkillIco() {
    notBuilt("ZGameSprite::checkShowSkillIco");
}

Value ZGameSprite::getSkillObjById(const Value& /*id*/) const {
    notBuilt("ZGameSprite::getSkillObjById");
    return {};
}

void ZGameSprite::useSkillLogic(std::string_view /*skillIds*/) {
    notBuilt("ZGameSprite::useSkillLogic");
}

void ZGameSprite::useItemLogic(std::string_view /*itemId*/) {
    notBuilt("ZGameSprite::useItemLogic");
}

double ZGameSprite::getJuli(const Ref<ZGameSprite>& /*other*/) const {
    notBuilt("ZGameSprite::getJuli");
    return 0;
}

bool ZGameSprite::checkCon(const Value& /*record*/, const Ref<ZGameSprite>& /*target*/) {
    notBuilt("ZGameSprite::checkCon");
    return false;
}

void ZGameSprite::disposeSkills() {
    notBuilt("ZGameSprite::disposeSkills");
}

}  // namespace quorin
