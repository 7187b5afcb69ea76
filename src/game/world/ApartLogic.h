#pragma once

#include <vector>

#include "platform/time/AnimationClock.h"
#include "runtime/Object.h"

namespace quorin {

class DisplayObject;
class Sprite;

/// Shatters a display, and others with it, into pieces that fly, bounce and fade. Each picture inside becomes
/// a piece; when the last has faded the emptied display is disposed.
class ApartLogic : public Object, public Animatable {
public:
    /// A piece in flight: its holder, which the picture sits in centred, and its motion per frame.
    struct Piece {
        Ref<Sprite> d;
        /// Opacity lost per frame while fading.
        double a = 0;
        double xp = 0;
        double yp = 0;
        /// Rotation added per frame.
        double r = 0;
        /// The speed that the next floor contact gives back, before damping.
        double spy = 0;
        /// It has touched the floor, and fades.
        bool isAl = false;
    };

    /// `floorY` 0 finds the floor itself. `apartType` 1 alternates the pieces' directions. `alType` 1 fades
    /// the pieces from the first frame, 0 once they touch the floor; `modifyAL` is the most opacity that a
    /// piece loses in a frame.
    void construct(const Ref<DisplayObject>& d, double xp, double yp, double floorY = 0,
                   const std::vector<Ref<DisplayObject>>& arr = {}, int apartType = 0, int alType = 0,
                   double modifyAL = 0.05);
    void start();
    void advanceTime(double time) override;

    const std::vector<Piece>& powerArr() const { return powerArr_; }
    double floorY() const { return floorY_; }
    const Ref<Sprite>& droot() const { return droot_; }

private:
    void split(const Ref<DisplayObject>& d);
    void makePiece(const Ref<DisplayObject>& d);
    void findFloor(double clipHeight);
    void end();

    Ref<DisplayObject> zm_;
    double xp_ = 0;
    double yp_ = 0;
    double floorY_ = 0;
    double zl_ = 0;
    int apartType_ = 0;
    int alType_ = 0;
    double modifyAL_ = 0.05;
    double ps_ = 1;
    double dir_ = 1;
    std::vector<Piece> powerArr_;
    Ref<Sprite> droot_;
};

}  // namespace quorin
