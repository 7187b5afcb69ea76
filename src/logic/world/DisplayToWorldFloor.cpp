/*
 * Finds the object that stands for a display on the world's floor and passes mission requests on
 * to it. The other methods go through `to`, which creates adapters on demand in one shared cache.
 * The world's dispose event empties that cache.
 */
#include "logic/world/DisplayToWorldFloor.h"

#include <unordered_map>

#include "game/actor/ZGameSprite.h"
#include "game/world/ZWorld.h"
#include "logic/world/WorldFloorDisplay.h"
#include "movie/clip/ZClip.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

/// Display to its adapter; absent until the first request.
std::optional<std::unordered_map<const DisplayObject*, Ref<WorldFloorDisplay>>>& cache() {
    static std::optional<std::unordered_map<const DisplayObject*, Ref<WorldFloorDisplay>>> adapters;
    return adapters;
}

}  // namespace

Ref<DisplayObject> DisplayToWorldFloor::to(const Ref<DisplayObject>& d) {
    const auto world = ZWorld::instance;
    if (!d || !world || d.as<ZGameSprite>()) return d;

    auto& adapters = cache();
    // An absent cache, unlike an empty one, means that no listener has been added yet; it is added
    // once for each new cache.
    if (!adapters) {
        adapters.emplace();
        world->addEventListener(ZWorld::EVENT_DISPOSE,
                                Function([](const Event&) { DisplayToWorldFloor::dispose(); }));
    }
    // The lookup inserts an empty slot for a new display, which the next line fills. Later
    // requests get the same adapter, with its mark and bubble.
    auto& adapter = (*adapters)[d.get()];
    if (!adapter) adapter = make<WorldFloorDisplay>(d);
    return adapter;
}

void DisplayToWorldFloor::dispose() {
    // The cache is emptied before the adapters are disposed, so a request made meanwhile cannot
    // change the map under the loop. A fault in one adapter does not stop the others.
    auto adapters = std::exchange(cache(), std::nullopt);
    if (!adapters) return;
    for (const auto& [display, adapter] : *adapters) guardQuietly([&] { adapter->dispose(); });
}

Value DisplayToWorldFloor::missionObj(const Ref<DisplayObject>& d) {
    // Without a world a clip is its own stand, as a house's people are.
    const auto floor = to(d);
    if (const auto clip = floor.as<ZClip>()) return clip->missionObj();
    if (const auto adapter = floor.as<WorldFloorDisplay>()) return adapter->missionObj();
    return {};
}

// Without a world, a display that is no clip has nowhere to keep the record, and it is dropped.
void DisplayToWorldFloor::setMissionObj(const Ref<DisplayObject>& d, const Value& record) {
    const auto floor = to(d);
    if (const auto clip = floor.as<ZClip>()) {
        clip->setMissionObj(record);
    } else if (const auto adapter = floor.as<WorldFloorDisplay>()) {
        adapter->setMissionObj(record);
    }
}

// Unlike the mission itself, the mark is looked up only on actors and adapters; a plain clip
// without a world gives null.
Ref<ZClip> DisplayToWorldFloor::followTipD(const Ref<DisplayObject>& d) {
    const auto floor = to(d);
    if (const auto actor = floor.as<ZGameSprite>()) return actor->followTipD();
    if (const auto adapter = floor.as<WorldFloorDisplay>()) return adapter->followTipD;
    return nullptr;
}

}  // namespace quorin
