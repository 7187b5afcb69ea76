#include <algorithm>
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/combat/ZMoveLogic.h"
#include "game/hero/persons/RMBasicPerson.h"
#include "game/world/CheckFloorY.h"
#include "game/world/FireEffectLogic.h"
#include "game/world/ZWorld.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/util/State.h"

// The actor: place, height, floors and borders.

namespace quorin {
namespace {

using C = ZGameSprite;

/// In design pixels: the least move, and the margin of a border that counts as touched.
constexpr double kMinMove = 3;
constexpr double kBorderMargin = 10;
/// Below this height, in design pixels, a waiting fire trail starts.
constexpr double kFireHeight = 400;
/// A landing this soon after an on-hit label started is the label's own, in ms.
constexpr double kOnHitLandingMs = 100;

constexpr std::string_view kWalkLabels[] = {"后退", "起走", "走", "走停", "起跑", "跑", "跑停"};

bool isProp(const ZGameSprite& actor) {
    return actor.name.find("道具") != std::string::npos;
}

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

    /// x clamped by the checked world borders; nullopt when the clamp leaves it where it is.
    std::optional<double> clampToBorders(double x) const;
    bool isBeyondRight(const ZWorld& scene, double x) const;
    bool isBeyondLeft(const ZWorld& scene, double x) const;
    /// Whether a projectile without border checks has left the scene for good.
    bool isFarOutside(double x) const;
    /// x, or the middle of a pit that a fighter's step along the ground would carry him over in one go; for
    /// one who sinks into a pit, what keepInPit makes of it.
    double stopInPitsOnTheWay(double x) const;
    /// x, or x held within the sides of the pit that the fighter sinks into when his fall began out of reach
    /// of the side he steps out of.
    double keepInPit(double x) const;
    void afterHeightChange(double before, double after);
    bool fallIntoPit();
    void landProjectile();
    /// The horizontal distance from x to an edge of the idle box; NaN when it cannot be measured.
    double waitEdge(bool isBack) const;

