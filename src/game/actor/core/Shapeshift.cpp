#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: turning into another actor, "bianshen".

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("shapeshift", &C::shapeshift)
                          .method("shapeshiftFun", &C::shapeshiftFun)
                          .method("shapeshiftLib", &C::shapeshiftLib)
                          .method("gotoPlayBianshen", &C::gotoPlayBianshen)
                          .field("shapObj", &C::shapObj)
                          .field("bianshenLabel", &C::bianshenLabel);

}  // namespace

struct ZGameSprite::Shapeshift : ActorFacet {
    using ActorFacet::ActorFacet;
};

bool ZGameSprite::shapeshift(std::string /*action*/, const Value& /*lib*/, std::string_view /*mcName*/,
                             std::string_view /*className*/, const Function& /*finRet*/,
                             const Value& /*argas*/) {
    notBuilt("ZGameSprite::shapeshift");
    return false;
}

void ZGameSprite::shapeshiftFun() {
    notBuilt("ZGameSprite::shapeshiftFun");
}

bool ZGameSprite::shapeshiftLib(std::string_view /*lib*/, const Value& /*pending*/) {
    notBuilt("ZGameSprite::shapeshiftLib");
    return false;
}

void ZGameSprite::gotoPlayBianshen(std::string /*label*/) {
    notBuilt("ZGameSprite::gotoPlayBianshen");
}

}  // namespace quorin
