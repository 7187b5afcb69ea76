#pragma once

#include "runtime/Object.h"

namespace quorin {

class BasicPerson;
class ZAI;

/// The movement of the built-in action AI: it walks the fighter into the range of the attack that it saves
/// for, keeps that range, taunts, and changes lanes to follow or escape.
class MoveAiLogic : public Object {
public:
    void construct(const Ref<ZAI>& ai);
    void advanceTime(double time);

    Ref<ZAI> ai;
    Ref<BasicPerson> bp;
    double pTiaoxinTime = 0;
    /// The x to walk to for the far attack; NaN while none.
    double farMoveNum = kNaN;
    int moveDir = 1;
    double checkJumpLineTime = 500;
    double pCheckJumpLine = 0;
    bool isClose = false;
    double isJumpRun = kNaN;
    bool isJump = false;

private:
    void nearPosition(int index, double dx, double s, double now);
    void farPosition(int index, double dx, double s, double now);
    void taunt(double now);
    void faceAndHold();
    /// `follow` changes lane toward a target on the other lane; otherwise away from one on the same lane.
    bool laneCheck(bool follow, double now);
};

}  // namespace quorin
