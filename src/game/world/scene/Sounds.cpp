#include "game/world/ZWorld.h"

#include "game/actor/ZGameSprite.h"
#include "game/sound/AroundSoundPlayLogic.h"
#include "platform/audio/SoundChannel.h"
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

struct ZWorld::Sounds : WorldFacet {
    using WorldFacet::WorldFacet;

    /// Made at the first update, and kept.
    Ref<AroundSoundPlayLogic> player;
    /// The ambient entries, in the order of registration.
    Ref<AroundSoundList> aroundSoundV;
};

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
    if (!sounds_.isMade()) return;
    if (const auto player = std::exchange(sounds_->player, nullptr)) player->dispose();
}

void ZWorld::stopAroundSounds() {
    if (!sounds_.isMade()) return;
    const auto list = std::exchange(sounds_->aroundSoundV, nullptr);
    if (!list) return;
    for (const auto& entry : list->entries) {
        if (const auto channel = std::exchange(entry->channel, nullptr))
            guardQuietly([&] { channel->stop(); });
    }
}

}  // namespace quorin
