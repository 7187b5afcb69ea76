#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: fight data.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .property("fightData", &C::fightData, &C::setFightData)
                          .field("mo", &C::mo)
                          .field("isUser", &C::isUser)
                          .field("isNoAutoSetAI", &C::isNoAutoSetAI)
                          .field("money", &C::money)
                          .field("exp", &C::exp)
                          .field("reputation", &C::reputation);

}  // namespace

struct ZGameSprite::FightData : ActorFacet {
    using ActorFacet::ActorFacet;
};

void ZGameSprite::setFightData(const Value& /*data*/) {
    notBuilt("ZGameSprite::setFightData");
}

}  // namespace quorin
