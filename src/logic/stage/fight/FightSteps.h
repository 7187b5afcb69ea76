#pragma once

#include <string_view>

#include "runtime/Function.h"

// The steps of the fight logic that one of its source files runs for another. They act on the one
// `ParseMosterLogic`.

namespace quorin {

class ZGameSprite;

namespace fight {

/// The release of the running wave lists; as a function, so that a hold can call it back.
void showCurrMosters();
const Function& showCurrMostersFun();
/// Cancels a pending delayed release and runs the release 500 ms later on the game clock.
void delayShowCurrMosters();
/// A wave monster's library has loaded, or failed (`lib` null).
void spawnLoaded(const Value& lib, const Value& spawn);
/// Forgets the pending release, holds and listeners of the stage being left.
void dropWaveListeners();
/// Forgets the waits of the fight finish.
void dropFinishWaits();
/// Forgets the fighters' camera listener.
void dropFighterListeners();
/// While on, a story that waited for the fight to end gives the hero's deaths back to the stage once no
/// story runs and the hero lives.
void watchStoryEnds(bool on);
/// The fight and UI types of fight stages.
bool isFightUIType(std::string_view uiType);
/// The damage hook of the player and of every fighter set up.
const Function& hitFun();
/// The fighter's death and disposal, as the set-up attaches them.
const Function& dieFun();
const Function& disposeFun();
/// The fight record's entry of `warID`, made when missing.
Value warEntry(const Value& warID);
/// The budget of a war entry that is made now: gold, experience and drops of the stage record.
void fillBudget(const Value& entry, const Value& stage);
/// Writes what is left of the budget into the war entry once a section is cleared: the shares of the foes
/// beaten so far are in the record's gains, and a run resumed from the record shares only the rest among the
/// foes still to come, not the whole budget again.
void keepBudgetLeft(const Value& entry);
/// The first row of a monster id in "怪物表", or the row that a placeholder in braces names.
Value monsterRow(std::string_view monsterId);
/// A text parameter of a fighter's fight parameters, or its flag; absent when it is not there.
Value fightParam(const Ref<ZGameSprite>& p, Key key);

}  // namespace fight
}  // namespace quorin
