#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: summoned fighters.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("createPerson", &C::createPerson, {{}, {}, 0.5, 0.5})
                          .method("setPropFightData", &C::setPropFightData, {{}, 0.5, 0.5})
                          .method("zhaohuanComplete", &C::zhaohuanComplete)
                          .field("create_user", &C::create_user)
                          .field("numScale", &C::numScale);

}  // namespace

struct ZGameSprite::Summons : ActorFacet {
    using ActorFacet::ActorFacet;
};

Ref<ZGameSprite> ZGameSprite::createPerson(std::string_view /*mcName*/, std::string_view /*pstr*/,
                                           double /*hitScale*/, double /*hpScale*/,
                                           std::string_view /*defAction*/, std::string_view /*libName*/,
                                           std::string_view /*effectLib*/, std::string_view /*effectName*/,
                                           std::string_view /*bossName*/) {
    notBuilt("ZGameSprite::createPerson");
    return {};
}

void ZGameSprite::setPropFightData(const Ref<ZGameSprite>& /*child*/, double /*attackScale*/,
                                   double /*hpScale*/, std::string_view /*bossName*/) {
    notBuilt("ZGameSprite::setPropFightData");
}

void ZGameSprite::zhaohuanComplete(const Ref<ZGameSprite>& /*fighter*/) {
    notBuilt("ZGameSprite::zhaohuanComplete");
}

}  // namespace quorin
