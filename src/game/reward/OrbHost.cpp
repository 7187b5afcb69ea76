/*
 * Keeps live orbs and steps them from the animation clock, which it joins with the first orb and
 * leaves with the last. Each tick empties the batches in use and lets the orbs draw themselves
 * anew; an orb whose al has reached 0 is disposed of instead. The end of the world, or dispose,
 * drops all orbs and batches together.
 */
#include "game/reward/OrbHost.h"

#include <algorithm>

#include "game/world/ZWorld.h"
#include "platform/display/MeshBatch.h"
#include "platform/display/Sprite.h"

namespace quorin {

OrbHost::OrbHost(std::string_view batchName, std::vector<Ref<MeshBatch>>& pool)
    : batchName_(batchName), pool_(pool) {}

Ref<MeshBatch> OrbHost::batchIn(const Ref<Sprite>& container) {
    if (const auto named = container->childAs<MeshBatch>(batchName_)) return named;

    Ref<MeshBatch> batch;
    for (const auto& pooled : pool_) {
        // A batch without a parent is in no layer and is free for reuse.
        if (!pooled->parent()) {
            batch = pooled;
            break;
        }
    }
    if (!batch) {
        batch = make<MeshBatch>();
        batch->name = batchName_;
        batch->setBlendMode(BlendMode::SCREEN);
        batch->setTouchable(false);
        pool_.push_back(batch);
    }
    container->addChild(batch);
    return batch;
}

void OrbHost::bindWorld() {
    // Returning for a known world keeps the listener from being added for every orb.
    if (ZWorld::instance == world_) return;
    world_ = ZWorld::instance;
    if (world_) world_->addEventListener(ZWorld::EVENT_DISPOSE, bind(&OrbHost::worldDisposed));
}

void OrbHost::addOrb(const Ref<ExpSprite>& orb) {
    orbs_.push_back(orb);
    AnimationClock::add(this);
}

void OrbHost::advanceTime(double) {
    for (const auto& batch : pool_)
        if (batch->parent()) batch->clear();

    // By place, from the last: an arrival may add orbs at the end, or end the world and with it the list.
    for (size_t i = orbs_.size(); i-- > 0;) {
        // The list may have shrunk since the index was taken.
        if (i >= orbs_.size()) continue;
        // Holds the orb through its own flush, which may empty the list.
        const Ref<ExpSprite> orb = orbs_[i];
        if (orb->al > 0) {
            orb->flush();
            continue;
        }
        std::erase(orbs_, orb);
        orb->dispose();
        if (!orbs_.empty()) continue;
        for (const auto& batch : pool_) batch->removeFromParent();
        AnimationClock::remove(this);
    }
}

void OrbHost::worldDisposed(const Event&) {
    forgetWorld();
}

void OrbHost::forgetWorld() {
    if (world_) world_->removeEventListener(ZWorld::EVENT_DISPOSE, bind(&OrbHost::worldDisposed));
    world_ = nullptr;
    AnimationClock::remove(this);
    // The list is emptied before the orbs are disposed of, so code run by that finds no half-ended
    // orbs in it.
    for (const auto& orb : std::exchange(orbs_, {})) orb->dispose();
    for (const auto& batch : std::exchange(pool_, {})) batch->dispose();
}

void OrbHost::dispose() {
    if (isDisposed()) return;
    forgetWorld();
    Object::dispose();
}

}  // namespace quorin
