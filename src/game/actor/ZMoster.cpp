/*
 * Drives a monster by keys or towards a goal point, using the motion built into its clips. Keys
 * set keyX and keyY, while gotoPoint sets gp or starts a long jump; both then pick a label through
 * gotoPlayLabel. While a label plays, moveHandle reshapes each frame's motion to fit the goal or
 * the keys, and frameCompleteHandle picks what follows when a label ends. Walks and attacks that
 * cannot start yet wait in delayObj, delayGotoObj and delayObject until a timer, the next idle
 * label or play() releases them.
 */
#include "game/actor/ZMoster.h"

#include <algorithm>
#include <cmath>

#include "game/combat/ZMoveLogic.h"
#include "game/world/ZWorld.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Geometry.h"

namespace quorin {
namespace {

using M = ZMoster;

/// Farther than this many widths, a goal is jumped to.
constexpr double kJumpWidths = 3;
/// Shadows are brought up to date this soon after a move, in ms.
constexpr double kShadowMs = 10;

Value pointValue(const std::optional<Point>& p) {
    // Builds a new record on each read, so a script that writes to it does not move the monster's
    // goal.
    return p ? Value::record({{"x", p->x}, {"y", p->y}}) : Value(nullptr);
}

Point pointOf(const Value& p) {
    return {p.opt("x").numberOr(0), p.opt("y").numberOr(0)};
}

const auto kClass = defineClass<M, ZGameSprite>("game.ZMoster")
                        .factory([](const Value& libObj, const Value& mcName,
                                    double scale) { return make<M>(libObj, mcName.str(), scale); },
                                 {{}, {}, 1})
                        .constant("EVENT_COPY", M::EVENT_COPY)
                        .method("key_up", &M::key_up)
                        .method("key_down", &M::key_down)
                        .method("key_left", &M::key_left)
                        .method("key_right", &M::key_right)
                        .method("key_a", &M::key_a)
                        .method("key_b", &M::key_b)
                        .method("setTarget", &M::setTarget)
                        .method("gotoPoint",
                                [](M& zm, const Value& p, bool isJump, double delay, bool isUserContrl) {
                                    zm.gotoPoint(pointOf(p), isJump, delay, isUserContrl);
                                },
                                {{}, true, 0, false})
                        .method("attackMoster", &M::attackMoster, {{}, 0})
                        .field("mosterCurrLabel", &M::mosterCurrLabel)
                        .property("gp", [](M& zm) { return pointValue(zm.gp); })
                        .field("isStopMoveX", &M::isStopMoveX)
                        .field("isStopMoveY", &M::isStopMoveY)
                        .field("moveScale", &M::moveScale)
                        .field("isInitJump", &M::isInitJump)
                        .field("checkMaxDist", &M::checkMaxDist)
                        .field("isUserMove", &M::isUserMove)
                        .property("userToPoint", [](M& zm) { return pointValue(zm.userToPoint); })
                        .property("backPoint", [](M& zm) { return pointValue(zm.backPoint); })
                        .field("attackTime", &M::attackTime)
                        .field("delayAttackName", &M::delayAttackName)
                        .field("areaV", &M::areaV)
                        .field("areaObj", &M::areaObj);

}  // namespace

void ZMoster::construct(const Value& libObj, std::string_view mcName, double scale_) {
    ZGameSprite::construct(libObj, mcName, scale_);
    isStopMoveX = isStopMoveY = true;
    attackTime = 0;
    moveScale = 1;
    moveYObj = nullptr;
    addEventListener(EVENT_FRAME_COMPLETE, bind(&M::frameCompleteHandle));
}

// Keys.

void ZMoster::key_up(bool isKeyDown) {
    if (isKeyDown) {
        keyY = -1;
    } else if (keyY == -1) {
        // A release clears the axis only if this key still holds it: press up, press down, release
        // up, and keyY stays 1. The other three direction keys follow the same rule.
        keyY = 0;
    }
    if (mosterCurrLabel == "待机") gotoPlayLabel("移动");
}

void ZMoster::key_down(bool isKeyDown) {
    if (isKeyDown) {
        keyY = 1;
    } else if (keyY == 1) {
        keyY = 0;
    }
    if (mosterCurrLabel == "待机") gotoPlayLabel("移动");
}

void ZMoster::key_left(bool isKeyDown) {
    if (isKeyDown) {
        keyX = -1;
        if (gameDirection() == 1) turnDirection(true);
    } else if (keyX == -1) {
        keyX = 0;
    }
    if (mosterCurrLabel == "待机") gotoPlayLabel("移动");
}

void ZMoster::key_right(bool isKeyDown) {
    if (isKeyDown) {
        keyX = 1;
        if (gameDirection() == -1) turnDirection(true);
    } else if (keyX == 1) {
        keyX = 0;
    }
    if (mosterCurrLabel == "待机") gotoPlayLabel("移动");
}

void ZMoster::key_a(bool isKeyDown) {
    if (!isKeyDown) {
        keyA = 0;
        return;
    }
    // Non-zero marks the key as held; frameCompleteHandle reads it to repeat the request at a
    // label's end.
    keyA = toInt(Clock::now());
    attackMoster();
}

void ZMoster::key_b(bool isKeyDown) {
    if (isKeyDown && mosterCurrLabel == "待机") gotoPlayLabel("分裂");
}

// Walking.

void ZMoster::gotoPoint(Point p, bool isJump, double delay, bool isUserContrl) {
    isUserMove = isUserContrl;
    if (isUserContrl) {
        // A walk steered by the player cancels the attack that was waiting, both the named label
        // and the timed request.
        delayAttackName.clear();
        if (delayObject && delayObject->timer) ZSetTimeout::clearTimeout(delayObject->timer);
        delayObject.reset();
        backPoint.reset();
        userToPoint = p;
    }
    if (delay != 0) {
        if (delayObj) {
            // A second delayed walk replaces the goal but keeps the first timer: asked at 0 ms and
            // again at 300 ms, each with a delay of 500, the second goal starts at 500 ms.
            delayObj->p = p;
            delayObj->isJump = isJump;
            delayObj->isUserContrl = isUserContrl;
        } else {
            delayObj = Walk{p, isJump, isUserContrl, ZSetTimeout::setTimeout(bind(&M::delayMove), delay)};
        }
        return;
    }
    // Busy: the walk starts at the next idle label.
    if (mosterCurrLabel == "分裂" || mosterCurrLabel == "大跳" || (zml && zml->isMoveing)) {
        // Only the latest request is kept; gotoPlayLabel takes it up when idle is asked for.
        delayGotoObj = Walk{p, isJump, isUserContrl, 0};
        return;
    }

    delayGotoObj.reset();
    // Asking again for the current goal leaves the walk running instead of restarting it.
    if (gp && gp->x == p.x && gp->y == p.y) return;
    gp = p;
    turnTo(p.x);

    const double distance = Util::getDist(x(), y(), p.x, p.y);
    if (isJump && distance > checkMaxDist && getIsExistLabel("大跳")) {
        targetMovePoint = p;
        isMovieTarget = true;
        isInitJump = true;
        isStopMoveX = isStopMoveY = true;
        // The jump steers by targetMovePoint alone. With gp empty, formatMoveObj does not also
        // pull the monster towards the goal as if it were walking.
        gp.reset();
        isUserMove = false;
        gotoPlayLabel("大跳");
        return;
    }
    // Searching for the word also matches the shared label "待机和移动", so a walk clip that is already
    // playing is not restarted.
    if (currPlayLabel().find("移动") == std::string::npos) gotoPlayLabel("移动");
    isStopMoveX = isStopMoveY = false;
}

void ZMoster::turnTo(double goalX) {
    const int facing = goalX > x() ? 1 : -1;
    if (facing != gameDirection()) turnDirection(true);
}

void ZMoster::delayMove() {
    if (!delayObj) return;
    // Zero marks the timer as fired. If the monster is paused now, the walk stays in delayObj and
    // play() starts it.
    delayObj->timer = 0;
    if (!isPlay()) return;
    const Walk walk = *delayObj;
    delayObj.reset();
    gotoPoint(walk.p, walk.isJump, 0, walk.isUserContrl);
}

void ZMoster::attackMoster(const Ref<ZMoster>& zm, double delayTime) {
    // Requests are dropped while the player steers a walk. A delayed one meets this test twice,
    // when asked for and when its timer fires.
    if (isUserMove) return;
    backPoint = userToPoint;
    if (delayTime == 0) {
        attackTime = Clock::now();
    } else if (!delayObject) {
        delayObject = Attack{zm, ZSetTimeout::setTimeout(bind(&M::delayAttack), delayTime)};
    }
}

void ZMoster::delayAttack() {
    if (!delayObject) return;
    delayObject->timer = 0;
    if (!isPlay()) return;
    const Ref<ZMoster> target = delayObject->zm;
    delayObject.reset();
    attackMoster(target, 0);
}

// Labels.

Value ZMoster::gotoPlayLabel(std::string label, std::optional<bool> isPlayToEnd, bool reverse) {
    mosterCurrLabel = label;
    if (label == "待机" && delayGotoObj) {
        // gotoPoint would queue the walk again while zml is moving, so that motion is stopped
        // first. The other busy test passes because mosterCurrLabel is already "待机" here.
        if (zml) zml->stopMove();
        const Walk walk = *delayGotoObj;
        gotoPoint(walk.p, walk.isJump, 0, walk.isUserContrl);
        return nullptr;
    }
    if (label != "移动") endWalk();
    // Comes after endWalk, which must judge the label asked for: idle ends a walk even when both
    // share one clip.
    if ((label == "待机" || label == "移动") && getLabelObj(label).isAbsent()) label = "待机和移动";
    return ZGameSprite::gotoPlayLabel(std::move(label), isPlayToEnd, reverse);
}

void ZMoster::endWalk() {
    isStopMoveX = isStopMoveY = true;
    moveScale = 1;
    moveYObj = nullptr;
    gp.reset();
    isUserMove = false;
}

void ZMoster::frameCompleteHandle(const Event& event) {
    if (isDispose()) return;
    const std::string label = event.data.str();
    // A jump whose first frame has not been shaped yet has isInitJump set, so a label end that
    // arrives then does not count as its landing.
    if (label == "大跳" && !isInitJump) isStopMoveX = isStopMoveY = true;
    if (isStopMoveX && isStopMoveY) {
        gp.reset();
        isUserMove = false;
        moveScale = 1;
        moveYObj = nullptr;
    }

    if (zml && zml->isMoveing) {
        // While zml moves the monster, only the end of the label named by f_label() brings a
        // follow-up. The exchange empties delayAttackName as it is used, so it plays once.
        if (label == f_label())
            gotoPlayLabel(delayAttackName.empty() ? "待机" : std::exchange(delayAttackName, ""));
        return;
    }
    // The order below is the priority: a waiting attack label, then a held attack key, then idle
    // once both axes have stopped and no direction is held. A walk still short of its goal matches
    // none of these and goes on, unless f_label() names its label.
    const bool isKeyHeld = keyX != 0 || keyY != 0;
    if (!delayAttackName.empty()) {
        gotoPlayLabel(std::exchange(delayAttackName, ""));
    } else if (keyA != 0) {
        attackMoster();
    } else if (isStopMoveX && isStopMoveY && !isKeyHeld) {
        gotoPlayLabel("待机");
    } else if (mosterCurrLabel == "攻击" || (!f_label().empty() && mosterCurrLabel == f_label())) {
        gotoPlayLabel(isKeyHeld ? "移动" : "待机");
    }
}

// Root motion.

void ZMoster::moveHandle(const Value& move) {
    if (move.isAbsent()) return ZGameSprite::moveHandle(move);
    // formatMoveObj overwrites x and y, so it works on this copy and the caller's record keeps its
    // values.
    const Value copy = Value::record({{"id", move.opt("id")},
                                      {"x", move.opt("x").numberOr(0)},
                                      {"y", move.opt("y").numberOr(0)},
                                      {"moveType", move.opt("moveType")}});
    formatMoveObj(copy);
    if (isDispose()) return;
    ZGameSprite::moveHandle(copy);
    // Its motion is shaped frame by frame towards the goal, so none may be spread ahead of the frame.
    tweenObj = nullptr;
}

// Shapes a frame's root motion towards the goal.
void ZMoster::formatMoveObj(const Value& move) {
    if (currPlayLabel() == "大跳" && isInitJump && targetMovePoint) {
        isInitJump = false;
        const Value rest = getCurrFrameMoveLen();
        const double length = std::abs(rest.opt("frameMoveLen").numberOr(0));
        if (length > 0) {
            // Stretches or shrinks the whole jump to end at the goal's x: with 600 to cover and a
            // clip that moves 400, the scale is 1.5 and a frame of 20 moves 30. A clip without
            // motion skips this, which avoids dividing by zero. The scale must be set here, after
            // gotoPlayLabel, since endWalk puts it back to 1.
            moveScale = std::abs(targetMovePoint->x - x()) / length;
            const double dy = targetMovePoint->y - y();
            moveYObj = Value::record({{"my", dy}, {"y", dy}, {"time", rest.opt("frameTime").numberOr(0)}});
        }
        targetMovePoint.reset();
    }

    double dx = move["x"].toNumber() * moveScale;
    const double dy = move["y"].toNumber() * moveScale;
    move.set("y", dy);
    // The ground line moves at half the frame's horizontal motion. It is taken before dx is cut
    // below, so y can still catch up after x has arrived.
    const double half = std::abs(dx) / 2;

    if (gp) {
        const double toY = gp->y - y();
        // With dx 10 and a goal 12 away in y, the frames move 5, 5 and then the last 2, landing
        // exactly on the goal.
        if (std::abs(toY) <= half) {
            if (toY != 0) setY(gp->y);
            isStopMoveY = true;
        } else {
            setY(y() + (toY > 0 ? half : -half));
        }
        // Motion in the clip's own direction becomes motion on the stage, so its sign can be
        // compared with that of toX.
        const double step = dx * gameDirection() * mcDir;
        const double toX = gp->x - x();
        const bool isPast = step != 0 && (std::abs(step) >= std::abs(toX) || (step > 0) != (toX > 0));
        // A step of 10 with 7 left is cut to 7. After that toX is 0 and so is dx, which holds x
        // still while y finishes. Frames without horizontal motion never count as arrival.
        if (isPast) {
            dx = dx < 0 ? -std::abs(toX) : std::abs(toX);
            isStopMoveX = true;
        }
    } else if (const auto scene = placedWorld(); scene && currPlayLabel().find("移动") != std::string::npos) {
        // Without a goal the keys steer, and y is kept between the floor's top and bottom edges.
        // With only up or down held, dx becomes 0 and the walk goes straight along y.
        if (keyY != 0) setY(std::max(scene->floor(), std::min(y() + half * keyY, scene->floorBottom())));
        if (keyX == 0) dx = 0;
    }
    move.set("x", dx);
}

bool ZMoster::moveToX(double x, double time, const Ref<ZGameSprite>& checkUser, bool isCheckPush) {
    ZGameSprite::moveToX(x, time, checkUser, isCheckPush);
    flushShadows();
    return true;
}

void ZMoster::setY(double y) {
    ZGameSprite::setY(y);
    flushShadows();
}

void ZMoster::flushShadows() {
    if (const auto scene = placedWorld()) scene->flushShadows(kShadowMs);
}

// Set-up and copies.

void ZMoster::init() {
    collectAreas();
    ZGameSprite::init();
    if (shadow.isAbsent()) shadow = Value::record();
    setShadowWidth(width() / 2);
    // A monster 80 wide jumps to goals more than 240 away.
    checkMaxDist = kJumpWidths * width();
}

void ZMoster::collectAreas() {
    areaV = Value::list();
    areaObj = nullptr;
    Value striking;
    for (const auto& [name, record] : getLabels().entries()) {
        const Value boxes = record.opt("areaObj");
        if (boxes.isAbsent()) continue;
        areaV.push(Value::record({{"name", name}, {"areaObj", boxes}}));
        // The first box whose onHit type is 2 wins. Without one the first box of any label serves,
        // and with no boxes at all areaObj stays null.
        if (striking.isAbsent() && boxes.opt("onHit").opt("type") == 2) striking = boxes;
    }
    if (striking.isAbsent() && areaV.size() > 0) striking = areaV[0]["areaObj"];
    if (striking.isAbsent()) return;
    areaObj = Value::record({{"frameNum", striking.opt("frameNum")},
                             {"x", striking.opt("x").numberOr(0) + striking.opt("px").numberOr(0)},
                             {"y", striking.opt("y").numberOr(0) + striking.opt("py").numberOr(0)},
                             {"w", striking.opt("w")},
                             {"h", striking.opt("h")}});
}

Ref<DisplayObject> ZMoster::mcNameHandle(const Ref<DisplayObject>& child, bool isMosterSet) {
    if (!child) return {};
    if (child->name == "飞行道具") return {};
    if (child->name != "复制") return ZGameSprite::mcNameHandle(child, isMosterSet);

    // The child named "复制" is only a marker: a new monster from the same library and clip takes
    // its place, and is the object returned.
    const auto layer = parent();
    if (!layer) return {};
    const auto copy = make<ZMoster>(libObj_, mcName_);
    copy->gotoPlayLabel("待机");
    formatCopyPosition(copy, child);
    // The marker sets the copy's place, but its ground line is the original's.
    copy->setY(y());
    // Taking this monster's own index puts the copy directly beneath it in the layer.
    layer->addChildAt(copy, layer->getChildIndex(Ref(this)));
    if (const auto scene = placedWorld()) scene->addMoster(copy, 1, false);
    dispatchEventWith(EVENT_COPY, false, copy);
    return copy;
}

void ZMoster::play() {
    ZGameSprite::play();
    // Timer 0 means the delay ran out during a pause. This must follow the base play(), because
    // both handlers do nothing while isPlay() is false; entries whose timer still runs are left to
    // it.
    if (delayObj && delayObj->timer == 0) delayMove();
    if (delayObject && delayObject->timer == 0) delayAttack();
}

void ZMoster::dispose() {
    if (isDispose()) return;
    flushShadows();
    if (ZSetTimeout::instance) {
        // The timers are bound to this monster and must not fire after it is gone. The check above
        // covers a timer service that has already been torn down.
        if (delayObj && delayObj->timer) ZSetTimeout::clearTimeout(delayObj->timer);
        if (delayObject && delayObject->timer) ZSetTimeout::clearTimeout(delayObject->timer);
    }
    delayObj.reset();
    delayObject.reset();
    delayGotoObj.reset();
    ZGameSprite::dispose();
}

}  // namespace quorin
