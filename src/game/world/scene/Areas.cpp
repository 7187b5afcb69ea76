#include "game/world/ZWorld.h"

#include "movie/clip/ZClip.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

using C = ZWorld;

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("addBorderAreaObject", &C::addBorderAreaObject)
                          .method("getAreaBorderArrById", &C::getAreaBorderArrById)
                          .method("getAreaBorderObjectById", &C::getAreaBorderObjectById)
                          .method("removeArea", &C::removeArea)
                          .method("updateBorderObject", &C::updateBorderObject, {nullptr})
                          .method("setAreaState", &C::setAreaState)
                          .method("addBgAreaPoint", &C::addBgAreaPoint)
                          .method("getBgAreaByName", &C::getBgAreaByName)
                          .method("getBgAreaPoint", &C::getBgAreaPoint)
                          .method("addBackageFlatten", &C::addBackageFlatten)
                          .method("getBackageFlatten", &C::getBackageFlatten)
                          .field("areaBorders", &C::areaBorders);

}  // namespace

void ZWorld::addBorderAreaObject(const Value&) {
    notBuilt("ZWorld::addBorderAreaObject");
}

Value ZWorld::getAreaBorderArrById(const Value&) const {
    notBuilt("ZWorld::getAreaBorderArrById");
    return nullptr;
}

Value ZWorld::getAreaBorderObjectById(const Value&) const {
    notBuilt("ZWorld::getAreaBorderObjectById");
    return nullptr;
}

void ZWorld::removeArea(const Value&) {
    notBuilt("ZWorld::removeArea");
}

void ZWorld::updateBorderObject(const Value&) {
    notBuilt("ZWorld::updateBorderObject");
}

bool ZWorld::setAreaState(const Value&, int) {
    notBuilt("ZWorld::setAreaState");
    return false;
}

void ZWorld::addBgAreaPoint(const Ref<ZClip>&, const Value&, std::string_view) {
    notBuilt("ZWorld::addBgAreaPoint");
}

Value ZWorld::getBgAreaByName(std::string_view) const {
    notBuilt("ZWorld::getBgAreaByName");
    return nullptr;
}

Value ZWorld::getBgAreaPoint(std::string_view) const {
    notBuilt("ZWorld::getBgAreaPoint");
    return nullptr;
}

void ZWorld::addBackageFlatten(const Ref<ZClip>&) {
    notBuilt("ZWorld::addBackageFlatten");
}

Ref<ZClip> ZWorld::getBackageFlatten(std::string_view) const {
    notBuilt("ZWorld::getBackageFlatten");
    return nullptr;
}

}  // namespace quorin
