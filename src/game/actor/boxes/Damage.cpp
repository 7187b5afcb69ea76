#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: taking damage.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("underAttackModifyHPLogic", &C::underAttackModifyHPLogic, {{}, {}, 1})
                          .method("startSave", &C::startSave)
                          .staticField("isStopAttackNum", &C::isStopAttackNum);

}  // namespace

struct ZGameSprite::Damage : ActorFacet {
    using ActorFacet::ActorFacet;
};

Value ZGameSprite::underAttackModifyHPLogic(const Ref<ZGameSprite>& /*attacker*/, const Value& /*hit*/,
                                            double /*damageScale*/, int /*hitType*/) {
    notBuilt("ZGameSprite::underAttackModifyHPLogic");
    return {};
}

}  // namespace quorin
