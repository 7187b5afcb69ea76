/*
 * Places the actor along x, limits rapid frame jumps, and carries out teleports, pushes, turns and
 * the lining up of copies. Placement by setX also keeps floor, shadow and carrying platform in
 * step. The limit on frame jumps works on parentGotoTime and minGotoI together. The teleport
 * runner `wm` is made at the first magicMove, kept for later ones and ended by disposeMoves.
 */
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/combat/ZMoveLogic.h"
#include "game/world/CheckFloorY.h"
#include "game/world/WinkMoveLogic.h"
#include "game/world/ZWorld.h"
#include "platform/display/Sprite.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/State.h"

// The actor: teleports, pushes and other small moves.

namespace quorin {
namespace {

using C = ZGameSprite;

/// Frame jumps closer together than this (wall clock) count as a run; the third in a run is refused.
constexpr double kCloseJumpMs = 10;
constexpr int kMostCloseJumps = 3;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("magicMove", &C::magicMove, {{}, -1})
                          .method("setPowerModify", &C::setPowerModify, {{}, {}, 0, 0})
                          .method("formatCopyPosition", &C::formatCopyPosition)
                          .method("addChildAtEnd", &C::addChildAtEnd)
                          .method("addToFloor", &C::addToFloor)
                          .property("srcJscale", &C::srcJscale)
                          .method("turnDirToTarget", &C::turnDirToTarget)
                          .method("setDefaultWait", &C::setDefaultWait)
                          .method("execSoFun", &C::execSoFun, {{}, true})
                          .property("wm", [](C& actor) { return actor.wm; })
                          .field("parentMagicMoveTime", &C::parentMagicMoveTime)
                          .field("minGotoI", &C::minGotoI);

}  // namespace

struct ZGameSprite::Moves : ActorFacet {
    using ActorFacet::ActorFacet;

    /// Wall clock: the last frame jump that was let through.
    double parentGotoTime = kNaN;
};

void ZGameSprite::setX(double x) {
    // Until `cfy` exists, or while the actor is bound to the ground, the call changes nothing, not
    // even the stored x.
    if (isBoundToGround() || !cfy) return;

    cfy->ischeckFloorYing = false;
    ZGameClip::setX(x);
    flushShadowPosition();
    if (isCheckFloorY) cfy->check();
    // A rider keeps its place on the floor that carries it, also while it rises from it.
    const bool isRising = zml && zml->yp < 0;
    // At x 530 on a floor at x 500 the offset becomes 30. An actor that is falling through the air
    // does not renew it.
    if (currFloor.opt("zm").isPresent() && currFloor.opt("x").isPresent() && (!isFly() || isRising))
        cfy->offsetX = x - currFloor["x"].toNumber();
    spriteMove();
}

void ZGameSprite::gotoPlay2(int frame) {
    const double now = Clock::now();
    // The time starts as NaN, which fails this comparison, so the first jump always begins a new
    // run.
    if (now - moves_->parentGotoTime < kCloseJumpMs) {
        ++minGotoI;
    } else {
        minGotoI = 0;
    }
    // Jumps at 0, 5, 8 and 12 ms give the counts 0, 1, 2 and 3, and the one at 12 is refused. A
    // refused jump leaves the time at 8, so the next one at 18 or later passes and starts from 0.
    if (minGotoI >= kMostCloseJumps) {
        Log::debug("连续调用时间间隔过短，忽略:" + currPlayLabel(), Log::ERROR);
        return;
    }
    moves_->parentGotoTime = now;
    ZGameClip::gotoPlay2(frame);
}

bool ZGameSprite::magicMove(double x, int line, const Function& finRet, int type) {
    // A world that does not allow lane jumps overrides the lane asked for with the actor's own;
    // without a world the request stands.
    if (const auto scene = world(); scene && !scene->isJumpLine) line = this->line();
    if (!wm) wm = make<WinkMoveLogic>(Ref(this));
    if (!wm->start(x, line, finRet, type)) return false;

    // Stamped only for a teleport that has really begun; a refused one leaves the earlier time.
    parentMagicMoveTime = ZSetTimeout::getNow();
    return true;
}

void ZGameSprite::setPowerModify(double x, double y, double ax, double ay, double gravity, double force) {
    const auto scene = world();
    if (!scene || !zml || isDispose()) return;

    const double scale = Util::powerScale;
    // The world's own motion is in pixels already; what the caller gives is in design units.
    const double g = isNaN(gravity) ? scene->gravity : gravity * scale;
    const double f = isNaN(force) ? scene->force : force * scale;
    const Value acceleration =
        ax != 0 || ay != 0 ? Value::record({{"ax", ax * scale}, {"ay", ay * scale}}) : Value();
    zml->setMovie(x * scale, y * scale, g, f, 1, false, acceleration);
}

void ZGameSprite::formatCopyPosition(const Ref<ZGameSprite>& copy, const Ref<DisplayObject>& d) {
    if (!copy || !d) return;
    const int facing = gameDirection();
    if (facing < 0) {
        copy->turnLeft(true);
    } else {
        copy->turnRight(true);
    }
    copy->setLibScale(getLibScale());
    copy->setScale(scale());

    const double s = realScale();
    // The child's offset from its pivot is scaled and mirrored with the facing. At x 100, scale 2,
    // child x 10 and pivot 4, the copy stands at 88 when facing right and at 112 when facing left.
    copy->setX(x() - d->x() * s * facing + d->pivotX() * s * facing);
    copy->setY(superY() + d->y() * s - d->pivotY() * s);
    copy->setRotation(d->rotation() * facing);
}

void ZGameSprite::addChildAtEnd(const Ref<DisplayObject>& d) {
    const auto layer = parent();
    if (!layer || !d) return;
    // Directly above the actor, whatever it holds itself.
    const int place = layer->getChildIndex(this) + 1;
    if (place < layer->numChildren()) {
        layer->addChildAt(d, place);
    } else {
        layer->addChild(d);
    }
}

void ZGameSprite::addToFloor() {
    if (const auto scene = placedWorld(); scene && scene->floorSp) scene->floorSp->addChild(this);
}

double ZGameSprite::srcJscale() const {
    return prop_user ? prop_user->jScale() : jScale();
}

void ZGameSprite::turnDirToTarget() {
    const auto target = ai ? ai->target : nullptr;
    if (!target) return;
    // A target at exactly the same x turns the actor left.
    if (target->x() > x()) {
        turnRight(true);
    } else {
        turnLeft(true);
    }
}

void ZGameSprite::setDefaultWait(std::string label) {
    // Both labels change before wait() is called, so that it already meets the new ones.
    defaultWait = label;
    daiji = std::move(label);
    wait();
}

bool ZGameSprite::execSoFun(const Value& /*so*/, bool /*isCheckDelay*/) {
    // The queued skill is dropped without being started, and the answer is true all the same.
    delaySo = nullptr;
    return true;
}

void ZGameSprite::gotoEndLabelHandle() {
    // Protection is lifted only where `isSkillWD` marks it; one set for another reason stays.
    if (!isSkillWD) return;
    isSkillWD = false;
    setIsNoUnderAttack(false);
}

void ZGameSprite::disposeMoves() {
    if (const auto runner = std::exchange(wm, nullptr)) runner->dispose();
}

}  // namespace quorin
