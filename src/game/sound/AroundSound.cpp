/*
 * Takes the starting coordinates from the record once, at construction.
 */
#include "game/sound/AroundSound.h"

namespace quorin {

AroundSound::AroundSound(const Value& point, Ref<ZClip> clip)
    : o(point), zmc(std::move(clip)), x(point["x"].toNumber()), y(point["y"].toNumber()) {}

}  // namespace quorin
