#pragma once

#include <optional>
#include <string>

#include "game/actor/ZGameSprite.h"

namespace quorin {

/// A monster of the older, top-down kind of play. It walks freely over the whole floor band (its ground line
/// moves as it walks), walks to points, crosses long distances with a long jump ("大跳"), splits ("分裂") and
/// makes copies of itself ("复制"). It shapes the root motion of each frame towards its goal.
///
/// Designer data or a clip script makes the first one, and whoever drives it calls its keys, `gotoPoint` and
/// `attackMoster`.
class ZMoster : public ZGameSprite {
public:
    /// A copy of itself has been made; the copy.
    static constexpr Key EVENT_COPY = "copy";

    struct Walk {
        Point p;
        bool isJump = true;
        bool isUserContrl = false;
        /// 0 once the timer has fired, or when there is none.
        int timer = 0;
    };
    struct Attack {
        Ref<ZMoster> zm;
        int timer = 0;
    };

    void construct(const Value& libObj, std::string_view mcName = {}, double scale_ = 1);

    void key_up(bool isKeyDown);
    void key_down(bool isKeyDown);
    void key_left(bool isKeyDown);
    void key_right(bool isKeyDown);
    void key_a(bool isKeyDown);
    void key_b(bool isKeyDown);
    void setTarget(const Ref<ZMoster>& /*zm*/) {}
    /// Walks to `p`, after `delay` ms when given; a far goal is jumped to.
    void gotoPoint(Point p, bool isJump = true, double delay = 0, bool isUserContrl = false);
    /// Only notes the request: its label comes from the clip's own follow-up.
    void attackMoster(const Ref<ZMoster>& zm = {}, double delayTime = 0);

    Value gotoPlayLabel(std::string label, std::optional<bool> isPlayToEnd = {},
                        bool reverse = false) override;
    void moveHandle(const Value& move) override;
    bool moveToX(double x, double time = 0.2, const Ref<ZGameSprite>& checkUser = {},
                 bool isCheckPush = true) override;
    void setY(double y) override;
    Ref<DisplayObject> mcNameHandle(const Ref<DisplayObject>& child, bool isMosterSet = false) override;
    void play() override;
    void dispose() override;

    /// The label last asked for, before any stand-in.
    std::string mosterCurrLabel;
    /// The point being walked to.
    std::optional<Point> gp;
    /// The walk has reached the goal's x, and its y.
    bool isStopMoveX = true;
    bool isStopMoveY = true;
    /// A factor on each frame's root motion; a long jump sets it.
    double moveScale = 1;
    bool isInitJump = false;
    /// Goals farther than this are jumped to.
    double checkMaxDist = 0;
    /// The player steers the walk, and to where; the steered goal at the last attack request.
    bool isUserMove = false;
    std::optional<Point> userToPoint;
    std::optional<Point> backPoint;
    /// Wall clock, at the last attack request.
    double attackTime = 0;
    /// Plays at the next label end, instead of the usual follow-up.
    std::string delayAttackName;
    /// A walk that waits for its delay, one that waits for the next idle label, and an attack that waits.
    std::optional<Walk> delayObj;
    std::optional<Walk> delayGotoObj;
    std::optional<Attack> delayObject;
    /// Each label's attack-box record as {name, areaObj}, and the box of the label that strikes.
    Value areaV;
    Value areaObj;

protected:
    void init() override;

private:
    void turnTo(double x);
    void formatMoveObj(const Value& move);
    void frameCompleteHandle(const Event& event);
    void delayMove();
    void delayAttack();
    void endWalk();
    void flushShadows();
    void collectAreas();
};

}  // namespace quorin