    /// The widths, and the horizontal scale for which they were measured.
    mutable double backWidth = kNaN;
    mutable double frontWidth = kNaN;
    mutable double widthScale = kNaN;
    /// Where the fighter was when he began to sink below his lane; NaN while he does not sink.
    double sinkFromX = kNaN;
};

// Moving sideways.

bool ZGameSprite::moveToX(double x, double /*time*/, const Ref<ZGameSprite>& /*checkUser*/,
                          bool /*isCheckPush*/) {
    if (isNoMoveX) return false;
    if (isNaN(minMoveCheck)) minMoveCheck = kMinMove * Util::powerScale;
    if (walkScale_ != 1) x = this->x() + (x - this->x()) * walkScale_;
    if (std::abs(x - this->x()) < minMoveCheck * jScale() * scale()) return false;

    const auto scene = placedWorld();
    if (!scene || !stage() || isStopMove) return false;

    if (moveXListener) {
        bool isTaken = false;
        guardQuietly([&] { isTaken = moveXListener(x).truthy(); });
        if (isTaken) return true;
    }
    if (isCheckWorldBorder) {
        const auto clamped = position_->clampToBorders(x);
        if (!clamped) return false;
        x = *clamped;
    } else if (prop_user && position_->isFarOutside(x)) {
        dispose();
        return false;
    }
    x = position_->stopInPitsOnTheWay(x);

    setX(x);
    if (isDispose()) return true;
    if (topLight) topLight->setX(x);
    updateMoveX();
    return true;
}

// The floor check looks only at where a step ends, so a step on the ground longer than a pit is wide went
// over it unharmed. Such a step ends in the pit; in the air, on a floor, held or starting over the pit, a
// step goes where it goes.
double ZGameSprite::Position::stopInPitsOnTheWay(double x) const {
    // One who is held is placed where his holder puts him; he does not step.
    if (!actor.isFighter() || actor.p_zgs() || !actor.isCheckFloorY || actor.jumpY() < 0 ||
        actor.currFloor.isPresent())
        return x;
    if (actor.jumpY() > 0) return keepInPit(x);
    const auto scene = actor.world();
    if (!scene) return x;
    const double from = actor.x();
    const int lane = actor.line();
    if (CheckFloorY::pitBetween(*scene, lane, from, from).isRecord()) return x;
    const Value pit = CheckFloorY::pitBetween(*scene, lane, from, x);
    if (!pit.isRecord()) return x;
    const double left = pit["x"].toNumber();
    const double right = pit["x2"].toNumber();
    if (x > left && x < right) return x;
    return (left + right) / 2;
}

// The fall is looked for anew at each x, and a step out of a pit's side while the fall has only begun
// stands the fighter on the lane again. A jump that comes down just short of the far rim gets over that
// way, as it always has: his body reaches the rim. But one who walked in at the near rim could walk on
// while he sank and come out on the far side unharmed. So a fighter may step out of the side that his fall
// began near, within his own half-width of its rim or in its half of the pit, and is kept within the pit
// on the other.
double ZGameSprite::Position::keepInPit(double x) const {
    const double left = actor.currFallAO.opt("x").numberOr(kNaN);
    const double right = actor.currFallAO.opt("x2").numberOr(kNaN);
    if (!(left < right) || isNaN(sinkFromX) || (x > left && x < right)) return x;
    const double half = (right - left) / 2;
    const double reach = std::max(half, isNaN(actor.halfX) ? 0.0 : actor.halfX);
    const double rim = x <= left ? left : right;
    if (std::abs(sinkFromX - rim) <= reach) return x;
    const double inside = std::min(1.0, half / 2);
    return std::clamp(x, left + inside, right - inside);
}

std::optional<double> ZGameSprite::Position::clampToBorders(double x) const {
    const auto scene = actor.world();
    double border = kNaN;
    if (isBeyondRight(*scene, x)) {
        border = scene->rightBorder - actor.halfX;
    } else if (isBeyondLeft(*scene, x)) {
        border = scene->leftBorder + actor.halfX;
    }
    if (isNaN(border)) return x;
    if (border == actor.x()) return std::nullopt;
    actor.dispatchEventWith(EVENT_BORDER_TOUCH);
    return border;
}

bool ZGameSprite::Position::isBeyondRight(const ZWorld& scene, double x) const {
    const double right = scene.rightBorder;
    return !isNaN(right) && x + actor.halfX > right && scene.isCheckRightBorder && !actor.checkIsInPass();
}

bool ZGameSprite::Position::isBeyondLeft(const ZWorld& scene, double x) const {
    const double left = scene.leftBorder;
    return !isNaN(left) && x - actor.halfX < left && scene.isCheckLeftBorder && !actor.checkIsInPass();
}

bool ZGameSprite::isBeyondBorders(double x) const {
    const auto scene = world();
    if (!scene || !isCheckWorldBorder) return false;
    return position_->isBeyondRight(*scene, x) || position_->isBeyondLeft(*scene, x);
}

bool ZGameSprite::Position::isFarOutside(double x) const {
    const auto scene = actor.world();
    const double margin = 2 * actor.width();
    return x > scene->contentWidth() + Util::stageW + margin || x < -margin - Util::stageW;
}

void ZGameSprite::updateMoveX() {
    if (isDebugArea) flushDebugArea();
    dropAreaCatch();
    if (const auto scene = placedWorld(); scene && isCameraFollow && isFollowCamera) scene->flushCamera();
    checkAld(checkHitPointTime);
    if (isDispose()) return;
    checkMoveFloor();
    if (!pastArr.empty()) flushPastPosition();
}

void ZGameSprite::updateMoveY() {
    if (const auto scene = placedWorld(); scene && isCameraFollow && isFollowCamera) scene->flushCamera();
    if (topLight) topLight->setY(superY() - height() / 2);
}

void ZGameSprite::spriteMove() {
    const auto scene = placedWorld();
    if (!scene || !stage()) return;
    if (clipProperty("flushLight").truthy()) scene->currFlushLight();
    for (const auto& display : std::vector(lightDisplayCatch)) {
        if (const auto clip = display.as<ZClip>(); clip && clip->effectP.isPresent())
            formatProperty(clip, clip->effectP);
    }
    if (!p_zgs()) guard("spriteMoveErr:", [&] { dispatchEventWith(EVENT_SPRITE_MOVE_LISTENER); });
}

void ZGameSprite::setWalkScale(double scale) {
    if (!isNaN(scale)) walkScale_ = scale;
}

bool ZGameSprite::checkIsWalk(std::string_view label) {
    return std::ranges::find(kWalkLabels, label) != std::end(kWalkLabels);
}

// The ground line and the height.

void ZGameSprite::setY(double y) {
    if (y == groundY_) return;
    groundY_ = y;
    ZGameClip::setY(y + jumpY_);
    dropAreaCatch();
    if (const auto scene = placedWorld()) scene->flushDepth(50);
    // A fighter that nobody sees cannot be seen to fall either.
    if (dynamic_cast<RMBasicPerson*>(this) && (!visible() || !stage()) && jumpY_ != 0) onTouchFloor();
}

void ZGameSprite::setSuperY(double y) {
    ZGameClip::setY(y);
}

void ZGameSprite::setJumpY(double height) {
    if (isDispose() || isBoundToGround()) return;
    if (height == 0 && zml && isNaN(zml->floorNum)) return;

    guard("jumpYErr:", [&] {
        if (height > 0 && (currFloor.isPresent() || (jumpY_ <= 0 && currFallAO.isAbsent()))) height = 0;
        if (height == jumpY_) return;

        const double before = jumpY_;
        parentAddJumpYNum += std::abs(height);
        dropAreaCatch();
        jumpY_ = height;
        ZGameClip::setY(groundY_ + height);
        position_->afterHeightChange(before, height);
        if (isDispose() || position_->fallIntoPit()) return;
        if (isCheckFloorY && cfy && !cfy->ischeckFloorYing) cfy->check();
    });
}

void ZGameSprite::placeHeight(double height) {
    jumpY_ = height;
    ZGameClip::setY(groundY_ + height);
    dropAreaCatch();
}

void ZGameSprite::Position::afterHeightChange(double before, double after) {
    if (after <= 0) {
        sinkFromX = kNaN;
    } else if (before <= 0) {
        sinkFromX = actor.x();
    }
    if (!actor.flySkillCheckArr.empty()) actor.checkShowSkillIco();
    actor.updateMoveY();
    actor.checkAld(actor.checkHitPointTime);
    if (actor.isDispose()) return;
    if (actor.checkFireEffect && actor.fel && -after < kFireHeight * Util::powerScale) {
        actor.checkFireEffect = false;
        actor.fel->start();
    }
    if (actor.isCheckCameraScale) {
        if (const auto scene = actor.placedWorld()) scene->checkCameraScale();
    }
    if (!actor.pastArr.empty()) actor.flushPastPosition();
    actor.checkMoveFloor();
    if (before == 0 || after == 0) actor.dispatchEventWith(EVENT_SPRITE_FLY_MODIFY);
    actor.spriteMove();
}

bool ZGameSprite::Position::fallIntoPit() {
    const auto scene = actor.placedWorld();
    if (!scene || !actor.parent() || !(actor.superY() - actor.height() >= scene->height())) return false;

    const Ref<ZGameSprite> self(&actor);
    Log::debug("掉落下深渊，死亡:" + actor.name, Log::TIP);
    actor.dispatchEventWith(EVENT_FALL_DIE, false, actor.currFallAO);
    // A body that slips in after its death has been mourned once: a second death would count a kill twice,
    // or offer the hero a second revive over the first.
    if (!actor.isDie) {
        actor.dispatchEventWith(EVENT_DIE);
        guard("EVENT_DIE_PERSON:", [&] { scene->dispatchEventWith(ZWorld::EVENT_DIE_PERSON, false, self); });
    }
    actor.dispose();
    return true;
}

// In the air and back.

bool ZGameSprite::isFly() const {
    const double rise = zml ? zml->yp : 0;
    if (rise < 0) return true;
    // Only a pit lets a fighter sink below his lane, and he falls all the way down: the heights below are
    // those above the lane, and read the long fall of one who went in from the back lane as a landing,
    // which held him in the pit.
    if (jumpY_ > 0 && !isDie) return true;
    if (isDie && currPlayLabel() == defaultWait && rise == 0) return false;
    if (currIsMoveY() && jumpY_ < 0 && !isUnderAttack()) return true;
    const bool isLandingLabelDone = f_label_.empty() || f_label_ == currPlayLabel();
    if (isLandingLabelDone && -jumpY_ < minJumpY) return false;
    if (-jumpY_ < minJumpY2) return false;
    return true;
}

bool ZGameSprite::currIsMoveY() const {
    const Value move = const_cast<ZGameSprite*>(this)->getScaleMo(currFrameObj);
    return std::abs(move.opt("y").numberOr(0)) > minJumpY2;
}

void ZGameSprite::execFall(double defNum) {
    if (!zml) return;
    const auto scene = world();
    if (zml->yp == 0) {
        double gravity = zml->gravity;
        if (gravity == 0 || isNaN(gravity)) gravity = scene ? scene->gravity : 0;
        zml->setMovie(zml->xp, defNum * Util::powerScale, gravity, scene ? scene->force : 0);
    }
    zml->play();
}

void ZGameSprite::fallFun(double defNum, bool isCheckProp, const Ref<ZGameSprite>& ground) {
    if (p_zgs() || !isPastMoveLabel.empty() || currLabelObj.opt("noCheckFall").truthy()) return;
    if (ground) {
        const double height = groundY_ - ground->y() + jumpY_;
        setY(ground->y());
        setJumpY(height);
    } else {
        if (currLabelObj.isAbsent() || fightIniting || hitStop()) return;
        const bool isFlyingLoop = currPlayLabel().starts_with("飞") && !currLabelObj.opt("noLoop").truthy();
        if (isFlyingLoop || (!isFighter() && isCheckProp)) return;
    }
    execFall(defNum);
}

void ZGameSprite::onTouchFloor() {
    if (Clock::now() - isOnHitLabelTime < kOnHitLandingMs) return;
    const bool isRealLanding = parentAddJumpYNum >= minJumpY2;
    parentAddJumpYNum = 0;
    if (!isFighter() && obj.opt("op").opt("ttd").truthy()) {
        position_->landProjectile();
        return;
    }

    const Ref<ZGameSprite> self(this);
    setJumpY(0);
    if (isDispose()) return;
    clearHitNum();
    aldObj = nullptr;
    if (currFloor.isPresent() && cfy) cfy->offsetX = x() - currFloor.opt("x").numberOr(0);
    guard("EVENT_TOUCH_FLOOR:", [&] { dispatchEventWith(EVENT_TOUCH_FLOOR); });
    if (isDispose()) return;

    if (isDie && (f_label_ == "击倒落地" || f_label_ == "击飞落地")) {
        for (const Key label : {Key("击倒落地死亡"), Key("击飞落地死亡")}) {
            if (getIsExistLabel(label)) {
                f_label_ = std::string(label.view());
                break;
            }
        }
    }

    const bool isPlainEnd = isRealLanding || currLabelObj.opt("noLoop").truthy();
    if (f_label_.empty()) {
        if (isProp(*this)) {
            dispose();
            return;
        }
        if (isPlainEnd) checkHitFloorAction();
    } else if (isPlainEnd) {
        if (!isNaN(touchFloorRotation)) {
            setRotation(touchFloorRotation);
            touchFloorRotation = kNaN;
        }
        if (getIsExistLabel(f_label_)) {
            isHoleMovie = false;
            if (zml) zml->autoRotation = false;
            if (isProp(*this)) {
                cancelAld();
                checkPoint = nullptr;
            }
            gotoPlayLabel(f_label_);
        } else {
            checkHitFloorAction();
        }
    }
    if (isDispose()) return;

    if (cfy) cfy->check();
    if (!flySkillCheckArr.empty()) checkShowSkillIco();
    if (!bianshenLabel.empty()) gotoPlayBianshen(bianshenLabel);
}

// A projectile that ends on touching down.
void ZGameSprite::Position::landProjectile() {
    ZGameSprite& prop = actor;
    if (prop.f_label_.empty()) {
        prop.completeDispose = true;
        const Value onHit =
            prop.obj.opt("op").opt("onHit").isPresent() ? prop.obj["op"]["onHit"] : prop.obj.opt("onHit");
        const std::string hitLabel = onHit.opt("gotoLabel").str();
        if (!hitLabel.empty() && prop.getIsExistLabel(hitLabel)) {
            if (prop.currPlayLabel() != hitLabel) prop.gotoPlayLabel(hitLabel);
        } else if (prop.getIsExistLabel("销毁")) {
            prop.gotoPlayLabel("销毁");
        } else {
            prop.dispose();
        }
        return;
    }
    prop.isHoleMovie = false;
    if (prop.zml) prop.zml->autoRotation = false;
    prop.cancelAld();
    prop.checkPoint = nullptr;
    prop.gotoPlayLabel(prop.f_label_);
}

// Riders.

void ZGameSprite::checkMoveFloor(const Function& updateFloor, bool isTurnDir) {
    const auto scene = placedWorld();
    for (const Value& box : std::vector(floorArr)) {
        const Value placed = getFormatAreaObj(box);
        const Value riders = box.opt("parr");
        if (placed.isAbsent() || !riders.isList()) continue;
        const std::vector<Value> list = riders.peek<List>()->snapshot();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            const auto rider = it->as<ZGameSprite>();
            if (!rider || rider.get() == this || !rider->stage() || rider->isDispose()) continue;
            if (rider->cfy) {
                rider->cfy->updateX(isTurnDir);
                rider->cfy->updateY(placed, placed["y"].toNumber(), rider->isFly());
            }
            rider->flushShadowPosition();
            rider->setJScale(jScale());
            rider->isJumpLineing = isJumpLineing;
            rider->currType = currType;
            rider->isNoMoveX = isJumpLineing;
            if (scene && rider->isCameraFollow) scene->flushCamera();
            if (updateFloor) guard("updateFloorErr:", [&] { updateFloor(rider); });
            rider->checkMoveFloor();
        }
    }
}

