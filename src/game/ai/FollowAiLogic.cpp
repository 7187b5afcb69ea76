/*
 * Walks a fighter by its side keys to a spot one leader width behind a leader, a step per clock
 * tick. setFollow joins or leaves the AnimationClock, advanceTime picks the side to walk to, and
 * stopTest decides whether to rest. keyX and stopX carry the last side and the leader's x at the
 * last rest from tick to tick.
 */
#include "game/ai/FollowAiLogic.h"

#include <cmath>

#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "runtime/Event.h"

namespace quorin {

void FollowAiLogic::construct(const Ref<ZAI>& host) {
    ai = host;
    bp = host->bp;
    if (bp) bp->addEventListener(ZGameClip::EVENT_MC_DISPOSE, bind(&FollowAiLogic::disposeHandle));
}

void FollowAiLogic::disposeHandle(const Event&) {
    dispose();
}

void FollowAiLogic::setFollow(const Ref<ZGameSprite>& leader) {
    if (leader == follow_) return;
    follow_ = leader;
    if (!leader) {
        bp->key_left(false);
        bp->key_right(false);
        AnimationClock::remove(this);
        return;
    }
    AnimationClock::add(this);
}

void FollowAiLogic::dispose() {
    if (bp) bp->removeEventListener(ZGameClip::EVENT_MC_DISPOSE, bind(&FollowAiLogic::disposeHandle));
    AnimationClock::remove(this);
    follow_ = nullptr;
    Object::dispose();
}

bool FollowAiLogic::stopTest() {
    // Asked when the walk would turn round, that is, once the goal has been crossed. With a leader
    // at 300, 40 wide and facing right, the goal is 260; at 262 the distance is 38, so the fighter
    // rests.
    if (std::abs(bp->x() - follow_->x()) >= follow_->width()) return false;
    if (bp->gameDirection() != follow_->gameDirection()) bp->turnDirection();
    bp->key_left(false);
    bp->key_right(false);
    // advanceTime idles while the leader stays at this x. The initial NaN equals nothing, so the
    // first walk is not held back.
    stopX = follow_->x();
    return true;
}

void FollowAiLogic::advanceTime(double) {
    if (!ai || ai->isDispose) {
        dispose();
        return;
    }
    if (!ai->isStart || !follow_) return;
    if (bp->isDie) {
        setFollow(nullptr);
        return;
    }
    if (follow_->parent() != bp->parent()) bp->jumpLine();
    if (follow_->x() == stopX) return;

    const double goal =
        follow_->gameDirection() == 1 ? follow_->x() - follow_->width() : follow_->x() + follow_->width();
    if (bp->x() > goal) {
        if (keyX > 0 && stopTest()) return;
        keyX = -1;
        bp->key_right(false);
        bp->key_left(true);
    } else {
        if (keyX < 0 && stopTest()) return;
        keyX = 1;
        bp->key_left(false);
        bp->key_right(true);
    }
}

}  // namespace quorin
