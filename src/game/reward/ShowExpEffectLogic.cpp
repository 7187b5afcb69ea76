/*
 * Turns an amount of experience, or one item row, into orbs and hands them to the inherited host
 * through addOrb. The static show drops calls that have nothing to display and passes the rest to
 * the single instance, which finds the layer and the start point. An orb's worth travels in its
 * obj, a number for experience and a row for an item, and worldDisposed relies on that difference
 * when it settles what has not arrived.
 */
#include "game/reward/ShowExpEffectLogic.h"

#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/reward/RewardPieces.h"
#include "game/role/RoleInfo.h"
#include "platform/display/Sprite.h"
#include "runtime/ClassInfo.h"
#include "tooles/util/Instances.h"

namespace quorin {
namespace {

using C = ShowExpEffectLogic;

/// Orbs grow by this share for each size of the table that their portion reaches.
constexpr double kScaleStep = 0.3;
constexpr double kItemOrbScale = 2;

const auto kMembers = defineClass<C, Object>("game.ShowExpEffectLogic")
                          .staticFunction("getInstance", [] { return ShowExpEffectLogic::getInstance(); })
                          .staticFunction("show", &C::show, {{}, {}, {}})
                          .method("dispose", &C::dispose);

}  // namespace

Ref<ShowExpEffectLogic> ShowExpEffectLogic::instance;

Ref<ShowExpEffectLogic> ShowExpEffectLogic::getInstance() {
    return Util::managedInstance(instance);
}

ShowExpEffectLogic::ShowExpEffectLogic() : OrbHost(kBatchName, pool_) {}

void ShowExpEffectLogic::show(const Ref<DisplayObject>& d, int exp, const Value& o) {
    if (!d || !d->parent()) return;
    if (exp == 0 && o.isAbsent()) return;
    getInstance()->showOrbs(d, exp, o);
}

void ShowExpEffectLogic::showOrbs(const Ref<DisplayObject>& d, int exp, const Value& o) {
    const auto actor = d.as<ZGameSprite>();
    const Ref<Sprite> container = actor ? reward::laneLayer(*actor) : d->parent();
    if (!container) return;
    // For an actor with a waitHeight of 121 and a scaleY of 1, the orbs start 60 above superY.
    const Point start =
        actor ? Point{actor->x(), actor->superY() - std::floor(actor->waitHeight() * actor->scaleY() / 2)}
              : d->position();
    const auto batch = batchIn(container);
    bindWorld();

    // A non-zero exp takes precedence: o is then ignored.
    if (exp != 0) {
        const auto pieces = reward::splitIntoPieces(exp, kScaleStep);
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            const auto orb = make<ExpSprite>(batch, start, ExpSprite::Options{.scale = it->scale});
            orb->obj = it->num;
            addOrb(orb);
        }
        return;
    }
    const uint32_t tint = toUint(o.opt("model").toNumber());
    const auto orb = make<ExpSprite>(batch, start, ExpSprite::Options{.color = tint, .scale = kItemOrbScale});
    orb->obj = o;
    addOrb(orb);
}

void ShowExpEffectLogic::worldDisposed(const Event& event) {
    if (!reward::isFightStage()) {
        int unarrived = 0;
        // Item orbs hold a row instead of a number, so they add nothing here. With player orbs of
        // 50, 10 and 1 of which the 10 has arrived, 51 is granted. The sum is taken before the
        // base handler gets the event. In a fight stage the settlement grants the experience, so
        // adding it here too would count it twice.
        for (const auto& orb : orbs())
            if (!orb->isFin && orb->isForPlayer && orb->obj.isNumber())
                unarrived += toInt(std::trunc(orb->obj.toNumber()));
        if (unarrived != 0 && RoleInfo::instance) RoleInfo::instance->addTotalExp(unarrived);
    }
    OrbHost::worldDisposed(event);
}

void ShowExpEffectLogic::dispose() {
    if (isDisposed()) return;
    Util::releaseInstance(instance, this);
    OrbHost::dispose();
}

}  // namespace quorin