// Borders and widths.

bool ZGameSprite::lsLockBorder() const {
    const auto scene = placedWorld();
    if (!isCheckWorldBorder || !scene) return false;
    if (isNaN(minCNum)) minCNum = kBorderMargin * Util::powerScale;
    if (!isNaN(scene->rightBorder) && x() + halfX + minCNum >= scene->rightBorder)
        return scene->isCheckRightBorder;
    return !isNaN(scene->leftBorder) && x() - halfX - minCNum <= scene->leftBorder &&
           scene->isCheckLeftBorder;
}

void ZGameSprite::checkBorderWorld() {
    moveToX(x());
}

double ZGameSprite::Position::waitEdge(bool isBack) const {
    const Value box = actor.waitArea();
    const auto layer = actor.parent();
    if (box.isAbsent() || !actor.stage() || !layer) return kNaN;
    if (widthScale != actor.scaleX()) {
        const double left = box.opt("x").numberOr(0);
        const double right = left + box.opt("w").numberOr(0);
        const bool isDrawnRight = actor.mcDir == 1;
        const double origin = actor.localTo(layer, {0, 0}).x;
        backWidth = std::abs(actor.localTo(layer, {isDrawnRight ? left : right, 0}).x - origin);
        frontWidth = std::abs(actor.localTo(layer, {isDrawnRight ? right : left, 0}).x - origin);
        widthScale = actor.scaleX();
    }
    return isBack ? backWidth : frontWidth;
}

