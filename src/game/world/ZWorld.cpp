#include "game/world/ZWorld.h"

#include "game/world/ZBackground.h"
#include "game/world/ZWorldContent.h"
#include "platform/display/Quad.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

using C = ZWorld;

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("getTopSp", &C::getTopSp)
                          .method("getTopSp2", &C::getTopSp2)
                          .method("getAllTopSp", &C::getAllTopSp)
                          .method("getLightSp", &C::getLightSp)
                          .method("getMiddleBackgroundSp", &C::getMiddleBackgroundSp)
                          .field("libObj", &C::libObj)
                          .field("mcName", &C::mcName)
                          .field("mcObj", &C::mcObj)
                          .field("zwc", &C::zwc)
                          .field("bBgSp", &C::bBgSp)
                          .field("mosterSp3", &C::mosterSp3)
                          .field("touchQuad", &C::touchQuad)
                          .field("bgSp", &C::bgSp)
                          .field("shadowSp", &C::shadowSp)
                          .field("floorSp", &C::floorSp)
                          .field("mosterSp2", &C::mosterSp2)
                          .field("mBgSp", &C::mBgSp)
                          .field("mosterSp", &C::mosterSp)
                          .field("fBgSp", &C::fBgSp)
                          .field("lfBgSp", &C::lfBgSp)
                          .field("lockPosition", &C::lockPosition)
                          .constructor<Value, std::string>({{}, ""})
                          .staticField("instance", &ZWorld::instance)
                          .staticField("forceLine", &ZWorld::forceLine)
                          .staticField("playWeather", &ZWorld::playWeather)
                          .constant("DEFAULT_HEIGHT_CM", ZWorld::DEFAULT_HEIGHT_CM)
                          .method("setMovieObject", &C::setMovieObject, {{}, ""})
                          .constant("EVENT_CLICK_FLOOR", ZWorld::EVENT_CLICK_FLOOR)
                          .constant("EVENT_CAMERA_MOVE", ZWorld::EVENT_CAMERA_MOVE)
                          .constant("EVENT_CAMERA_SCALE", ZWorld::EVENT_CAMERA_SCALE)
                          .constant("EVENT_REMOVE_AREA", ZWorld::EVENT_REMOVE_AREA)
                          .constant("EVENT_LIGHT", ZWorld::EVENT_LIGHT)
                          .constant("EVENT_IN", ZWorld::EVENT_IN)
                          .constant("EVENT_REMOVE_PERSON", ZWorld::EVENT_REMOVE_PERSON)
                          .constant("EVENT_ADD_PERSON", ZWorld::EVENT_ADD_PERSON)
                          .constant("EVENT_DISPOSE", ZWorld::EVENT_DISPOSE)
                          .constant("EVENT_FLUSH_DEPTH", ZWorld::EVENT_FLUSH_DEPTH)
                          .constant("EVENT_JUMPLINE_END", ZWorld::EVENT_JUMPLINE_END)
                          .constant("EVENT_DIE_PERSON", ZWorld::EVENT_DIE_PERSON)
                          .constant("EVENT_HIT_PROP", ZWorld::EVENT_HIT_PROP)
                          .constant("EVENT_STORY_LOCK_CAMERA_MODIFY", ZWorld::EVENT_STORY_LOCK_CAMERA_MODIFY);

}  // namespace

ZWorld::~ZWorld() = default;

void ZWorld::construct(const Value&, std::string_view, bool) {
    notBuilt("ZWorld::construct");
}

void ZWorld::setMovieObject(const Value&, std::string_view) {
    notBuilt("ZWorld::setMovieObject");
}

Ref<FloorSprite> ZWorld::getTopSp() {
    notBuilt("ZWorld::getTopSp");
    return nullptr;
}

Ref<FloorSprite> ZWorld::getTopSp2() {
    notBuilt("ZWorld::getTopSp2");
    return nullptr;
}

Ref<FloorSprite> ZWorld::getAllTopSp() {
    notBuilt("ZWorld::getAllTopSp");
    return nullptr;
}

Ref<FloorSprite> ZWorld::getLightSp() {
    notBuilt("ZWorld::getLightSp");
    return nullptr;
}

Ref<Sprite> ZWorld::getMiddleBackgroundSp() {
    notBuilt("ZWorld::getMiddleBackgroundSp");
    return nullptr;
}

}  // namespace quorin
