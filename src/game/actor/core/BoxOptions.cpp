#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: the options `oi` of a box, and motion records.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .staticFunction("getUArr", &C::getUArr)
                          .staticFunction("getOIObj", &C::getOIObj)
                          .staticFunction("getOILevel", &C::getOILevel)
                          .staticFunction("checkOI", &C::checkOI)
                          .staticFunction("getFormatOP", &C::getFormatOP);

}  // namespace

Value ZGameSprite::getUArr(const Value& /*box*/) {
    notBuilt("ZGameSprite::getUArr");
    return {};
}

Value ZGameSprite::getOIObj(Key /*key*/, const Value& /*box*/) {
    notBuilt("ZGameSprite::getOIObj");
    return {};
}

int ZGameSprite::getOILevel(Key /*key*/, const Value& /*box*/) {
    notBuilt("ZGameSprite::getOILevel");
    return 0;
}

bool ZGameSprite::checkOI(Key /*key*/, const Value& /*box*/, int /*hitNum*/) {
    notBuilt("ZGameSprite::checkOI");
    return false;
}

Value ZGameSprite::getFormatOP(const Value& /*op*/, double /*scale*/) {
    notBuilt("ZGameSprite::getFormatOP");
    return {};
}

}  // namespace quorin
