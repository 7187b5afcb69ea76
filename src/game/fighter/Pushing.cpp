#include <algorithm>
#include <cmath>

#include "game/combat/ZMoveLogic.h"
#include "game/fighter/FighterFacet.h"
#include "game/world/ZWorld.h"
#include "hitcheck/GameHitCheck.h"
#include "hitcheck/ZHitCheck.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "tooles/Log.h"

// Fighters of one lane push their bodies out of each other, sharing the correction by their weights, and
// then out of the scene's push borders. A pushed fighter checks its own neighbours in turn, so that a row of
// fighters gives way along the row.

namespace quorin {
namespace {

using C = BasicPerson;

/// The share of an overlap that fighters of one side correct in one check.
constexpr double kSameSideShare = 0.1;
/// The body weight from which a fighter that is knocked into a border shakes the screen.
constexpr double kHeavyWeight = 70;
constexpr double kBorderShakeSteps = 3;
/// The rebound of a fighter knocked flying into a border, in design units per step.
constexpr double kReboundSpeed = 10;
constexpr double kReboundGravity = 1;
constexpr double kReboundForce = 1;

const auto kMembers = defineClass<C, ZGameSprite>(C::kQualifiedName)
                          .method("checkBorder", &C::checkBorder, {-1, false, 0.5, Value()})
                          .method("getRejectArea", &C::getRejectArea)
                          .property("areaX", &C::areaX)
                          .method("moveToX", &C::moveToX, {0.2, Value(), true})
                          .field("underAttackPush", &C::underAttackPush);

/// One push check of a fighter against the others of its lane, with the sides on which it is blocked.
class PushCheck {
public:
    PushCheck(BasicPerson& fighter, double srcX, bool isLocked)
        : self_(fighter),
          srcX_(srcX),
          isLocked_(isLocked),
          isLeftBlocked_(isLocked),
          isRightBlocked_(isLocked) {}

    void pushAll(const ZWorld& scene, const Ref<ZGameSprite>& passZG);

private:
    bool pushes(const BasicPerson& other, const Ref<ZGameSprite>& passZG) const;
    /// The share of the overlap that this fighter takes.
    double ownShare(BasicPerson& other) const;
    void pushApart(const Ref<BasicPerson>& other, double sideShare);

