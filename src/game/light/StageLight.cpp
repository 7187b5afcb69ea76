#include "game/light/StageLight.h"

#include "runtime/Guard.h"

namespace quorin {

void StageLight::flushLight(double) {
    notBuilt("StageLight::flushLight");
}

}  // namespace quorin
