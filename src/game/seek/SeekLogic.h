#pragma once

#include <string>
#include <string_view>

#include "game/seek/Vector2D.h"
#include "runtime/Object.h"

namespace quorin {

/// Steers a point mass toward a target with a capped force: "seek" steering. Several seeks before one update
/// add up.
class SeekLogic : public Object {
public:
    static constexpr std::string_view WRAP = "wrap";
    static constexpr std::string_view BOUNCE = "bounce";

    void seek(const Vector2D& target);
    /// Applies the force, moves, and turns to the heading of the velocity.
    void update();

    const Vector2D& position() const { return position_; }
    /// Also sets `x` and `y`.
    void setPosition(const Vector2D& position);
    double x() const { return x_; }
    void setX(double x);
    double y() const { return y_; }
    void setY(double y);

    Vector2D velocity;
    double maxForce = 1;
    double mass = 1;
    double maxSpeed = 10;
    /// Radians: the heading after the last update.
    double rotation = 0;
    /// Neither edge behaviour does anything; the system needs none.
    std::string edgeBehavior{WRAP};

private:
    Vector2D position_;
    Vector2D steeringForce_;
    double x_ = 0;
    double y_ = 0;
};

}  // namespace quorin
