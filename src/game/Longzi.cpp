/*
 * Ties a cage actor to a captive and undoes the tie when the cage goes. `setPerson` pins the
 * captive, places the cage on it and binds the cage's back child to the captive's display; the
 * move event then keeps that child aligned with the cage. `die` and `dispose` both go through
 * `release`, while `hitFin` adds the shattering after a killing hit.
 */
#include "game/Longzi.h"

#include "game/ai/ZAI.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

using C = Longzi;

/// The speeds with which a broken cage flies apart, in design units.
constexpr double kShatterX = 50;
constexpr double kShatterY = -50;

const auto kClass = defineClass<C, RMBasicPerson>("com.velkor.quorin.game.Longzi")
                        .factory([](const Value& libObj, std::string_view mcName, const Value&) {
                            return make<C>(libObj, mcName);
                        })
                        .method("setPerson", &C::setPerson)
                        .method("getPerson", &C::getPerson)
                        .method("die", &C::die)
                        .field("bp", &C::bp)
                        .field("bg", &C::bg);

}  // namespace

void Longzi::construct(const Value& libObj, std::string_view mcName, double scale, bool delayInit,
                       bool isInSkeleton) {
    RMBasicPerson::construct(libObj, mcName, scale, delayInit, isInSkeleton);
    isNoMoveX = true;
    isNoHitIndex = true;
    isNoHitTurnDirect = true;
    isActive = false;
    isNoPerson = true;
    addEventListener(EVENT_SPRITE_MOVE_LISTENER, bind(&C::moveCheckHandle));
}

void Longzi::setPerson(const Ref<ZGameSprite>& captive) {
    if (!captive) return;
    bp = captive;
    bp->isNoMoveX = true;
    bp->setIsCheckBorder(false);
    bp->isNoHitIndex = true;

    if (const auto scene = bp->world()) {
        scene->addPerson(Ref<BasicPerson>(this), bp->line());
        setX(bp->x());
        setY(bp->y());
    }
    bg = getChildByName(kBackName);
    if (bg) {
        // Read while the child still sits in the cage, since every later placement applies this
        // matrix first and the cage's own second. In an unscaled cage moved by 300, a back offset
        // by 10 is drawn at 310.
        bgSrcMatrix = bg->transformationMatrix();
        addApart(bg);
        bg->setTransformationMatrix(bgSrcMatrix.then(transformationMatrix()));
    }
    if (const auto ai = bp->getAi()) ai->stop();
    if (bg) bp->bindDisplay(bg, {}, true, true);
}

// The back of the cage stays where the cage is.
void Longzi::moveCheckHandle() {
    if (bg) bg->setTransformationMatrix(bgSrcMatrix.then(transformationMatrix()));
}

void Longzi::die() {
    removeEventListener(EVENT_SPRITE_MOVE_LISTENER, bind(&C::moveCheckHandle));
    RMBasicPerson::die();
    release();
}

void Longzi::release() {
    if (!bp) return;
    bp->isNoMoveX = false;
    bp->setIsCheckBorder(true);
    bp->isNoHitIndex = false;
    if (bg) bp->removeBindDisplay(bg);
}

void Longzi::hitFin(const Value& cs) {
    RMBasicPerson::hitFin(cs);
    if (!isDie || isApart || isDispose()) return;
    const auto attacker = cs.opt("gs").as<ZGameSprite>();
    // An attacker at 100 sends a cage at 200 off with 50, to the right; one on the other side, or
    // none, gives -50.
    const double away = attacker && attacker->x() < x() ? kShatterX : -kShatterX;
    apart(away, kShatterY);
}

void Longzi::dispose() {
    if (isDispose()) return;
    // After a death `die` has already freed the captive, and a second release would overwrite
    // flags that it may have changed since.
    if (bp && !isDie) release();
    bp = nullptr;
    bg = nullptr;
    RMBasicPerson::dispose();
}

}  // namespace quorin
