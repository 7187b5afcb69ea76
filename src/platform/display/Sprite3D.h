#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

/// A container whose plane can be tilted and moved in depth, and is seen in the stage's perspective.
/// It is scaled, then turned about x, y and z. Skews play no part, and children are not sorted by depth.
class Sprite3D : public Sprite {
public:
    Sprite3D() { is3D_ = true; }

    /// Away from the viewer.
    double z = 0;
    double scaleZ = 1;
    /// In radians.
    double rotationX = 0;
    double rotationY = 0;
    /// Another name for `rotation`.
    double rotationZ() const { return rotation(); }
    void setRotationZ(double angle) { setRotation(angle); }

    void render(Painter& painter) override;

private:
    Matrix3D transformationMatrix3D() const override;
};

}  // namespace quorin