double ZGameSprite::backWaitWidth() const {
    const double width = position_->waitEdge(true);
    return isNaN(width) ? toInt(waitWidth() * std::abs(scaleX())) / 2 : width;
}

double ZGameSprite::frontWaitWidth() const {
    const double width = position_->waitEdge(false);
    return isNaN(width) ? toInt(waitWidth() * std::abs(scaleX())) / 2 : width;
}

double ZGameSprite::leftWidth() const {
    return gameDirection_ == 1 ? backWaitWidth() : frontWaitWidth();
}

double ZGameSprite::rightWidth() const {
    return gameDirection_ == 1 ? frontWaitWidth() : backWaitWidth();
}

double ZGameSprite::getTop() const {
    const auto scene = world();
    if (!scene) return superY() - height();
    return superY() - height() * scene->getCameraScale() - 4 * scene->randMathNum;
}

Ref<Sprite> ZGameSprite::getTopSprite() const {
    const auto scene = world();
    if (!scene) return {};
    return parent() == scene->mosterSp2 ? scene->getTopSp2() : scene->getTopSp();
}

// For the rest of the label: the summed horizontal root motion and the time up to its last moving frame.
Value ZGameSprite::getCurrFrameMoveLen() {
    const Value move = currFrameObj.opt("fmo");
    if (move.isAbsent()) return nullptr;
    const Text key = Text::of("frameMoveLen_" + quorin::toText(realScale()));
    if (const Value known = move.opt(key); known.isPresent()) return known;

    const int last = endFrame < 0 || endFrame >= totalFrame() ? totalFrame() - 1 : endFrame;
    double length = 0;
    int lastMoving = currentFrame();
    for (int frame = currentFrame(); frame <= last; ++frame) {
        getFrameObject(frame, [&, frame](const Value& content) {
            const Value scaled = getScaleMo(content);
            if (scaled.isAbsent()) return;
            length += scaled.opt("x").numberOr(0);
            if (scaled.opt("moveType") != 1) lastMoving = frame;
        });
    }
    const double seconds = mcObj_.opt("frameTime").numberOr(frameTime) / 1000 * (lastMoving - currentFrame());
    const Value result = Value::record({{"frameMoveLen", length}, {"frameTime", seconds}});
    move.set(key, result);
    return result;
}

void ZGameSprite::disposePosition() {
    cfy = nullptr;
    currFloor = currFallAO = nullptr;
    moveXListener = {};
}

}  // namespace quorin
