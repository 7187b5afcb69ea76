/*
 * Adds the engine's six blend modes to the platform's `BlendMode`, each as a pair of blend factors
 * under its name.
 */
#include "movie/ZBlendMode.h"

#include <utility>

#include "platform/gpu/BlendMode.h"

namespace quorin::ZBlendMode {

void registerAll() {
    static bool isRegistered = false;
    // `exchange` gives the old value while setting the flag, so one statement both tests and
    // marks.
    if (std::exchange(isRegistered, true)) return;

    using enum BlendFactor;
    BlendMode::add(OVERLAY, {oneMinusSourceColor, destinationColor});
    BlendMode::add(OVERLAY2, {oneMinusDestinationAlpha, destinationColor});
    BlendMode::add(INVERT_MASK, {oneMinusDestinationColor, oneMinusSourceColor});
    BlendMode::add(BELOW_COLOR, {destinationAlpha, sourceColor});
    BlendMode::add(Z_AIDA, {destinationColor, sourceColor});
    BlendMode::add(Z_LIGHT, {destinationColor, one});
}

}  // namespace quorin::ZBlendMode
