#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: binding, the effects of boxes, and skills by id.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("bindLogic", &C::bindLogic)
                          .method("bindLogicByObj", &C::bindLogicByObj)
                          .method("unBind", &C::unBind)
                          .method("playEffectDAPE", &C::playEffectDAPE)
                          .method("playEffectDUE", &C::playEffectDUE)
                          .method("playEffectLogic", &C::playEffectLogic, {{}, {}, 0, 0, 1, 0xFFFFFF})
                          .method("getIsBufferIng", &C::getIsBufferIng)
                          .method("cancelExecBufferLogic", &C::cancelExecBufferLogic)
                          .method("xuanyun", &C::xuanyun, {0})
                          .property("bufferTimeScale", &C::bufferTimeScale, &C::setBufferTimeScale)
                          .method("execSkillById", &C::execSkillById)
                          .method("execSkillFun", &C::execSkillFun)
                          .staticField("minBindHNum", &C::minBindHNum)
                          .staticField("maxBindHNum", &C::maxBindHNum)
                          .field("isBinding", &C::isBinding)
                          .field("bindType", &C::bindType)
                          .field("isBindFly", &C::isBindFly)
                          .field("bindObj", &C::bindObj)
                          .field("bindProperty", &C::bindProperty)
                          .field("bindZG", &C::bindZG)
                          .field("isBinded", &C::isBinded);

}  // namespace

struct ZGameSprite::Binding : ActorFacet {
    using ActorFacet::ActorFacet;
};

void ZGameSprite::bindLogic(const Value& /*libObj*/, std::string_view /*mcName*/,
                            const Ref<ZGameSprite>& /*binder*/, double /*time*/, int /*type*/,
                            const Value& /*property*/) {
    notBuilt("ZGameSprite::bindLogic");
}

void ZGameSprite::bindLogicByObj(const Value& /*effect*/, const Ref<ZGameSprite>& /*binder*/) {
    notBuilt("ZGameSprite::bindLogicByObj");
}

void ZGameSprite::unBind() {
    notBuilt("ZGameSprite::unBind");
}

void ZGameSprite::playEffectDAPE(const Value& /*record*/, const Ref<ZGameSprite>& /*binder*/,
                                 const Value& /*h_o*/) {
    notBuilt("ZGameSprite::playEffectDAPE");
}

void ZGameSprite::playEffectDUE(const Value& /*record*/, Point /*p*/) {
    notBuilt("ZGameSprite::playEffectDUE");
}

void ZGameSprite::playEffectLogic(const Value& /*libObj*/, std::string_view /*mcName*/, double /*keepNum*/,
                                  double /*keepTime*/, double /*speed*/, uint32_t /*color*/,
                                  const Value& /*property*/, const Ref<ZClip>& /*zm*/) {
    notBuilt("ZGameSprite::playEffectLogic");
}

bool ZGameSprite::getIsBufferIng(std::string_view /*mcName*/) const {
    notBuilt("ZGameSprite::getIsBufferIng");
    return false;
}

void ZGameSprite::cancelExecBufferLogic() {
    notBuilt("ZGameSprite::cancelExecBufferLogic");
}

void ZGameSprite::setBufferTimeScale(double /*scale*/) {
    notBuilt("ZGameSprite::setBufferTimeScale");
}

Value ZGameSprite::execSkillById(std::string_view /*ids*/, bool /*isSkillFun*/) {
    notBuilt("ZGameSprite::execSkillById");
    return {};
}

void ZGameSprite::execSkillFun(const Value& /*rows*/, std::string_view /*id*/) {
    notBuilt("ZGameSprite::execSkillFun");
}

void ZGameSprite::disposeBinding() {
    notBuilt("ZGameSprite::disposeBinding");
}

}  // namespace quorin
