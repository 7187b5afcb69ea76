/*
 * Picks at most one attack per call and plays its label, then saves a near and a far candidate for
 * MoveAiLogic to walk for. advanceTime splits the host's entries that have an area into those with
 * a finished cool-down and those without any, and tries the first group before the second. Indices
 * point into actionArr, so they are checked against its size before use.
 */
#include "game/ai/HitAiLogic.h"

#include <charconv>
#include <string_view>

#include "game/ai/SmallSort.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "hitcheck/GameHitCheck.h"
#include "runtime/Random.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {
namespace {

/// The cool-downs compare as decimal texts, so 12000 comes before 800: fight data was tuned with that order.
bool textBefore(int a, int b) {
    char left[16];
    char right[16];
    const auto leftEnd = std::to_chars(left, left + sizeof left, a).ptr;
    const auto rightEnd = std::to_chars(right, right + sizeof right, b).ptr;
    return std::string_view(left, leftEnd - left) < std::string_view(right, rightEnd - right);
}

}  // namespace

void HitAiLogic::construct(const Ref<ZAI>& host) {
    ai = host;
    bp = host->bp;
}

bool HitAiLogic::canHit(const ZAI::AttackEntry& entry) const {
    const auto& target = ai->target;
    if (!target || !entry.area.isRecord()) return false;
    // Across lanes, a hit needs both an attack marked isCross and a placed world with isJumpLine
    // set.
    if (target->parent() != bp->parent()) {
        const auto world = bp->placedWorld();
        if (!entry.isCross || !world || !world->isJumpLine) return false;
    }
    return GameHitCheck::checkTarget(entry.area, bp, target);
}

bool HitAiLogic::advanceTime(double) {
    auto& entries = ai->actionArr;
    if (entries.empty() || bp->isHoleMovie) return false;

    // The list is rebuilt by a new action text.
    if (ao >= static_cast<int>(entries.size())) ao = -1;
    if (fao >= static_cast<int>(entries.size())) fao = -1;
    const double now = ZSetTimeout::getNow();
    cdArr_.clear();
    hitArr_.clear();
    for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
        auto& entry = entries[i];
        if (!entry.area.isRecord()) continue;
        if (entry.cd != 0) {
            // The first look starts the cool-down, so an attack with cd 800 is not ready until the
            // clock has moved on by 800 from there.
            if (isNaN(entry.pcd)) entry.pcd = now;
            if (now - entry.pcd >= entry.cd) cdArr_.push_back(i);
        } else {
            hitArr_.push_back(i);
        }
    }

    int chosen = -1;
    ai::smallSort(cdArr_, [&](int a, int b) { return textBefore(entries[a].cd, entries[b].cd); });
    // Walked from the end, the greatest text goes first: 800, 5000 and 12000 sort as 12000, 5000,
    // 800, so 800 is tried before the others.
    for (size_t k = cdArr_.size(); k-- > 0;) {
        if (!canHit(entries[cdArr_[k]])) continue;
        chosen = cdArr_[k];
        entries[chosen].pcd = now;
        // Taken out so that refreshSaved does not save the attack that was just launched.
        cdArr_.erase(cdArr_.begin() + static_cast<std::ptrdiff_t>(k));
        break;
    }
    if (chosen < 0) {
        reach_.clear();
        for (const int i : hitArr_)
            if (canHit(entries[i])) reach_.push_back(i);
        if (!reach_.empty()) chosen = reach_[Random::below(static_cast<int>(reach_.size()))];
    }

    if (chosen >= 0 && chosen == fao) {
        fao = -1;
    } else if (chosen >= 0 && chosen == ao) {
        ao = -1;
    }
    // Runs without a launch too: when nothing is in reach, the saved attacks are what MoveAiLogic
    // closes in for.
    refreshSaved();

    if (chosen < 0) return false;
    bp->key_right(false);
    bp->key_left(false);
    bp->gotoPlayLabel(entries[chosen].label);
    return true;
}

// A ready cool-down attack replaces a saved one without cool-down, but not one that has its own.
// Plain attacks fill just the empty slots.
void HitAiLogic::refreshSaved() {
    auto& entries = ai->actionArr;
    const auto savedHasNoCD = [&](int saved) { return saved < 0 || entries[saved].cd == 0; };
    for (size_t k = cdArr_.size(); k-- > 0;) {
        const int i = cdArr_[k];
        if (entries[i].isFar) {
            if (savedHasNoCD(fao)) fao = i;
        } else if (savedHasNoCD(ao)) {
            ao = i;
        }
    }
    if (ao >= 0 && fao >= 0) return;
    for (size_t k = hitArr_.size(); k-- > 0;) {
        const int i = hitArr_[k];
        if (entries[i].isFar) {
            if (fao < 0) fao = i;
        } else if (ao < 0) {
            ao = i;
        }
    }
}

}  // namespace quorin
