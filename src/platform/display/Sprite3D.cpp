#include "platform/display/Sprite3D.h"

#include "platform/display/Stage.h"
#include "platform/gpu/Painter.h"
#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

const auto kClass = defineClass<Sprite3D, Sprite>("display.Sprite3D")
                        .constructor<>()
                        .field("z", &Sprite3D::z)
                        .field("scaleZ", &Sprite3D::scaleZ)
                        .field("rotationX", &Sprite3D::rotationX)
                        .field("rotationY", &Sprite3D::rotationY)
                        .property("rotationZ", &Sprite3D::rotationZ, &Sprite3D::setRotationZ);

}  // namespace

Matrix3D Sprite3D::transformationMatrix3D() const {
    return Matrix3D::translation(-pivot_.x, -pivot_.y, 0)
        .then(Matrix3D::scaling(parts().scaleX, parts().scaleY, scaleZ))
        .then(Matrix3D::rotationX(rotationX))
        .then(Matrix3D::rotationY(rotationY))
        .then(Matrix3D::rotationZ(parts().rotation))
        .then(Matrix3D::translation(x_, y_, z));
}

void Sprite3D::render(Painter& painter) {
    // The painter has applied the flat transformation already.
    const Matrix3D rest = transformationMatrix3D().then(Matrix3D::from(matrix_.inverted()));
    const Painter::Space space(painter, rest, Stage::cameraFor(*this));
    Sprite::render(painter);
}

}  // namespace quorin
