#pragma once

#include <string>

#include "runtime/Function.h"
#include "runtime/Object.h"

namespace quorin {

class ZGameSprite;

/// The AI host of one fighter.
class ZAI : public Object {
public:
    void start();
    /// Walks its fighter to a point with its keys: {x, y, moveFin, cs}.
    void checkMoveObj(const Value& o);
    /// Has no effect: a partner follows the hero through its table AI.
    void follow(const Ref<ZGameSprite>&) {}
    /// False also clears the target.
    void setIsFindTarget(bool isFind);

    /// Starts again when the fighter next stands idle.
    bool isAutoStart = false;

    void construct(const Ref<ZGameSprite>& actor);
    void setAIModel(std::string_view aimodel);
    void setAction(std::string_view action, std::string_view actionCD = {});
    void setSkillCD(int num);
    /// The AI stays idle.
    bool noAI = false;
    /// The actor that it fights, as it stands.
    Ref<ZGameSprite> target;
    /// The target, or a new one when that is gone, off the stage or dead; may be null.
    Ref<ZGameSprite> getTarget();
    /// The walk to a point that is under way, as `checkMoveObj` took it; null when none.
    Value moveObj;
    /// The fighting style: "近" melee, "远" ranged, "远主近辅" mainly ranged, among others.
    std::string type;
    /// It is running.
    bool isStart = false;
    /// Also lets go of the left and right keys.
    void stop();
    /// Holds its attack decisions for that many ms.
    void delayHitCheck(double ms);
    /// Walks the fighter to a point with its keys.
    void moveToXY(double x, double y, const Function& moveFin = {}, double cs = kNaN);
};

}  // namespace quorin
