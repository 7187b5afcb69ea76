#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: boxes, "areas".

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("areaHandle", &C::areaHandle)
                          .method("getFormatAreaObj", &C::getFormatAreaObj)
                          .property("uarea", &C::uarea)
                          .method("pushuarea", &C::pushuarea)
                          .method("removeuarea", &C::removeuarea)
                          .method("clearuarea", &C::clearuarea)
                          .method("getAreaWidth", &C::getAreaWidth)
                          .method("getAreaHeight", &C::getAreaHeight)
                          .method("getUAreaObj", &C::getUAreaObj)
                          .method("getUnderattackAreaObj", &C::getUnderattackAreaObj, {true})
                          .property("waitArea", &C::waitArea)
                          .property("waitWidth", &C::waitWidth)
                          .property("waitHeight", &C::waitHeight)
                          .method("flushDebugArea", &C::flushDebugArea)
                          .method("checkBorder", &C::checkBorder, {-1, {}, 0.5})
                          .method("currFallAll", &C::currFallAll)
                          .field("u_area", &C::u_area)
                          .field("u_area2", &C::u_area2)
                          .field("floorArr", &C::floorArr)
                          .field("parentBorderObj", &C::parentBorderObj)
                          .field("extendsArea", &C::extendsArea)
                          .field("isAreaHandle", &C::isAreaHandle);

}  // namespace

struct ZGameSprite::Boxes : ActorFacet {
    using ActorFacet::ActorFacet;
};

void ZGameSprite::areaHandle(const Value& /*arr*/) {
    notBuilt("ZGameSprite::areaHandle");
}

Value ZGameSprite::getFormatAreaObj(const Value& box) {
    notBuilt("ZGameSprite::getFormatAreaObj");
    const Rect r = transformationMatrix().transformRect(
        {box["x"].toNumber(), box["y"].toNumber(), box["w"].toNumber(), box["h"].toNumber()});
    return Value::record({{"x", r.x},
                          {"y", r.y},
                          {"x2", r.x + r.width},
                          {"y2", r.y + r.height},
                          {"w", r.width},
                          {"h", r.height}});
}

void ZGameSprite::dropAreaCatch() {
    notBuilt("ZGameSprite::dropAreaCatch");
}

void ZGameSprite::setScaleX(double scale) {
    notBuilt("ZGameSprite::setScaleX");
    ZGameClip::setScaleX(scale);
}

void ZGameSprite::pushuarea(const Value& /*box*/) {
    notBuilt("ZGameSprite::pushuarea");
}

void ZGameSprite::removeuarea(int /*index*/) {
    notBuilt("ZGameSprite::removeuarea");
}

void ZGameSprite::clearuarea() {
    notBuilt("ZGameSprite::clearuarea");
}

void ZGameSprite::removeOptionAreas() {
    notBuilt("ZGameSprite::removeOptionAreas");
}

void ZGameSprite::removeAreaMask() {
    notBuilt("ZGameSprite::removeAreaMask");
}

double ZGameSprite::getAreaWidth() const {
    notBuilt("ZGameSprite::getAreaWidth");
    return 0;
}

double ZGameSprite::getAreaHeight() const {
    notBuilt("ZGameSprite::getAreaHeight");
    return 0;
}

Value ZGameSprite::getUAreaObj() const {
    notBuilt("ZGameSprite::getUAreaObj");
    return {};
}

Value ZGameSprite::getUnderattackAreaObj(bool /*isGetCurr*/) const {
    notBuilt("ZGameSprite::getUnderattackAreaObj");
    return {};
}

Value ZGameSprite::waitArea() const {
    notBuilt("ZGameSprite::waitArea");
    return {};
}

double ZGameSprite::waitWidth() const {
    notBuilt("ZGameSprite::waitWidth");
    return width() / std::abs(scaleX());
}

double ZGameSprite::waitHeight() const {
    notBuilt("ZGameSprite::waitHeight");
    return height() / scaleY();
}

void ZGameSprite::measureWaitArea() {
    notBuilt("ZGameSprite::measureWaitArea");
}

void ZGameSprite::flushDebugArea() {
    notBuilt("ZGameSprite::flushDebugArea");
}

void ZGameSprite::currFallAll() {
    notBuilt("ZGameSprite::currFallAll");
}

void ZGameSprite::disposeBoxes() {
    notBuilt("ZGameSprite::disposeBoxes");
}

}  // namespace quorin
