#include <algorithm>
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/combat/ZMoveLogic.h"
#include "game/world/CheckFloorY.h"
#include "game/world/JumpLineLogic.h"
#include "game/world/ZWorld.h"
#include "hitcheck/ZHitCheck.h"
#include "movie/script/ExecZScript.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"

// An actor between the two lanes, and among the areas of its scene.

namespace quorin {
namespace {

using C = ZGameSprite;

constexpr int kFrontLane = 1;
constexpr int kBackLane = 2;
constexpr double kSwapSeconds = 0.5;
/// The kind of lane change that brings its own label of movement.
constexpr int kMovingJump = 1;
constexpr double kPushSeconds = 0.2;
constexpr std::string_view kDodgeGroup = "闪避";
constexpr Key kLaneChangeLabels[] = {"走", "跑", "跳界", "飞待机"};
constexpr std::string_view kNoRollLabels[] = {"跑停", "走停", "跳界", "跳落地"};

double scaleOfLane(int line) {
    return line == kFrontLane ? 1 : JumpLineLogic::jumpTargetScale;
}

Ref<Sprite> layerOfLane(const ZWorld& scene, int line) {
    return line == kFrontLane ? scene.mosterSp : scene.mosterSp2;
}

/// Adds the border records of a group that are switched on.
void addLiveBorders(const Value& group, std::vector<Value>& borders) {
    for (const Value& records : group.items())
        for (const Value& border : records.items())
            if (!border["disable"]) borders.push_back(border);
}

/// A copy, since the script of a trigger may remove areas.
std::vector<Value> liveBorders(const ZWorld& scene) {
    std::vector<Value> borders;
    for (const Value& group : scene.areaBorders) addLiveBorders(group, borders);
    return borders;
}

bool liesOnLane(const Value& border, int line) {
    return border["line"].isAbsent() || border["line"] == line;
}

void checkIcons(ZWorld& scene, const std::vector<Value>& borders, double x) {
    for (const Value& border : borders) {
        const std::string id = border["o"].opt("id").str();
        if (text::contains(id, "ico") || text::contains(id, "传送门")) scene.checkIco(border, x);
    }
}

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .property("line", &C::line, &C::setLine)
                          .method("jumpLine", &C::jumpLine)
                          .method("jumpLineLogic", &C::jumpLineLogic)
                          .method("checkNoJumpLine", &C::checkNoJumpLine)
                          .method("checkWorldBorder", &C::checkWorldBorder, {{}, -1})
                          .method("checkIsInPass", &C::checkIsInPass)
                          .method("onAreaIn", &C::onAreaIn)
                          .method("checkWordIco", &C::checkWordIco)
                          .method("addOppsitMove", &C::addOppsitMove)
                          .field("defaultDepth", &C::defaultDepth)
                          .field("isJumpLineing", &C::isJumpLineing)
                          .field("isDelayJumpLine", &C::isDelayJumpLine)
                          .property("jll", [](C& actor) { return actor.jll; })
                          .field("isCheckWorldBorder", &C::isCheckWorldBorder);

}  // namespace

struct ZGameSprite::Lanes : ActorFacet {
    using ActorFacet::ActorFacet;

    int depthOnLane(const ZWorld& scene, int line) const;
    void settleOnLane(ZWorld& scene) const;
    bool mayRoll() const;
    void roll() const;
    void changeLane() const;
    std::vector<HitArea> bodyBoxes() const;
    /// Reports the way into or out of one area, and gives its push.
    double meet(const HitArea& body, const Value& border) const;
    /// Whether a border is a wall that pushes a body of this lane now.
    bool isLiveWall(const Value& border) const;
    /// The move that takes a body out of a wall that it overlaps.
    double wayOut(const HitArea& body, const HitArea& wall) const;