    BasicPerson& self_;
    /// The x that tells on which side of each other fighter this one stands.
    double srcX_;
    bool isLocked_;
    bool isLeftBlocked_;
    bool isRightBlocked_;
};

void PushCheck::pushAll(const ZWorld& scene, const Ref<ZGameSprite>& passZG) {
    const auto persons = scene.persons;
    for (auto each = persons.rbegin(); each != persons.rend() && !self_.isDispose(); ++each) {
        if (!pushes(**each, passZG)) continue;
        pushApart(*each, (*each)->group() != self_.group() ? 1 : kSameSideShare);
    }
}

bool PushCheck::pushes(const BasicPerson& other, const Ref<ZGameSprite>& passZG) const {
    if (&other == &self_ || &other == passZG.get() || other.isDispose() || other.parent() != self_.parent())
        return false;
    if (!other.isCheckBorder() || !other.inLogicCheckBorder) return false;
    if (other.group() != self_.group()) return true;
    return self_.underAttackPush && (self_.isUnderAttack() || other.isUnderAttack());
}

double PushCheck::ownShare(BasicPerson& other) const {
    const Value pushScale = other.currLabelObj.opt("pushScale");
    if (pushScale.isPresent()) return pushScale.toNumber();
    if (other.isNoPush || other.isBinding || other.lsLockBorder()) return 1;
    if (self_.isNoPush) return 0;
    return std::min(1.0, std::max(0.0, self_.getWeightBl(Ref<ZGameSprite>(&other))) * 0.5);
}

void PushCheck::pushApart(const Ref<BasicPerson>& other, double sideShare) {
    const Value theirs = other->getRejectArea();
    const Value mine = self_.getRejectArea();
    if (theirs.isAbsent() || mine.isAbsent() || !GameHitCheck::checkObject(mine, theirs)) return;

    const double overlap = std::abs(ZHitCheck::crossX(mine["x"].toNumber(), mine["x2"].toNumber(),
                                                      theirs["x"].toNumber(), theirs["x2"].toNumber())) *
                           sideShare;
    const double ownMove = overlap * ownShare(*other);
    const bool isRight = srcX_ >= other->areaX();
    bool& blocked = isRight ? isRightBlocked_ : isLeftBlocked_;
    const int away = isRight ? 1 : -1;

    // This fighter takes its share first; what a border refuses it, the other takes on top of its own.
    double otherMove = overlap;
    if (!blocked) {
        const double rest = self_.addOppsitMove(away * ownMove, other);
        otherMove = overlap - ownMove;
        if (rest != 0) {
            blocked = true;
            otherMove += std::abs(rest);
        }
        srcX_ = self_.areaX();
    }
    if (otherMove == 0 || self_.isDispose() || other->isDispose()) return;

    // The other gives way; what it could not give, this fighter takes back, where it may.
    const double notMade = other->addOppsitMove(-away * otherMove, Ref<BasicPerson>(&self_), isLocked_);
    if (notMade == 0 || isLocked_ || self_.isDispose()) return;
    const bool mayMove = notMade > 0 ? !isRightBlocked_ : !isLeftBlocked_;
    if (mayMove) self_.addOppsitMove(notMade, other);
    srcX_ = self_.areaX();
}

}  // namespace

Value BasicPerson::borderArea() const {
    for (auto box = u_area.rbegin(); box != u_area.rend(); ++box)
        if (box->opt("type") == 1 && box->opt("areaType") == 3) return *box;
    return nullptr;
}

Value BasicPerson::getRejectArea() const {
    if (isDie || u_area.empty()) return nullptr;
    const Value box = borderArea();
    if (box.isAbsent()) return nullptr;
    return const_cast<BasicPerson*>(this)->getFormatAreaObj(box);
}

double BasicPerson::areaX() const {
    const Value box = borderArea();
    const auto layer = parent();
    if (box.isAbsent() || !layer) return x();

    const double middle = box["x"].toNumber() + std::trunc(box["w"].toNumber() / 2);
    const Point inLayer = layer->globalToLocal(localToGlobal({middle, 0}));
    return std::isfinite(inLayer.x) ? inLayer.x : x();
}

bool BasicPerson::moveToX(double x, double time, const Ref<ZGameSprite>& checkUser, bool isCheckPush) {
    if (isNaN(x) || x == this->x()) return false;
    if (!ZGameSprite::moveToX(x, time, checkUser, isCheckPush)) return false;
    if (checkUser.get() != this && isCheckPush && !isDispose()) checkBorder(-1, false, 0.5, checkUser);
    return true;
}

void BasicPerson::checkBorder(double srcX, bool /*isNowCheck*/, double /*backBl*/,
                              const Ref<ZGameSprite>& passZG) {
    const double now = std::floor(Clock::now());
    if (now == pushCheckTime_ || isPushChecking_) return;
    pushCheckTime_ = now;

    const auto scene = placedWorld();
    if (!scene || u_area.empty()) return;

    isPushChecking_ = true;
    try {
        // The lock is decided before the own box is looked for: a fighter against a world border that has
        // body boxes but no border box counts as locked, and so is not pushed out of the scene's borders.
        bool isLocked = false;
        if (isCheckBorder() && inLogicCheckBorder) {
            if (srcX == -1) srcX = areaX();
            isLocked = lsLockBorder();
            if (borderArea().isPresent()) PushCheck(*this, srcX, isLocked).pushAll(*scene, passZG);
        }
        if (!isLocked && isCheckWorldBorder && !isDispose()) {
            const double out = checkWorldBorder();
            if (out != 0) moveToX(x() + out, 0.2, Ref<BasicPerson>(this));
        } else if (isLocked && !isDispose()) {
            // Held at a border, it is not pushed; but one who stands there deep inside a wall that runs on
            // past the border is put out of the wall, into the world.
            const double out = pushOutPastBorder();
            if (out != 0 && !isBeyondBorders(x() + out)) moveToX(x() + out, 0.2, Ref<BasicPerson>(this));
        }
    } catch (const std::exception& error) {
        Log::debug(std::string("isCheckBordering:") + error.what(), Log::ERROR);
    }
    isPushChecking_ = false;
}

// Knocked flying into a border, it drops and rebounds.
void BasicPerson::borderHandle(const Event& /*event*/) {
    if (getCurrLabel() != "击飞" || !zml || !zml->isMoveing) return;

    forcePlayLabel("击倒");
    const auto scene = placedWorld();
    if (!scene || isDispose()) return;
    if (bodyWeight() >= kHeavyWeight) scene->shake(kBorderShakeSteps, timeScale());
    if (zml) {
        zml->setMovie(scene->formatPower(kReboundSpeed), scene->formatPower(-kReboundSpeed),
                      scene->formatPower(kReboundGravity), scene->formatPower(kReboundForce));
    }
}

}  // namespace quorin
