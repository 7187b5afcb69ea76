#pragma once

#include <optional>
#include <string_view>

#include "platform/geometry/Point.h"
#include "runtime/Object.h"

namespace quorin {

class ZClip;
class ZGameSprite;

/// The feel of one landed hit: the spark, the sound, the freeze of the attacker and the shake of the target.
class HitEffectLogic : public Object {
public:
    /// Gives the spark clip, playing and not yet on display, or null. `u_who` is the target, `uo` the struck
    /// box or scene area; `hitFinFun(finCS)` is called when the target's shake ends.
    Ref<ZClip> start(const Ref<ZGameSprite>& who, const Value& ho, const Ref<ZClip>& u_who, const Value& uo,
                     const Function& hitFinFun, const Value& finCS = {}, int num = 4, int stopTime = 0,
                     std::string_view mcName = "打击效果", int gsNum = 0, double shankNum = 15,
                     std::optional<Point> p = {});
};

}  // namespace quorin
