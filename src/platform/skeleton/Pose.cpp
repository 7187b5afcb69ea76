/*
 * Turns poses into matrices and colour levels into packed tints.
 */
#include "platform/skeleton/Pose.h"

#include <algorithm>

#include "runtime/Number.h"

namespace quorin {

Matrix BonePose::matrix() const {
    return Matrix::scaling(scaleX, scaleY).rotated(toRadians(angle)).translated(x, y);
}

uint32_t SlotLook::color() const {
    // Adding 0.5 rounds to the nearest byte: 0.5 gives 128.
    const auto byte = [](double level) { return toUint(std::clamp(level, 0.0, 1.0) * 255 + 0.5); };
    return byte(red) << 16 | byte(green) << 8 | byte(blue);
}

}  // namespace quorin
