#include "game/world/ZWorld.h"

#include "game/fighter/BasicPerson.h"
#include "movie/clip/ZClip.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

using C = ZWorld;

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("addGameSprite", &C::addGameSprite, {{}, 1, true})
                          .method("addPerson", &C::addPerson, {{}, 1, true})
                          .method("removeGameSprite", &C::removeGameSprite)
                          .method("addProp", &C::addProp)
                          .method("removeProp", &C::removeProp)
                          .method("flushDepth", &C::flushDepth, {0})
                          .method("checkWorldBorder", &C::checkWorldBorder)
                          .method("updateFloor", &C::updateFloor, {nullptr})
                          .method("getChildByGameSpriteName", &C::getChildByGameSpriteName)
                          .method("getChildByGameSpriteNameArr", &C::getChildByGameSpriteNameArr)
                          .method("getChildByGameSpritePropUser", &C::getChildByGameSpritePropUser)
                          .method("getAllChildByName", &C::getAllChildByName)
                          .method("getGroupNum", &C::getGroupNum)
                          .method("setAutoCheckAreaTime", &C::setAutoCheckAreaTime)
                          .field("worldSprites", &C::worldSprites)
                          .field("persons", &C::persons)
                          .field("propV", &C::propV)
                          .field("isJumpLine", &C::isJumpLine)
                          .field("flushDepthEnable", &C::flushDepthEnable)
                          .field("minAreaMinTime", &C::minAreaMinTime)
                          .field("maxAreaMinTime", &C::maxAreaMinTime)
                          .field("isStopAutoCheckAreaTime", &C::isStopAutoCheckAreaTime);

}  // namespace

void ZWorld::addGameSprite(const Ref<ZGameSprite>&, int, bool) {
    notBuilt("ZWorld::addGameSprite");
}

void ZWorld::addPerson(const Ref<BasicPerson>&, int, bool) {
    notBuilt("ZWorld::addPerson");
}

void ZWorld::addMoster(const Ref<ZMoster>&, int, bool) {
    notBuilt("ZWorld::addMoster");
}

void ZWorld::removeGameSprite(const Ref<ZGameSprite>&) {
    notBuilt("ZWorld::removeGameSprite");
}

void ZWorld::addProp(const Ref<ZGameSprite>&) {
    notBuilt("ZWorld::addProp");
}

void ZWorld::removeProp(const Ref<ZGameSprite>&) {
    notBuilt("ZWorld::removeProp");
}

void ZWorld::flushDepth(double) {
    notBuilt("ZWorld::flushDepth");
}

void ZWorld::checkWorldBorder() {
    notBuilt("ZWorld::checkWorldBorder");
}

void ZWorld::updateFloor(const Ref<ZClip>&) {
    notBuilt("ZWorld::updateFloor");
}

Ref<DisplayObject> ZWorld::getChildByGameSpriteName(std::string_view) const {
    notBuilt("ZWorld::getChildByGameSpriteName");
    return nullptr;
}

Value ZWorld::getChildByGameSpriteNameArr(std::string_view) const {
    notBuilt("ZWorld::getChildByGameSpriteNameArr");
    return nullptr;
}

Ref<ZGameSprite> ZWorld::getChildByGameSpritePropUser(const Ref<ZGameSprite>&) const {
    notBuilt("ZWorld::getChildByGameSpritePropUser");
    return nullptr;
}

Ref<DisplayObject> ZWorld::getAllChildByName(std::string_view) const {
    notBuilt("ZWorld::getAllChildByName");
    return nullptr;
}

int ZWorld::getGroupNum(std::string_view) const {
    notBuilt("ZWorld::getGroupNum");
    return 0;
}

void ZWorld::setAutoCheckAreaTime() {
    notBuilt("ZWorld::setAutoCheckAreaTime");
}

}  // namespace quorin
