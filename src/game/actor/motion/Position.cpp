#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: place, height, floors and borders.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("moveToX", &C::moveToX, {{}, 1, {}, true})
                          .method("updateMoveX", &C::updateMoveX)
                          .method("updateMoveY", &C::updateMoveY)
                          .method("spriteMove", &C::spriteMove)
                          .property("walkScale", &C::walkScale, &C::setWalkScale)
                          .staticFunction("checkIsWalk", &C::checkIsWalk)
                          .property("superY", &C::superY, &C::setSuperY)
                          .property("jumpY", &C::jumpY, &C::setJumpY)
                          .property("floorY", &C::floorY)
                          .method("isFly", &C::isFly)
                          .method("currIsMoveY", &C::currIsMoveY)
                          .method("fallFun", &C::fallFun, {30, true})
                          .method("execFall", &C::execFall, {30})
                          .method("onTouchFloor", &C::onTouchFloor)
                          .method("checkMoveFloor", &C::checkMoveFloor)
                          .method("lsLockBorder", &C::lsLockBorder)
                          .method("checkBorderWorld", &C::checkBorderWorld)
                          .property("leftWidth", &C::leftWidth)
                          .property("rightWidth", &C::rightWidth)
                          .property("backWaitWidth", &C::backWaitWidth)
                          .property("frontWaitWidth", &C::frontWaitWidth)
                          .method("getTop", &C::getTop)
                          .method("getTopSprite", &C::getTopSprite)
                          .method("getTopParent", &C::getTopParent)
                          .method("getCurrFrameMoveLen", &C::getCurrFrameMoveLen)
                          .method("getNextFrameMove", &C::getNextFrameMove)
                          .staticField("minMoveCheck", &C::minMoveCheck)
                          .staticField("minCNum", &C::minCNum)
                          .property("cfy", [](C& actor) { return actor.cfy; })
                          .field("currFloor", &C::currFloor)
                          .field("currFallAO", &C::currFallAO)
                          .field("isCheckFloorY", &C::isCheckFloorY)
                          .field("isNoCheckFloor", &C::isNoCheckFloor)
                          .field("minJumpY", &C::minJumpY)
                          .field("minJumpY2", &C::minJumpY2)
                          .field("parentAddJumpYNum", &C::parentAddJumpYNum)
                          .field("initJumpY", &C::initJumpY)
                          .field("touchFloorRotation", &C::touchFloorRotation)
                          .field("isNoMoveX", &C::isNoMoveX)
                          .field("isStopMove", &C::isStopMove)
                          .field("moveXListener", &C::moveXListener);

}  // namespace

struct ZGameSprite::Position : ActorFacet {
    using ActorFacet::ActorFacet;
};

bool ZGameSprite::moveToX(double x, double /*time*/, const Ref<ZGameSprite>& /*checkUser*/,
                          bool /*isCheckPush*/) {
    notBuilt("ZGameSprite::moveToX");
    setX(x);
    return true;
}

void ZGameSprite::updateMoveX() {
    notBuilt("ZGameSprite::updateMoveX");
}

void ZGameSprite::updateMoveY() {
    notBuilt("ZGameSprite::updateMoveY");
}

void ZGameSprite::spriteMove() {
    notBuilt("ZGameSprite::spriteMove");
}

void ZGameSprite::setWalkScale(double /*scale*/) {
    notBuilt("ZGameSprite::setWalkScale");
}

bool ZGameSprite::checkIsWalk(std::string_view /*label*/) {
    notBuilt("ZGameSprite::checkIsWalk");
    return false;
}

void ZGameSprite::setY(double y) {
    notBuilt("ZGameSprite::setY");
    groundY_ = y;
    ZGameClip::setY(y + jumpY_);
}

void ZGameSprite::setSuperY(double y) {
    notBuilt("ZGameSprite::setSuperY");
    ZGameClip::setY(y);
}

void ZGameSprite::setJumpY(double height) {
    notBuilt("ZGameSprite::setJumpY");
    jumpY_ = height;
    ZGameClip::setY(groundY_ + height);
}

bool ZGameSprite::isFly() const {
    notBuilt("ZGameSprite::isFly");
    return jumpY_ < 0;
}

bool ZGameSprite::currIsMoveY() const {
    notBuilt("ZGameSprite::currIsMoveY");
    return false;
}

void ZGameSprite::fallFun(double /*defNum*/, bool /*isCheckProp*/, const Ref<ZGameSprite>& /*ground*/) {
    notBuilt("ZGameSprite::fallFun");
}

void ZGameSprite::execFall(double /*defNum*/) {
    notBuilt("ZGameSprite::execFall");
}

void ZGameSprite::onTouchFloor() {
    notBuilt("ZGameSprite::onTouchFloor");
}

void ZGameSprite::checkMoveFloor(const Function& /*updateFloor*/, bool /*isTurnDir*/) {
    notBuilt("ZGameSprite::checkMoveFloor");
}

bool ZGameSprite::lsLockBorder() const {
    notBuilt("ZGameSprite::lsLockBorder");
    return false;
}

void ZGameSprite::checkBorderWorld() {
    notBuilt("ZGameSprite::checkBorderWorld");
}

double ZGameSprite::leftWidth() const {
    notBuilt("ZGameSprite::leftWidth");
    return 0;
}

double ZGameSprite::rightWidth() const {
    notBuilt("ZGameSprite::rightWidth");
    return 0;
}

double ZGameSprite::backWaitWidth() const {
    notBuilt("ZGameSprite::backWaitWidth");
    return 0;
}

double ZGameSprite::frontWaitWidth() const {
    notBuilt("ZGameSprite::frontWaitWidth");
    return 0;
}

double ZGameSprite::getTop() const {
    notBuilt("ZGameSprite::getTop");
    return 0;
}

Ref<Sprite> ZGameSprite::getTopSprite() const {
    notBuilt("ZGameSprite::getTopSprite");
    return {};
}

Value ZGameSprite::getCurrFrameMoveLen() {
    notBuilt("ZGameSprite::getCurrFrameMoveLen");
    return {};
}

void ZGameSprite::disposePosition() {
    notBuilt("ZGameSprite::disposePosition");
}

}  // namespace quorin
