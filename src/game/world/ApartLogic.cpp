/*
 * Cuts displays down to their leaves and throws each leaf as a separate piece. construct wraps
 * every leaf in a holder, lifts the holder to a layer that stays put and draws its random motion
 * into powerArr_; start then joins the animation clock, and advanceTime moves the pieces until the
 * list is empty. construct has to come before start. The floor is sought after the cutting because
 * it is measured in droot_, the layer of the first piece.
 */
#include "game/world/ApartLogic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/actor/ZGameSprite.h"
#include "game/world/FloorSprite.h"
#include "game/world/ZWorld.h"
#include "game/world/ZWorldBackground.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Sprite.h"
#include "runtime/ClassInfo.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Display.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = ApartLogic;

constexpr double kGravity = 1.5;
constexpr double kLeastRandom = 0.3;
constexpr double kMostTurn = 20 * std::numbers::pi / 180;
/// The bounce of a piece thrown with no vertical speed.
constexpr double kBounce = -30;
constexpr double kDamping = 0.95;

const auto kMembers = defineClass<C, Object>("game.ApartLogic").method("start", &C::start);

// Raises small draws to kLeastRandom: 0.1 becomes 0.3 and 0.7 stays, so no piece is left almost
// without speed, turn or fade.
double pieceRandom() {
    const double r = Util::getRandom();
    return r < kLeastRandom ? kLeastRandom : r;
}

/// The holder stops at the display root, a scene layer or a world layer: there it keeps its place as the
/// world moves.
bool isResting(const Sprite& parent) {
    return &parent == Util::root().get() || dynamic_cast<const ZWorldBackground*>(&parent) ||
           dynamic_cast<const FloorSprite*>(&parent);
}

}  // namespace

void ApartLogic::construct(const Ref<DisplayObject>& d, double xp, double yp, double floorY,
                           const std::vector<Ref<DisplayObject>>& arr, int apartType, int alType,
                           double modifyAL) {
    const auto* clip = dynamic_cast<const ZClip*>(d.get());
    if (!d || d->isDisposed() || (clip && clip->isDispose())) return;

    zm_ = d;
    xp_ = xp;
    yp_ = yp;
    apartType_ = apartType;
    alType_ = alType;
    modifyAL_ = modifyAL;
    // Measured before the cut, as splitting moves the pictures out of d and changes its height.
    const double clipHeight = d->height();
    for (auto it = arr.rbegin(); it != arr.rend(); ++it) {
        if (!*it || (*it)->isDisposed()) continue;
        if (auto* other = dynamic_cast<ZClip*>(it->get())) other->stop();
        split(*it);
    }
    if (auto* self = dynamic_cast<ZClip*>(d.get())) self->stop();
    split(d);

    zl_ = kGravity * Util::powerScale;
    floorY_ = floorY;
    if (floorY == 0) findFloor(clipHeight);
}

// Takes the actor's own y, else the world's floor, else the display's lower edge. When the world
// has a floor layer, the first two are then mapped from it to droot_. The third is mapped from the
// display's parent and is reached only without a world, so no height is converted twice.
void ApartLogic::findFloor(double clipHeight) {
    const auto world = ZWorld::instance;
    if (const auto* actor = dynamic_cast<const ZGameSprite*>(zm_.get())) {
        floorY_ = actor->y();
    } else if (world) {
        floorY_ = world->floor();
    } else {
        const auto parent = zm_->parent();
        const Point bottom{0, zm_->y() + clipHeight};
        floorY_ = parent && droot_ ? parent->localTo(droot_, bottom).y : bottom.y;
    }
    if (world && world->floorSp && droot_) floorY_ = world->floorSp->localTo(droot_, {0, floorY_}).y;
}

void ApartLogic::split(const Ref<DisplayObject>& d) {
    if (const auto container = d.as<Sprite>()) {
        for (const auto& child : container->children()) split(child);
        return;
    }
    makePiece(d);
}

void ApartLogic::makePiece(const Ref<DisplayObject>& d) {
    const auto parent = d->parent();
    if (!parent) return;
    // The holder goes to the picture's centre, so that the piece spins about its middle. With x 10
    // and width 51, hw is 25: the holder stands at 35 and the picture at -25 inside it, which is
    // 10 again.
    const double hw = std::floor(d->width() / 2);
    const double hh = std::floor(d->height() / 2);
    const auto holder = make<Sprite>();
    holder->setPosition(d->x() + hw, d->y() + hh);
    parent->addChild(holder);
    holder->addChild(d);
    d->setPosition(-hw, -hh);

    // Up to a layer that stays, taking on each container's transformation so that it keeps its place. A
    // display that is off the stage stops at its topmost parent.
    for (auto up = holder->parent(); up && !isResting(*up); up = holder->parent()) {
        const auto grandparent = up->parent();
        if (!grandparent) break;
        // Worked out before the move, while up is still the parent: a holder at 35 in an unscaled
        // container at 100 gets 135 in the grandparent.
        holder->setTransformationMatrix(holder->transformationMatrix().then(up->transformationMatrix()));
        grandparent->addChild(holder);
    }

    // Only the first piece sets the shared layer and scales the throw; without this test each
    // piece would scale xp_ and yp_ again.
    if (!droot_) {
        droot_ = holder->parent();
        ps_ = Util::powerScale;
        xp_ *= ps_;
        yp_ *= ps_;
    }
    const double r1 = pieceRandom();
    const double r2 = pieceRandom();
    const double r3 = pieceRandom();
    const double r4 = pieceRandom();
    Piece piece{.d = holder, .a = modifyAL_ * r1, .xp = xp_ * r4, .yp = yp_ * r3, .r = kMostTurn * r2};
    if (apartType_ == 1) {
        piece.xp *= dir_;
        dir_ = -dir_;
    }
    piece.spy = piece.yp != 0 ? piece.yp : kBounce * ps_;
    powerArr_.push_back(piece);
}

void ApartLogic::start() {
    if (powerArr_.empty()) {
        // Nothing to throw: the emptied display goes at once.
        AnimationClock::remove(this);
        if (const auto d = std::exchange(zm_, nullptr)) d->dispose();
        return;
    }
    AnimationClock::add(this);
}

void ApartLogic::advanceTime(double) {
    for (int i = static_cast<int>(powerArr_.size()) - 1; i >= 0; --i) {
        Piece& piece = powerArr_[i];
        const auto& holder = piece.d;
        if (piece.isAl || alType_ == 1) holder->setAlpha(holder->alpha() - piece.a);
        if (holder->alpha() <= 0) {
            // A counted copy: erase destroys the entry that piece and holder refer to, and the
            // display must outlive it to be disposed.
            const auto gone = piece.d;
            powerArr_.erase(powerArr_.begin() + i);
            Util::disposeDisplay(gone);
            if (powerArr_.empty()) {
                end();
                return;
            }
            continue;
        }
        holder->setY(holder->y() + piece.yp);
        holder->setX(holder->x() + piece.xp);
        piece.yp += zl_;
        if (!isNaN(floorY_) && holder->y() > floorY_) {
            // From spy -30 the first contact sends the piece up at -28.5 and the next at -27.075,
            // whatever its falling speed was.
            piece.isAl = true;
            piece.yp = piece.spy * kDamping;
            piece.spy *= kDamping;
        }
        holder->setRotation(holder->rotation() + piece.r);
    }
}

void ApartLogic::end() {
    AnimationClock::remove(this);
    if (const auto d = std::exchange(zm_, nullptr)) d->dispose();
}

}  // namespace quorin
