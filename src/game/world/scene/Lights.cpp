#include "game/world/ZWorld.h"

#include "game/light/StageLight.h"

#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

using C = ZWorld;

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("lightAlphaTo", &C::lightAlphaTo, {{}, 1000})
                          .method("currFlushLight", &C::currFlushLight)
                          .method("addLight", &C::addLight, {{}, {}, nullptr, true})
                          .method("removeLight", &C::removeLight)
                          .method("removeLightByName", &C::removeLightByName)
                          .method("getLightByName", &C::getLightByName)
                          .method("getLightDisplayObjectContainer", &C::getLightDisplayObjectContainer)
                          .field("slight", &C::slight)
                          .field("lightV", &C::lightV)
                          .property("lightType", &C::lightType, &C::setLightType);

}  // namespace

void ZWorld::setLightType(int) {
    notBuilt("ZWorld::setLightType");
}

void ZWorld::lightAlphaTo(double, double) {
    notBuilt("ZWorld::lightAlphaTo");
}

void ZWorld::currFlushLight() {
    notBuilt("ZWorld::currFlushLight");
}

Value ZWorld::addLight(const Ref<DisplayObject>&, const Ref<Sprite>&, const Ref<DisplayObject>&, bool) {
    notBuilt("ZWorld::addLight");
    return nullptr;
}

void ZWorld::removeLight(const Ref<DisplayObject>&) {
    notBuilt("ZWorld::removeLight");
}

void ZWorld::removeLightByName(std::string_view) {
    notBuilt("ZWorld::removeLightByName");
}

Ref<DisplayObject> ZWorld::getLightByName(std::string_view) const {
    notBuilt("ZWorld::getLightByName");
    return nullptr;
}

Ref<Sprite> ZWorld::getLightDisplayObjectContainer() const {
    notBuilt("ZWorld::getLightDisplayObjectContainer");
    return nullptr;
}

void ZWorld::displayNameHandle(const Ref<DisplayObject>&) {
    notBuilt("ZWorld::displayNameHandle");
}

void ZWorld::disposeLights() {
    const std::vector<Value> records = std::exchange(lightV, {});
    for (const Value& record : records) {
        if (const auto light = record.opt("d").as<DisplayObject>()) guardQuietly([&] { light->dispose(); });
    }
    if (const auto light = std::exchange(slight, nullptr)) light->dispose();
}

}  // namespace quorin
