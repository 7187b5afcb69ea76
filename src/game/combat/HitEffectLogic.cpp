#include "game/combat/HitEffectLogic.h"

#include "movie/clip/ZClip.h"
#include "runtime/Guard.h"

namespace quorin {

Ref<ZClip> HitEffectLogic::start(const Ref<ZGameSprite>&, const Value&, const Ref<ZClip>&, const Value&,
                                 const Function&, const Value&, int, int, std::string_view, int, double,
                                 std::optional<Point>) {
    notBuilt("HitEffectLogic::start");
    return {};
}

}  // namespace quorin
