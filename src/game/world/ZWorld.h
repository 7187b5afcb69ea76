#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

/// The one live scene.
class ZWorld : public Sprite {
public:
    /// How many centimetres of the world a screen's height shows.
    static constexpr double DEFAULT_HEIGHT_CM = 600;

    static inline Ref<ZWorld> instance;

    /// The layer of the front lane's actors.
    Ref<Sprite> mosterSp;
};

}  // namespace quorin
