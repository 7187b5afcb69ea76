/*
 * Moves a point toward targets, one step for each update. Calls to seek between two updates add
 * their wanted change of velocity to one shared force; update turns that force into velocity and
 * then into position. The position is stored both as a vector and as plain numbers, and the
 * setters here write both.
 */
#include "game/seek/SeekLogic.h"

#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

using C = SeekLogic;

const auto kMembers = defineClass<C, Object>("game.seek.SeekLogic")
                          .method("update", &C::update)
                          .property("x", &C::x, &C::setX)
                          .property("y", &C::y, &C::setY)
                          .field("maxForce", &C::maxForce)
                          .field("mass", &C::mass)
                          .field("maxSpeed", &C::maxSpeed)
                          .field("rotation", &C::rotation)
                          .field("edgeBehavior", &C::edgeBehavior);

}  // namespace

void SeekLogic::seek(const Vector2D& target) {
    Vector2D desired = target.subtract(position_);
    desired.nomalize();
    desired = desired.multiply(maxSpeed);
    steeringForce_ = steeringForce_.add(desired.subtract(velocity));
}

void SeekLogic::update() {
    // The cap applies to the sum of the seeks, before mass: with maxForce 1 and mass 2, the
    // velocity changes by at most 0.5.
    steeringForce_.truncate(maxForce);
    steeringForce_ = steeringForce_.divide(mass);
    velocity = velocity.add(steeringForce_);
    steeringForce_.zero();
    setPosition(position_.add(velocity));
    rotation = velocity.angle();
}

void SeekLogic::setPosition(const Vector2D& position) {
    position_ = position;
    x_ = position.x;
    y_ = position.y;
}

void SeekLogic::setX(double x) {
    x_ = x;
    position_.x = x;
}

void SeekLogic::setY(double y) {
    y_ = y;
    position_.y = y;
}

}  // namespace quorin