    /// Takes a non-fighter to the depth scale of its new lane.
    Ref<Tween> jt;
};

// The lane.

void ZGameSprite::setLine(int num) {
    if (ZWorld::forceLine != 0) num = ZWorld::forceLine;

    const Ref<CheckFloorY> tracker = cfy;
    const bool wasFloorInDoubt = tracker && std::exchange(tracker->isModifyFloor, true);
    const auto scene = placedWorld();
    if (scene && num != line_) defaultDepth = lanes_->depthOnLane(*scene, num);
    line_ = num;

    if (scene) {
        if (tracker) tracker->check();
        lanes_->settleOnLane(*scene);
    }
    if (tracker && currFloor.isAbsent()) tracker->isModifyFloor = wasFloorInDoubt;
    if (jumpY() == 0 && zml && zml->yp == 0) onTouchFloor();
}

// It arrives at the side of the crowd from which it comes.
int ZGameSprite::Lanes::depthOnLane(const ZWorld& scene, int line) const {
    std::vector<int> depths;
    for (const auto& other : scene.worldSprites)
        if (other != &actor && other->line() == line) depths.push_back(other->defaultDepth);
    if (depths.empty()) return 1;

    return line > actor.line() ? std::ranges::max(depths) + 1 : std::ranges::min(depths) - 1;
}

void ZGameSprite::Lanes::settleOnLane(ZWorld& scene) const {
    const int shownLine = scene.isJumpLine ? actor.line() : kFrontLane;
    actor.setJScale(scaleOfLane(shownLine));
    if (actor.parent() != layerOfLane(scene, shownLine)) scene.flushDepth();
    scene.flushShadows();
}

// Changing lanes.

Ref<JumpLineLogic> ZGameSprite::getJumpLineLogic() {
    if (!jll) jll = make<JumpLineLogic>(Ref(this));
    return jll;
}

void ZGameSprite::jumpLine(bool force) {
    const auto scene = placedWorld();
    if (!scene || !stage() || isDie || isXuanyuning || isJumpLineing || isDispose()) return;
    if (!isFighter()) return jumpLineLogic();
    if (std::ranges::none_of(kLaneChangeLabels, [&](Key label) { return getIsExistLabel(label); })) return;

    const bool isWayFree = scene->isJumpLine && !checkNoJumpLine();
    if (isWayFree && !isHoleMovie) {
        lanes_->changeLane();
    } else if (isWayFree && lanes_->mayRoll()) {
        lanes_->roll();
    } else if (force) {
        isDelayJumpLine = true;
    }
}

// A player may roll out of an action that nothing else can break.
bool ZGameSprite::Lanes::mayRoll() const {
    return actor.isContralStart && actor.isCheckSkillIco() && !actor.isNoEvade && !actor.p_zgs() &&
           !actor.isFly() && std::ranges::count(kNoRollLabels, actor.currPlayLabel()) == 0 &&
           actor.getIsExistLabel("后滚") && actor.isCDFinGroup(kDodgeGroup);
}

void ZGameSprite::Lanes::roll() const {
    if (actor.forcePlayLabel("后滚").isAbsent() || actor.isDispose()) return;

    actor.cancelAll();
    actor.ghostStart();
    actor.getJumpLineLogic()->jump(kMovingJump);
    actor.cdGroupStart(kDodgeGroup);
}

void ZGameSprite::Lanes::changeLane() const {
    actor.isDelayJumpLine = false;
    const bool isAirborne = actor.isFly();
    if (isAirborne && !actor.getIsExistLabel("飞待机")) return;

    actor.clearBufferAction();
    if (!isAirborne && actor.getIsExistLabel("跳界")) {
        // A frame of that label starts the jump.
        actor.gotoPlayLabel("跳界");
    } else {
        actor.getJumpLineLogic()->jump(kMovingJump);
    }
}

void ZGameSprite::jumpLineLogic() {
    const auto scene = placedWorld();
    if (!scene) return;

    Tween::cancel(lanes_->jt);
    line_ = line_ == kFrontLane ? kBackLane : kFrontLane;
    const double shownAt = floorY();
    layerOfLane(*scene, line_)->addChild(this);
    setY(line_ == kFrontLane ? scene->line1 : scene->line2);
    setJumpY(shownAt - y());
    if (!isDispose()) lanes_->jt = Tween::to(this, kSwapSeconds, {{"jScale", scaleOfLane(line_)}});
}

bool ZGameSprite::checkNoJumpLine() {
    const auto scene = placedWorld();
    if (!scene) return false;

    const auto bodies = lanes_->bodyBoxes();
    return std::ranges::any_of(liveBorders(*scene), [&](const Value& border) {
        if (!border["isNoJumpLine"] || border["line"] == line_) return false;

        const auto area = fromValue<HitArea>(border);
        return std::ranges::any_of(bodies,
                                   [&](const HitArea& body) { return ZHitCheck::checkIsHit(body, area); });
    });
}

// The scene's areas.

std::vector<HitArea> ZGameSprite::Lanes::bodyBoxes() const {
    std::vector<HitArea> bodies;
    for (const Value& box : actor.uarea()) {
        if (box["type"] != 1 || box["areaType"] != 3) continue;
        if (const Value placed = actor.getFormatAreaObj(box); placed.isPresent())
            bodies.push_back(fromValue<HitArea>(placed));
    }
    return bodies;
}

double ZGameSprite::checkWorldBorder(const Value& co, double /*srcX*/) {
    const auto scene = placedWorld();
    const auto bodies = scene && stage() ? lanes_->bodyBoxes() : std::vector<HitArea>();
    if (bodies.empty()) return 0;

    if (co.isPresent()) {
        std::vector<Value> borders;
        if (isMainFollow()) addLiveBorders(co, borders);
        checkIcons(*scene, borders, x());
        return 0;
    }

    double push = 0;
    for (const HitArea& body : bodies) {
        for (const Value& border : liveBorders(*scene)) {
            if (isDispose()) return 0;
            if (border["hollow"] || border["disable"] || !liesOnLane(border, line_)) continue;

            const double overlap = lanes_->meet(body, border);
            if (std::abs(overlap) > std::abs(push)) push = overlap;
        }
    }
    return push;
}

double ZGameSprite::pushOutPastBorder() {
    const auto scene = placedWorld();
    if (!scene || !stage() || checkIsInPass()) return 0;

    double push = 0;
    for (const HitArea& body : lanes_->bodyBoxes()) {
        for (const Value& border : liveBorders(*scene)) {
            if (!lanes_->isLiveWall(border)) continue;

            const auto wall = fromValue<HitArea>(border);
            if (!ZHitCheck::checkIsHit(body, wall)) continue;
            // A wall that would push it on against the border: one that it has only begun to enter holds it
            // as the border does.
            if (!isBeyondBorders(x() + ZHitCheck::crossX(body.x, body.x2, wall.x, wall.x2))) continue;
            const double out = lanes_->wayOut(body, wall);
            if (std::abs(out) > std::abs(push)) push = out;
        }
    }
    return push;
}

bool ZGameSprite::Lanes::isLiveWall(const Value& border) const {
    return border["isPush"] && !border["hollow"] && !border["disable"] && liesOnLane(border, actor.line_);
}

double ZGameSprite::Lanes::wayOut(const HitArea& body, const HitArea& wall) const {
    const double push = ZHitCheck::crossX(body.x, body.x2, wall.x, wall.x2);
    // A body whose middle has passed the face that it met is pushed on to the far face. Where the wall runs
    // on past the border that keeps the actor in, as the rock at a cave's end does, that face lies out of
    // reach: the body would stand pressed against the border inside the wall for good, out of every blow's
    // reach and unable to walk out, so it goes out by the face that stands in the world.
    if (!actor.isBeyondBorders(actor.x() + push)) return push;
    const double back = push > 0 ? wall.x - body.x2 : wall.x2 - body.x;
    return actor.isBeyondBorders(actor.x() + back) ? push : back;
}

double ZGameSprite::Lanes::meet(const HitArea& body, const Value& border) const {
    if (border["inD"].isAbsent()) border.set("inD", Value::list());

    const bool wasInside = border["inD"].as<List>()->contains(&actor);
    const auto area = fromValue<HitArea>(border);
    if (!(border["isPush"] || border["isAction"]) || !ZHitCheck::checkIsHit(body, area)) {
        if (wasInside) actor.onAreaIn(border, false);
        return 0;
    }

    if (border["isAction"] && !wasInside) actor.onAreaIn(border, true);
    return border["isPush"] && !actor.checkIsInPass() ? wayOut(body, area) : 0;
}

bool ZGameSprite::checkIsInPass() const {
    const auto scene = placedWorld();
    if (!scene) return false;

    const double middleY = superY() - (toInt(height()) >> 1);
    return std::ranges::any_of(liveBorders(*scene), [&](const Value& border) {
        return border["isPass"] && liesOnLane(border, line_) &&
               ZHitCheck::checkHitDisplayObj(fromValue<HitArea>(border), x(), middleY);
    });
}

void ZGameSprite::onAreaIn(const Value& border, bool isIn) {
    const auto inside = border.opt("inD").as<List>();
    if (!inside) return;

    inside->remove(this);
    if (isIn) inside->push(this);

    const Value area = border["o"];
    if (const auto scripts = area.opt("zm").opt("ecz").as<ExecZScript>()) {
        if (area["aName"].isAbsent()) area.set("aName", text::after(area["id"].str(), "_"));
        guardQuietly([&] { scripts->onAreaAction(area["aName"].str(), isIn, this, border); });
    }
    dispatchEventWith(isIn ? EVENT_WORLD_AREA_IN : EVENT_WORLD_AREA_OUT, false, border);
}

std::vector<Ref<ZGameSprite>> ZGameSprite::actorsIn(const Value& border) {
    return fromValue<std::vector<Ref<ZGameSprite>>>(border.opt("inD"));
}

void ZGameSprite::checkWordIco() {
    if (const auto scene = placedWorld(); scene && isMainFollow())
        checkIcons(*scene, liveBorders(*scene), x());
}

double ZGameSprite::addOppsitMove(double dx, const Ref<ZGameSprite>& checkUser, bool isLockBorder) {
    if (dx == 0) return 0;

    const double wanted = x() + dx;
    moveToX(wanted, kPushSeconds, checkUser, !isLockBorder);
    return x() - wanted;
}

void ZGameSprite::disposeLanes() {
    Tween::cancel(lanes_->jt);
    if (const auto changer = std::exchange(jll, nullptr)) changer->dispose();
}

}  // namespace quorin
