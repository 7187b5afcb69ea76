#include "logic/world/DisplayToWorldFloor.h"

#include <unordered_map>

#include "game/actor/ZGameSprite.h"
#include "game/world/ZWorld.h"
#include "logic/world/WorldFloorDisplay.h"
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
    if (!adapters) {
        adapters.emplace();
        world->addEventListener(ZWorld::EVENT_DISPOSE,
                                Function([](const Event&) { DisplayToWorldFloor::dispose(); }));
    }
    auto& adapter = (*adapters)[d.get()];
    if (!adapter) adapter = make<WorldFloorDisplay>(d);
    return adapter;
}

void DisplayToWorldFloor::dispose() {
    auto adapters = std::exchange(cache(), std::nullopt);
    if (!adapters) return;
    for (const auto& [display, adapter] : *adapters) guardQuietly([&] { adapter->dispose(); });
}

}  // namespace quorin
