#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: set-up, facing and the camera.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("loadMosterID", &C::loadMosterID)
                          .property("stature", &C::stature)
                          .property("bodyWeight", &C::bodyWeight)
                          .property("gameDirection", &C::gameDirection)
                          .method("turnLeft", &C::turnLeft)
                          .method("turnRight", &C::turnRight)
                          .method("getMCDirection", &C::getMCDirection)
                          .property("turnEnable", &C::turnEnable, &C::setTurnEnable)
                          .method("lockTargetDir", &C::lockTargetDir)
                          .method("getAITarget", &C::getAITarget)
                          .method("follow", &C::follow, {0.2, 2})
                          .method("stopFollow", &C::stopFollow)
                          .method("checkWorldCamera", &C::checkWorldCamera)
                          .property("head", [](C& actor) { return actor.head; })
                          .field("mcDir", &C::mcDir)
                          .field("delayDirection", &C::delayDirection)
                          .field("initDir", &C::initDir)
                          .field("parentTurnTime", &C::parentTurnTime)
                          .field("isTurnDirGotoLabel", &C::isTurnDirGotoLabel)
                          .field("halfX", &C::halfX)
                          .field("srcHalfX", &C::srcHalfX)
                          .field("p_x", &C::p_x)
                          .field("p_y", &C::p_y)
                          .field("d_gravity", &C::d_gravity)
                          .field("d_force", &C::d_force)
                          .field("isNoPush", &C::isNoPush)
                          .field("isNoMove", &C::isNoMove)
                          .field("loadTimeout", &C::loadTimeout)
                          .field("isCameraFollow", &C::isCameraFollow)
                          .field("isFollowCamera", &C::isFollowCamera)
                          .field("isCameraModify", &C::isCameraModify)
                          .field("isCheckCameraScale", &C::isCheckCameraScale)
                          .field("cameraPX", &C::cameraPX)
                          .field("cameraPY", &C::cameraPY)
                          .field("noAutoCameraP", &C::noAutoCameraP);

}  // namespace

struct ZGameSprite::SetUp : ActorFacet {
    using ActorFacet::ActorFacet;
};

void ZGameSprite::setMovieObject(const Value& libObj, std::string_view mcName, double scale, bool delayInit,
                                 std::optional<double> set_libScale) {
    notBuilt("ZGameSprite::setMovieObject");
    ZGameClip::setMovieObject(libObj, mcName, scale, delayInit, set_libScale);
    if (mcObj_.isPresent()) init();
}

void ZGameSprite::play() {
    notBuilt("ZGameSprite::play");
    ZGameClip::play();
}

void ZGameSprite::stop(bool isStopChild) {
    notBuilt("ZGameSprite::stop");
    ZGameClip::stop(isStopChild);
}

double ZGameSprite::stature() const {
    notBuilt("ZGameSprite::stature");
    return 0;
}

double ZGameSprite::bodyWeight() const {
    notBuilt("ZGameSprite::bodyWeight");
    return 0;
}

void ZGameSprite::turnDirection(bool isForce) {
    notBuilt("ZGameSprite::turnDirection");
    ZGameClip::turnDirection(isForce);
}

void ZGameSprite::turnLeft(bool /*isForce*/) {
    notBuilt("ZGameSprite::turnLeft");
}

void ZGameSprite::turnRight(bool /*isForce*/) {
    notBuilt("ZGameSprite::turnRight");
}

bool ZGameSprite::turnEnable() const {
    notBuilt("ZGameSprite::turnEnable");
    return false;
}

bool ZGameSprite::lockTargetDir() const {
    notBuilt("ZGameSprite::lockTargetDir");
    return false;
}

Ref<ZGameSprite> ZGameSprite::getAITarget() const {
    notBuilt("ZGameSprite::getAITarget");
    return {};
}

void ZGameSprite::follow(double /*speed*/, double /*tween*/, bool /*isSetDefault*/) {
    notBuilt("ZGameSprite::follow");
}

void ZGameSprite::stopFollow() {
    notBuilt("ZGameSprite::stopFollow");
}

void ZGameSprite::checkWorldCamera(bool /*isCheck*/) {
    notBuilt("ZGameSprite::checkWorldCamera");
}

void ZGameSprite::init() {
    notBuilt("ZGameSprite::init");
}

void ZGameSprite::disposeSetUp() {
    notBuilt("ZGameSprite::disposeSetUp");
}

}  // namespace quorin
