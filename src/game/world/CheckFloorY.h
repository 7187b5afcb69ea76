#pragma once

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace quorin {

class ZGameSprite;
class ZWorld;

/// What an actor stands on after each of its moves: its lane's ground line, a floor of the scene (which
/// may move, as a lift does), a floor box that another actor carries, or nothing over a pit, where it falls.
/// It keeps each floor's list of riders, so that a moving floor can carry them.
class CheckFloorY : public Object {
public:
    void construct(const Ref<ZGameSprite>& actor);
    /// `isCheckFloor` searches for a floor also while the actor stands; `isCheckHollow` false is the wider
    /// search for a floor to step up to over a pit.
    void check(bool isCheckFloor = false, bool isCheckHollow = true);
    /// The actor drops through its floor; `fallObj`, a scene floor, is passed over meanwhile.
    void fall(const Value& fallObj = nullptr);
    /// Puts the actor's ground on `floorY`, or on the lane height of `ao` for it when that is NaN.
    /// `isAutoCheckAction` keeps the display height and lets it fall; without it the actor is glued on.
    void updateY(const Value& ao = nullptr, double floorY = kNaN, bool isAutoCheckAction = true);
    /// Keeps the actor at its place on a moving floor, mirrored when the carrier turned.
    void updateX(bool isTurnDir = false);
    void dispose() override;
    /// The first pit of the scene for `lane` that lies, wholly or in part, between `fromX` and `toX`; null
    /// when there is none.
    static Value pitBetween(const ZWorld& scene, int lane, double fromX, double toX);

    /// The step-up reach, in pixels.
    double checkOffsetY = 0;
    /// `updateX` is moving the actor.
    bool isNoSetOffsetX = false;
    /// The actor is moving itself: `updateX` leaves it alone.
    bool isNoUpdateX = false;
    /// The height of the present support; NaN over a pit.
    double currFloorY = kNaN;
    /// The actor's x less its floor's left edge; NaN until first set.
    double offsetX = kNaN;
    /// A check is running.
    bool ischeckFloorYing = false;
    /// Once the actor has landed on a floor record, an actor left without one goes back onto its lane line.
    bool isModifyFloor = false;

private:
    struct Best {
        Value floor;
        double h = kNaN;
    };
    Best findBest(bool isCheckHollow) const;
    Value findPit() const;
    void runCheck(bool isCheckFloor, bool isCheckHollow);
    // The steps of a check. The first is true when it has settled the actor.
    bool settleOnFloor(bool isCheckHollow);
    void landOn(const Best& best);
    void fallInto(const Value& pit);
    void backToLaneLine();
    void leaveFloor();
    double laneHeight(const Value& floor) const;
    bool suitsLane(const Value& floor) const;
    bool isOver(const Value& floor) const;
    void startFall(bool isForced);
    void setGroundMark(double mark);
    void showShadow(bool isShown);

    /// Not counted: the actor owns this object.
    ZGameSprite* zg_ = nullptr;
    Value fallObj_;
};

}  // namespace quorin
