/*
 * Sends a burst of orbs from one point to a display. `show` finds the batch of the root, binds the
 * world, and then makes the orbs and hands each one to the `OrbHost` base with `addOrb`. The host
 * is reached through one shared instance, which `dispose` gives up before the base takes itself
 * down.
 */
#include "game/reward/ShowSpriteEffect.h"

#include "platform/display/Sprite.h"
#include "runtime/ClassInfo.h"
#include "tooles/util/Instances.h"

namespace quorin {
namespace {

using C = ShowSpriteEffect;

const auto kMembers = defineClass<C, Object>("game.ShowSpriteEffect")
                          .staticFunction("getInstance", [] { return ShowSpriteEffect::getInstance(); })
                          .method("show", &C::show, {{}, {}, {}, {}, {}, {}, 1, 1, 1})
                          .method("dispose", &C::dispose);

}  // namespace

Ref<ShowSpriteEffect> ShowSpriteEffect::instance;

Ref<ShowSpriteEffect> ShowSpriteEffect::getInstance() {
    return Util::managedInstance(instance);
}

ShowSpriteEffect::ShowSpriteEffect() : OrbHost(kBatchName, pool_) {}

void ShowSpriteEffect::show(const Ref<Sprite>& rootSP, Point p, uint32_t color,
                            const Ref<DisplayObject>& followD, const Function& finRet, const Value& argas,
                            int num, double scale, int randType) {
    // Without a root there is no batch to draw in, so no orb is made and `finRet` is not called
    // from here.
    if (!rootSP) return;
    const auto batch = batchIn(rootSP);
    bindWorld();
    std::vector<Value> arguments;
    // An absent `argas` leaves the list empty, so that `finRet` is called without arguments rather
    // than with an absent one.
    if (argas.isPresent()) arguments.push_back(argas);
    for (int i = 0; i < num; ++i) {
        // All orbs of a burst share the same callback and arguments: with `num` 3, `finRet` runs
        // three times, once for each arrival.
        const auto orb = make<ExpSprite>(batch, p,
                                         ExpSprite::Options{.color = color,
                                                            .scale = scale,
                                                            .followD = followD,
                                                            .finRet = finRet,
                                                            .argas = arguments,
                                                            .randType = randType});
        addOrb(orb);
    }
}

void ShowSpriteEffect::dispose() {
    if (isDisposed()) return;
    Util::releaseInstance(instance, this);
    OrbHost::dispose();
}

}  // namespace quorin
