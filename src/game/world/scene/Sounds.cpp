#include "game/world/ZWorld.h"

#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

using C = ZWorld;

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("addAroundSound", &C::addAroundSound)
                          .method("modityAroundSound", &C::modityAroundSound, {1, false})
                          .method("modifyAroundSoundObj", &C::modifyAroundSoundObj)
                          .method("stopAroundSound", &C::stopAroundSound)
                          .method("addFloorSoundArea", &C::addFloorSoundArea)
                          .method("playFloorSound", &C::playFloorSound)
                          .method("playFloorSoundFun", &C::playFloorSoundFun);

}  // namespace

void ZWorld::addAroundSound(const Value&, const Ref<ZClip>&) {
    notBuilt("ZWorld::addAroundSound");
}

void ZWorld::modityAroundSound(double, bool) {
    notBuilt("ZWorld::modityAroundSound");
}

bool ZWorld::modifyAroundSoundObj(const Value&) {
    notBuilt("ZWorld::modifyAroundSoundObj");
    return false;
}

void ZWorld::stopAroundSound(const Value&) {
    notBuilt("ZWorld::stopAroundSound");
}

void ZWorld::addFloorSoundArea(const Value&) {
    notBuilt("ZWorld::addFloorSoundArea");
}

void ZWorld::playFloorSound(const Value&, const Ref<ZClip>&) {
    notBuilt("ZWorld::playFloorSound");
}

void ZWorld::playFloorSoundFun(std::string_view, const Value&, const Ref<ZGameSprite>&) {
    notBuilt("ZWorld::playFloorSoundFun");
}

void ZWorld::disposeAroundSoundPlayer() {
    notBuilt("ZWorld::disposeAroundSoundPlayer");
}

void ZWorld::stopAroundSounds() {
    notBuilt("ZWorld::stopAroundSounds");
}

}  // namespace quorin
