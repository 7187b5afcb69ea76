#include "game/camera/CameraLogic.h"

#include "runtime/Guard.h"

namespace quorin {

double CameraLogic::left() const {
    notBuilt("CameraLogic::left");
    return 0;
}

double CameraLogic::right() const {
    notBuilt("CameraLogic::right");
    return 0;
}

double CameraLogic::top() const {
    notBuilt("CameraLogic::top");
    return 0;
}

double CameraLogic::bottom() const {
    notBuilt("CameraLogic::bottom");
    return 0;
}

}  // namespace quorin
