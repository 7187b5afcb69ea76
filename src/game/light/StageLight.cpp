#include "game/light/StageLight.h"

#include "platform/display/Sprite.h"
#include "platform/gpu/Texture.h"
#include "runtime/Guard.h"

namespace quorin {

void StageLight::construct(const Ref<ZWorld>&) {
    notBuilt("StageLight::construct");
}

void StageLight::dispose() {
    notBuilt("StageLight::dispose");
    Object::dispose();
}

void StageLight::setStageStype(int) {
    notBuilt("StageLight::setStageStype");
}

void StageLight::flushLight(double) {
    notBuilt("StageLight::flushLight");
}

void StageLight::lightAlphaTo(double, double) {
    notBuilt("StageLight::lightAlphaTo");
}

void StageLight::init() {
    notBuilt("StageLight::init");
}

Ref<Sprite> StageLight::getLightDisplayObjectContainer() const {
    notBuilt("StageLight::getLightDisplayObjectContainer");
    return nullptr;
}

Value StageLight::getLightObjByName(std::string_view) {
    notBuilt("StageLight::getLightObjByName");
    return nullptr;
}

Ref<Texture> StageLight::getMaskLightT(const Value&, const Value&) {
    notBuilt("StageLight::getMaskLightT");
    return nullptr;
}

}  // namespace quorin
