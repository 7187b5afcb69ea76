#pragma once

#include <vector>

#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace quorin {

class Event;
class Image;
class Tween;
class ZGameSprite;

/// "Wink": an actor's teleport. It vanishes, a stream of white afterimages flies to the destination, and
/// it reappears there, perhaps on the other lane, and lands.
class WinkMoveLogic : public Object {
public:
    void construct(const Ref<ZGameSprite>& actor);
    /// True when the teleport starts or is armed; false for a dead actor or while one runs. A NaN `toX`
    /// keeps the stored destination; `line` -1 is a lane chosen at random. `finRet` is called at its end.
    bool start(double toX = kNaN, int line = -1, const Function& finRet = {}, int type = 0);
    void dispose() override;

    bool isStarting = false;
    /// The stored destination; NaN when none is.
    double toX = kNaN;
    Function finRet;
    int line = -1;
    int type = 0;

private:
    void labelHandle(const Event& event);
    void completeHandle(const Event& event);
    void listen(bool isOn);
    void move();
    // The steps of the move.
    void vanish(ZGameSprite& actor);
    double destinationOf(const ZGameSprite& actor, int lane) const;
    void flyActor(const Ref<ZGameSprite>& actor, double destination);
    void makeAfterimages(const ZGameSprite& actor, const Value& snapshot);
    void flyAfterimages(double destination, double groundY);
    void moveEnd();
    void landHandle(const Event& event);
    void finish();

    /// Not counted: the actor owns this object.
    ZGameSprite* zg_ = nullptr;
    std::vector<Ref<Image>> imgCatch_;
    std::vector<Ref<Tween>> tv_;
    bool isListening_ = false;
};

}  // namespace quorin
