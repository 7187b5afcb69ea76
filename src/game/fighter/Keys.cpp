/*
 * Turns a fighter's key events into movement, attacks and skills along two separate paths. The
 * `key_*` handlers set the held flags and play a label at once, chosen from those flags, the air
 * state and the labels the fighter has. `addKeyList` instead records presses with their times, and
 * `keyStart`, `holdStart` and `keyEnd` build strings from that history for the skill lookup.
 * Timers, press times and the crouch mark live in the `Keys` facet, the flags and the history on
 * the fighter itself. Playing a label or a skill may dispose the fighter, so several steps test
 * for that before going on.
 */
#include <algorithm>
#include <map>

#include "game/fighter/FighterFacet.h"
#include "game/world/ZWorld.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/State.h"

// The virtual keys of a fighter and the recogniser that turns presses, holds and taps into skills.
//
// Whoever drives a fighter (the player, an AI, a story) presses the same keys. Each key has a handler,
// "key_" + its name, and the recogniser `addKeyList` keeps a short history of presses from which it builds
// key strings such as "前;a", "a蓄", "a抬起" or "a双击" for the skill choice.

namespace quorin {
namespace {

using C = BasicPerson;

/// A key held this long is a hold ("蓄").
constexpr double kHoldMs = 200;
/// A press this soon after the one before chains with it.
constexpr double kChainMs = 230;
/// A second tap whose release comes this soon after the first press is a double tap.
constexpr double kDoubleTapMs = 300;
/// Two presses of one side this close together dash.
constexpr double kDoubleSideMs = 260;
/// The chords of key a: b, or b and c, pressed this recently.
constexpr double kChordMs = 200;
/// The history is trimmed past this length, of its released records among the oldest few.
constexpr size_t kHistoryLength = 10;
// Counts positions from the front of the history, not records removed: a held press among these
// six stays.
constexpr size_t kTrimmedOldest = 6;
/// Presses that never see a release are dropped, oldest first, beyond this.
constexpr size_t kHistoryBound = 64;
/// Taps that get a lying fighter up at once.
constexpr int kGetUpTaps = 10;
/// How far apart two airborne bodies may be to throw one another.
constexpr double kThrowReachHeight = 200;

// Compared with names that `mapName` has already turned, so the sides appear as "前" and "后". A key
// outside this list gets no timer and so no "蓄" string.
constexpr std::string_view kHoldKeys[] = {"a", "上", "前", "后", "下"};
constexpr std::string_view kUnholdLabels[] = {"跳", "跳循环", "前跳", "前跳循环", "后跳", "后跳循环", "跳防"};

template <size_t N>
bool isAmong(std::string_view label, const std::string_view (&labels)[N]) {
    return std::ranges::find(labels, label) != std::end(labels);
}

// Built when the program's static data is initialised. `keyObj` can be read and written, while the
// press history has a getter only.
const auto kMembers = defineClass<C, ZGameSprite>(C::kQualifiedName)
                          .method("addKeyList", &C::addKeyList, {true})
                          .method("key_up", &C::key_up)
                          .method("key_down", &C::key_down)
                          .method("key_left", &C::key_left)
                          .method("key_right", &C::key_right)
                          .method("key_a", &C::key_a)
                          .method("key_b", &C::key_b)
                          .method("key_c", &C::key_c)
                          .method("key_d", &C::key_d)
                          .method("key_x", &C::key_x)
                          .method("key_y", &C::key_y)
                          .method("key_z", &C::key_z)
                          .method("key_u", &C::key_u)
                          .method("key_i", &C::key_i)
                          .method("key_o", &C::key_o)
                          .property("keyObj", &C::keyObj, &C::setKeyObj)
                          .property("keyDirectionArr", [](C& fighter) {
                              // A fresh list on each read, so pushing to it or removing from it
                              // leaves the fighter's history alone. "et", "hold" and "double" are
                              // there only when they apply, so test for their presence.
                              const Value list = Value::list();
                              for (const auto& press : fighter.keyDirectionArr) {
                                  const Value record = Value::record({{"k", press.k}, {"t", press.t}});
                                  if (!press.isHeld()) record.set("et", press.et);
                                  if (press.hold) record.set("hold", true);
                                  if (press.isDouble) record.set("double", true);
                                  list.push(record);
                              }
                              return list;
                          });

}  // namespace

struct BasicPerson::Keys : FighterFacet {
    using FighterFacet::FighterFacet;

    /// The AIs press the side keys many times a second, so the record is only made for a listener.
    void announce(std::string_view type, bool isDown) const {
        if (!fighter.hasEventListener(EVENT_KEY_LISTENER)) return;
        fighter.dispatchEventWith(EVENT_KEY_LISTENER, false,
                                  Value::record({{"type", type}, {"isDown", isDown}}));
    }
    /// Unless the label holds, the held keys choose what comes next.
    void reconsider() const {
        if (!fighter.isHoleMovie && !fighter.isDispose()) fighter.wait();
    }
    bool has(Key label) const { return fighter.getIsExistLabel(label); }
    /// The flag of a key that goes through the plain attack rule; null for any other name.
    int* heldFlag(std::string_view keyStr) const;
    std::string mapName(std::string_view key) const;
    void cancelHold(const std::string& key);
    void holdStep(const std::string& key) { fighter.holdStart(key); }
    void trim();
    bool hasSkillRows() const { return fighter.skillActionObj.size() > 0; }
    /// The first key string of the list that the skill lookup takes.
    bool tryStrings(const std::vector<std::string>& strings);
    void groundHeavy();
    void airHeavy();
    void endLoopingLabel() const;

    // Timeout ids by mapped key name, at most one for each key: `addKeyList` cancels the old one
    // before it sets another, and `holdStart` drops the entry once the timer has fired.
    std::map<std::string, int, std::less<>> holdIDCatch;
    /// Wall-clock ms of the last counted press of each side, and of the last press of b and of c.
    double keyLeftTime = 0;
    double keyRightTime = 0;
    double keyBTime = 0;
    double keyCTime = 0;
    /// Crouching has put the "蹲" labels in place of the plain ones.
    bool isCrouchReplaced = false;
};

// Covers the six keys that `keyLogic` serves. `keyA`, `key_X`, `key_Y` and `key_Z` have handlers
// of their own and give null here, so callers test the pointer before writing.
int* BasicPerson::Keys::heldFlag(std::string_view keyStr) const {
    auto& f = fighter;
    const std::pair<std::string_view, int*> flags[] = {{"keyB", &f.keyB},   {"keyC", &f.keyC},
                                                       {"keyD", &f.keyD},   {"key_U", &f.key_U},
                                                       {"key_I", &f.key_I}, {"key_O", &f.key_O}};
    for (const auto& [name, flag] : flags)
        if (name == keyStr) return flag;
    return nullptr;
}

// The handlers.

void BasicPerson::key_up(bool isKeyDown) {
    keys_->announce("key_up", isKeyDown);
    if (!isKeyDown) {
        // Cleared only while up is still the latest vertical key. With up held and then down
        // pressed, `keyY` is 1 and letting go of up must not cancel the crouch.
        if (keyY == -1) keyY = 0;
        keys_->reconsider();
        return;
    }
    keyY = -1;
    // Up with guard held on the ground changes lane instead of jumping, and returns before the
    // held keys are looked at again.
    if (!isFly() && keyD != 0) {
        jumpLine();
        return;
    }
    // A second jump needs a fighter in the air with no current skill and nothing queued in
    // `actArr`.
    if (isFly() && currSkillObj().isAbsent() && actArr.empty()) doubleJump();
    keys_->reconsider();
}

void BasicPerson::key_down(bool isKeyDown) {
    keys_->announce("key_down", isKeyDown);
    auto& keys = *keys_.operator->();
    if (isKeyDown) {
        keyY = 1;
        // Without a crouching idle the press only sets `keyY`; no labels are replaced, so the
        // release has nothing to recover.
        if (keys.has("蹲待机")) {
            downMoveEnable = keys.has("蹲走");
            downMoveBack = keys.has("蹲后退");
            autoReplaceFrontLabel("蹲");
            keys.isCrouchReplaced = true;
            // The way down is played only without guard. It returns early so that `reconsider`
            // cannot replace the label just started.
            if (keys.has("蹲下") && keyD == 0) {
                gotoPlayLabel("蹲下");
                return;
            }
            // Forgotten, so that the next choice starts the crouching idle.
            setCurrPlayLabel("");
        }
    } else {
        if (keyY == 1) keyY = 0;
        // The mark is taken down before any label plays, so one replacement is recovered once. The
        // plain labels come back only after "蹲起" has been started, and not on a fighter that this
        // disposed of.
        if (keys.isCrouchReplaced) {
            keys.isCrouchReplaced = false;
            if (keys.has("蹲起") && keyD == 0) {
                gotoPlayLabel("蹲起");
            } else {
                setCurrPlayLabel("");
            }
            if (isDispose()) return;
            recoverLabel();
        }
    }
    keys.reconsider();
}

void BasicPerson::key_left(bool isKeyDown) {
    keys_->announce("key_left", isKeyDown);
    sideKey(-1, isKeyDown);
}

void BasicPerson::key_right(bool isKeyDown) {
    keys_->announce("key_right", isKeyDown);
    sideKey(1, isKeyDown);
}

// Sides are -1 for left and 1 for right. The last side pressed wins: releasing the other one
// changes nothing, and repeating the side already held is ignored, so repeated presses without a
// release never count as a double press.
void BasicPerson::sideKey(int side, bool isKeyDown) {
    if (!isKeyDown) {
        if (keyX == side) {
            keyX = 0;
            wait();
        }
        return;
    }
    if (keyX == side) return;
    keyX = side;
    // A press that turns the fighter ends here without stamping its time. After a turn it
    // therefore takes two more presses of that side to dash.
    if (turnEnable() && gameDirection() != side) {
        turnDirection();
        return;
    }
    auto& keys = *keys_.operator->();
    // Each press wipes the time of the opposite side, so right, left, right is no double press. A
    // wiped time of 0 makes `since` a whole wall-clock value, far above the limit.
    double& own = side == 1 ? keys.keyRightTime : keys.keyLeftTime;
    (side == 1 ? keys.keyLeftTime : keys.keyRightTime) = 0;
    const double now = Clock::now();
    const double since = now - own;
    own = now;
    keyModifyX(since);
}

// Takes the ms since the last counted press of the same side. A gap of 200 is a double press; 260
// or more is an ordinary step.
void BasicPerson::keyModifyX(double sinceLast) {
    auto& keys = *keys_.operator->();
    if (sinceLast < kDoubleSideMs) {
        // A fighter with either dash label stops here even in the air, where the double press then
        // does nothing. Pressing against the facing gives "后闪", with it "前冲".
        if (keys.has("前冲") || keys.has("后闪")) {
            if (!isFly()) gotoPlayLabel(keyX != delayDirection ? "后闪" : "前冲");
            return;
        }
        if (!isFly()) {
            // For fighters without dash labels, `moveState` 1 means that walking is the doubled
            // gait, and other values run. The starting label is preferred to the loop; with
            // neither, the press falls through to the ordinary step.
            const std::string start = moveState == 1 ? "起走" : "起跑";
            const std::string loop = moveState == 1 ? "走" : "跑";
            if (keys.has(start)) {
                gotoPlayLabel(start);
                return;
            }
            if (keys.has(loop)) {
                gotoPlayLabel(loop);
                return;
            }
        }
    }
    if (keyC == 0) {
        wait(true);
    } else if (getCurrLabel() != "前冲" && turnEnable() && keyX != delayDirection) {
        turnDirection();
    }
}

void BasicPerson::key_a(bool isKeyDown) {
    keys_->announce("key_a", isKeyDown);
    if (!isKeyDown) {
        keyA = 0;
        return;
    }
    keyA = 1;
    // When `parentClick` names this key, `clickA` gets the press first, and a true answer keeps
    // the heavy attacks from being tried.
    if (parentClick == "keyA" && clickA("keyA")) return;
    if (isFly()) {
        keys_->airHeavy();
    } else {
        keys_->groundHeavy();
    }
}

// The order of the tests is the priority: chord, crouch, standing, then sideways with a throw if
// somebody is in reach.
void BasicPerson::Keys::groundHeavy() {
    auto& f = fighter;
    const double now = Clock::now();
    const std::string& current = f.getCurrLabel();
    const bool isFree = current != "轻加重" && current != "挑衅";
    // b must still be held and recent: b at 0 and a at 150 make the chord, a at 250 does not.
    // While a chord label is already playing this branch does nothing, and it does not fall
    // through to a plain heavy either.
    if (f.keyB != 0 && now - keyBTime < kChordMs) {
        if (f.keyC != 0 && now - keyCTime < kChordMs && isFree && has("挑衅")) {
            f.forcePlayLabel("挑衅");
        } else if (isFree) {
            f.skillPlay("轻加重");
        }
    } else if (f.keyY == 1) {
        f.gotoPlayLabel("蹲重");
    } else if (f.keyX == 0) {
        f.gotoPlayLabel("重拳");
    } else {
        // The bodies found are kept in `pastArr` before the label starts, so the throw begins with
        // its targets set. An empty list gives the ordinary forward heavy.
        f.pastArr = f.checkBeitou();
        f.gotoPlayLabel(f.pastArr.empty() ? "前重" : "投技");
    }
}

void BasicPerson::Keys::airHeavy() {
    auto& f = fighter;
    // Up is tested before the sides, so up and a side together give "跳上重" and no throw is looked
    // for.
    if (f.keyY == -1) {
        f.gotoPlayLabel("跳上重");
    } else if (f.keyX != 0) {
        f.pastArr = f.checkBeitou();
        f.gotoPlayLabel(f.pastArr.empty() ? "跳重" : "空投");
    } else {
        f.gotoPlayLabel(has("跳重") ? "跳重" : "飞攻击");
    }
}

void BasicPerson::key_b(bool isKeyDown) {
    keyLogic("keyB", isKeyDown, "脚2");
}
void BasicPerson::key_c(bool isKeyDown) {
    keyLogic("keyC", isKeyDown, "脚3");
}
// The one plain attack handler that passes on the answer of `keyLogic`; the others drop it.
bool BasicPerson::key_d(bool isKeyDown) {
    return keyLogic("keyD", isKeyDown, "防");
}
void BasicPerson::key_u(bool isKeyDown) {
    keyLogic("key_U", isKeyDown, "拳");
}
void BasicPerson::key_i(bool isKeyDown) {
    keyLogic("key_I", isKeyDown, "拳2");
}
void BasicPerson::key_o(bool isKeyDown) {
    keyLogic("key_O", isKeyDown, "拳3");
}

// Picks the dash by facing so that it heads left either way: backwards when facing right, forwards
// when facing left. `key_z` is the mirror image.
void BasicPerson::key_x(bool isKeyDown) {
    keys_->announce("key_x", isKeyDown);
    if (isKeyDown) {
        key_X = 1;
        if (!isFly()) gotoPlayLabel(delayDirection == 1 ? "后闪" : "前冲");
    } else if (key_X == 1) {
        key_X = 0;
        keys_->endLoopingLabel();
    }
}

void BasicPerson::key_z(bool isKeyDown) {
    keys_->announce("key_z", isKeyDown);
    if (isKeyDown) {
        key_Z = 1;
        if (!isFly()) gotoPlayLabel(delayDirection == 1 ? "前冲" : "后闪");
    } else if (key_Z == 1) {
        key_Z = 0;
        keys_->endLoopingLabel();
    }
}

// Ends a label only if it has a `loop` value and that value is 0. Without one, or with another
// number, the label plays on after the release. Under attack it is left alone too.
void BasicPerson::Keys::endLoopingLabel() const {
    const Value loop = fighter.currLabelObj.opt("loop");
    if (loop.isPresent() && loop.toNumber() == 0 && !fighter.isUnderAttack()) fighter.wait();
}

void BasicPerson::key_y(bool isKeyDown) {
    keys_->announce("key_y", isKeyDown);
    if (isKeyDown) {
        key_Y = 1;
        // Changes lane without needing guard, unlike up in `key_up`.
        jumpLine();
    } else if (key_Y == 1) {
        key_Y = 0;
    }
}

// The plain attack keys.

bool BasicPerson::keyLogic(std::string_view keyStr, bool isKeyDown, std::string_view kLabel) {
    keys_->announce(keyStr, isKeyDown);
    int* flag = keys_->heldFlag(keyStr);
    // A release always lets the key go, even when nothing else may happen now: a guard key left held
    // would guard by itself and turn every jump into a change of lane.
    if (!isKeyDown && flag) *flag = 0;
    // While getting up, presses and releases both reach the counter, so one full tap counts twice.
    // No attack starts from here.
    if (eLabel.starts_with("起身")) {
        clickQishen();
        return false;
    }
    if (isDie || p_zgs() || isUnderAttack()) return false;

    bool answer = false;
    try {
        if (!isKeyDown) {
            keyUpLogic(keyStr);
            return true;
        }
        // A press outside the getting-up labels starts the count afresh.
        clickQishenNum = 0;
        if (flag) *flag = 1;
        if (keyStr == "keyB") keys_->keyBTime = Clock::now();
        if (keyStr == "keyC") keys_->keyCTime = Clock::now();
        // Asked before any label is chosen; if `clickA` takes the press, `parentClick` stays as it
        // was.
        if (clickA(keyStr)) return true;

        // In the air the label gets a prefix: "脚2" becomes "跳脚2". If the fighter lacks that label
        // the answer is false, yet the flag stays 1 until the release.
        const std::string label = (isFly() ? "跳" : "") + std::string(kLabel);
        if (!keys_->has(label)) return false;
        // A label already playing is not restarted, and the press still counts as answered.
        if (getCurrLabel() != label) {
            // Lifts the hold of a jump or jump guard label so that an attack can follow it.
            if (checkAutoUnHold() && !isUnderAttack() && !isXuanyuning) isHoleMovie = false;
            if (!isXuanyuning) {
                gotoPlayLabel(label);
                // The label may have been refused or have led elsewhere, so the key is remembered
                // only if its own label is now current.
                if (!isDispose() && getCurrLabel() == label) parentClick = std::string(keyStr);
            }
        }
        answer = true;
    } catch (const std::exception& error) {
        Log::debug(fmt::format("keyLogicErr:{} {}", error.what(), keyStr), Log::ERROR);
        answer = false;
    }
    return answer;
}

// Catches its own errors, so `keyLogic` still answers true for a release whose follow-up failed.
void BasicPerson::keyUpLogic(std::string_view keyStr) {
    try {
        if (int* flag = keys_->heldFlag(keyStr)) *flag = 0;
        const Value loop = currLabelObj.opt("loop");
        if (!loop.isPresent() || loop.toNumber() != 0 || isUnderAttack()) return;
        // An airborne fighter is not sent to `wait`; it goes to the fall check, and only from a
        // label marked `isNoHold`.
        if (isFly()) {
            if (currLabelObj.opt("isNoHold").truthy()) checkFallAction(true);
        } else {
            wait();
        }
    } catch (const std::exception& error) {
        Log::debug(fmt::format("keyUpLogicErr:{} {}", error.what(), keyStr), Log::ERROR);
    }
}

// Tests the given label, or the current one when none is given. The match is exact, so an attack
// such as "跳脚2" is not in the set.
bool BasicPerson::checkAutoUnHold(const MaybeText& label) const {
    return isAmong(label ? *label : getCurrLabel(), kUnholdLabels);
}

void BasicPerson::clickQishen() {
    if (p_zgs()) return;
    // The first nine calls only count; the tenth jumps to the end label. The count is not reset
    // here but by the next ordinary press in `keyLogic`.
    if (++clickQishenNum < kGetUpTaps) return;
    onHitHostTime = kNaN;
    gotoPlayEndLabel();
}

void BasicPerson::skillPlay(std::string label) {
    if (isHoleMovie && currFrameObj.opt("scriptObj").opt("n_sh").truthy()) {
        if (!isPlay()) {
            // Frozen by a hit: the label waits until the clip plays again.
            delayHitPlay = label;
        } else {
            isHoleMovie = false;
        }
    }
    // Skips the label that was just put off. One equal to a label still stored in `delayHitPlay`
    // from an earlier call is skipped as well.
    if (label != delayHitPlay) gotoPlayLabel(std::move(label));
}

// Lists the bodies that can be thrown now. Facing is not tested, so someone behind counts too.
// Outside a placed world the list is empty and the caller plays its plain heavy.
std::vector<Ref<ZGameSprite>> BasicPerson::checkBeitou() {
    std::vector<Ref<ZGameSprite>> reach;
    const auto scene = placedWorld();
    if (!scene) return reach;

    const bool isAloft = isFly();
    const double top = jumpY() - height();
    // Walks a copy, so a change to the scene's own list cannot upset the loop.
    for (const auto& other : std::vector(scene->persons)) {
        if (other.get() == this || other->isDispose() || other->currType == 3) continue;
        if (other->parent() != parent()) continue;
        // The two widths must overlap, and touching is enough. With x 100 and `halfX` 30 the right
        // edge is 130: a body at 170 with `halfX` 40 begins at 130 and stays, one at 171 is
        // skipped.
        if (other->x() + other->halfX < x() - halfX || other->x() - other->halfX > x() + halfX) continue;
        if (other->isFly() != isAloft) continue;
        // Compares the tops of the two bodies, not their feet, and scales the limit with
        // `powerScale`.
        if (isAloft &&
            std::abs(other->jumpY() - other->height() - top) > kThrowReachHeight * Util::powerScale)
            continue;
        reach.push_back(other);
    }
    return reach;
}

// The flags as one record.

Value BasicPerson::keyObj() const {
    // The guard flag `keyD` and `key_U`, `key_I` and `key_O` are not part of the record.
    return Value::record({{"keyA", keyA},
                          {"keyB", keyB},
                          {"keyC", keyC},
                          {"key_X", key_X},
                          {"key_Y", key_Y},
                          {"key_Z", key_Z},
                          {"keyX", keyX},
                          {"keyY", keyY}});
}

// A peer's record sets the eight flags that reading gives, and nothing else of the fighter.
void BasicPerson::setKeyObj(const Value& keys) {
    if (!keys.isRecord()) return;
    const std::pair<std::string_view, int*> flags[] = {
        {"keyA", &keyA},   {"keyB", &keyB},   {"keyC", &keyC}, {"key_X", &key_X},
        {"key_Y", &key_Y}, {"key_Z", &key_Z}, {"keyX", &keyX}, {"keyY", &keyY}};
    // Names absent from the record keep their present value. The flags are written directly, so no
    // handler runs, no label plays and no listener hears of it.
    for (const auto& [name, flag] : flags)
        if (keys.has(name)) *flag = keys[name].toInt();
}

// The recogniser.

std::string BasicPerson::Keys::mapName(std::string_view key) const {
    // Sides are named by the facing at the moment of the event: "left" is "后" for a fighter facing
    // right and "前" for one facing left. Keys other than the four directions keep their names.
    const bool isRight = fighter.gameDirection() == 1;
    if (key == "up") return "上";
    if (key == "down") return "下";
    if (key == "left") return isRight ? "后" : "前";
    if (key == "right") return isRight ? "前" : "后";
    return std::string(key);
}

void BasicPerson::Keys::cancelHold(const std::string& key) {
    const auto found = holdIDCatch.find(key);
    if (found == holdIDCatch.end()) return;
    ZSetTimeout::clearTimeout(found->second);
    holdIDCatch.erase(found);
}

void BasicPerson::Keys::trim() {
    auto& presses = fighter.keyDirectionArr;
    if (presses.size() > kHistoryLength) {
        std::vector<KeyPress> trimmed;
        // Held presses are kept because their release still has to find them. With 11 records and
        // one held among the oldest six, five go and six remain.
        for (size_t i = 0; i < presses.size(); ++i) {
            if (i < kTrimmedOldest && !presses[i].isHeld()) continue;
            trimmed.push_back(presses[i]);
        }
        presses = std::move(trimmed);
    }
    // Removing one is enough, since `addKeyList` trims after each single push.
    if (presses.size() > kHistoryBound) presses.erase(presses.begin());
}

bool BasicPerson::addKeyList(std::string key, bool isKeyDown) {
    if (isDie) return false;

    auto& keys = *keys_.operator->();
    const double now = Clock::now();
    const std::string k = keys.mapName(key);
    // Done for presses and releases alike: a release before 200 ms stops the hold, and a repeated
    // press starts its time again.
    keys.cancelHold(k);
    if (isKeyDown) {
        if (isAmong(k, kHoldKeys)) {
            keys.holdIDCatch[k] = ZSetTimeout::setTimeout(keys.bind(&Keys::holdStep), kHoldMs, k);
        }
        keyDirectionArr.push_back({.k = k, .t = now});
        keys.trim();
        // The index is taken after trimming, which may have shifted the records. The new press is
        // still last, being held and beyond the oldest six.
        return keyStart(keyDirectionArr.size() - 1);
    }
    std::optional<size_t> released;
    // One release closes all open records of its key, as repeated presses may have left several.
    // `keyEnd` is then given the oldest of them.
    for (size_t i = 0; i < keyDirectionArr.size(); ++i) {
        auto& press = keyDirectionArr[i];
        if (press.k != k || !press.isHeld()) continue;
        press.et = now;
        if (!released) released = i;
    }
    return released ? keyEnd(*released) : false;
}

bool BasicPerson::Keys::tryStrings(const std::vector<std::string>& strings) {
    if (!hasSkillRows()) return false;
    for (const auto& string : strings) {
        // Tested before each string, because a lookup that answered false may still have disposed
        // of the fighter.
        if (fighter.isDispose()) return false;
        if (fighter.execSkillAction(string)) return true;
    }
    return false;
}

bool BasicPerson::keyStart(size_t index) {
    if (index >= keyDirectionArr.size()) return false;
    // A copy, so the strings do not depend on a reference into the history.
    const KeyPress press = keyDirectionArr[index];
    std::vector<std::string> strings;
    if (press.hold) {
        const std::string held = press.k + "蓄";
        const size_t count = keyDirectionArr.size();
        if (count >= 2) {
            const auto& before = keyDirectionArr[count - 2];
            // With 前 tapped at 0 and a pressed at 150 and held, the timer fires near 350 and gives
            // "前;a蓄", then "a蓄". The gap is between the two presses, and a former press that
            // became a hold itself does not chain.
            if (!before.hold && press.t - before.t < kChainMs) strings.push_back(before.k + ";" + held);
        }
        strings.push_back(held);
    } else {
        std::vector<std::string> chain = {press.k};
        // The key before must still be down, however long ago it was pressed; the one before that
        // need only precede it by less than 230 ms. With 下 at 0, 前 at 100 and still held, and a at
        // 400, the order is "下;前;a", "前;a", "a", longest first.
        if (index >= 1 && keyDirectionArr[index - 1].isHeld()) {
            const auto& before = keyDirectionArr[index - 1];
            chain.insert(chain.begin(), before.k + ";" + press.k);
            if (index >= 2 && before.t - keyDirectionArr[index - 2].t < kChainMs)
                chain.insert(chain.begin(), keyDirectionArr[index - 2].k + ";" + chain.front());
        }
        strings = std::move(chain);
    }
    return keys_->tryStrings(strings);
}

void BasicPerson::holdStart(const std::string& key) {
    keys_->cancelHold(key);
    // Searches from the newest record, as older presses of the same key may still be in the
    // history.
    for (size_t i = keyDirectionArr.size(); i-- > 0;) {
        if (keyDirectionArr[i].k != key) continue;
        // Set before `keyStart`, which builds the "蓄" strings only for a press marked so. `keyEnd`
        // reads the same mark at the release.
        keyDirectionArr[i].hold = true;
        keyStart(i);
        return;
    }
}

bool BasicPerson::keyEnd(size_t index) {
    const std::string k = keyDirectionArr[index].k;
    keys_->cancelHold(k);
    if (execSkillAction(k + "抬起")) return true;
    // The skill just tried may have disposed of the fighter or shortened the history, so the index
    // is tested again before it is used.
    if (isDispose() || index >= keyDirectionArr.size()) return false;
    // Two semicolons mean a string of three keys, such as "下;前;a"; that one is ended before any
    // string built from this release.
    if (std::ranges::count(currDownKey_, ';') == 2 && endSkillAction(currDownKey_)) return true;
    if (isDispose() || index >= keyDirectionArr.size()) return false;

    KeyPress& released = keyDirectionArr[index];
    const KeyPress* before = index > 0 ? &keyDirectionArr[index - 1] : nullptr;
    std::string ending = k;
    bool isChained = false;
    bool isDouble = false;
    if (released.hold) {
        ending = k + "蓄";
        if (before && !before->hold && released.t - before->t < kChainMs) {
            ending = before->k + ";" + ending;
            isChained = true;
        }
    } else if (before && before->k == k && released.et - before->t < kDoubleTapMs) {
        released.isDouble = isDouble = true;
        ending = k + "双击";
    }
    if (!keys_->hasSkillRows()) return false;

    // Copied now because the skill calls below may change the history and leave `released`
    // pointing at nothing.
    const bool isHold = released.hold;
    // A double tap starts a skill of its own rather than ending one. If none takes it, the release
    // ends the plain key as usual.
    if (isDouble) {
        if (execSkillAction(ending)) return true;
        ending = k;
    }
    if (endSkillAction(ending)) return true;
    // A chained hold falls back step by step: "前;a蓄", "a蓄", then "a". An unchained hold tries "a蓄"
    // and "a", and a simple tap only "a".
    if (isChained && endSkillAction(k + "蓄")) return true;
    return isHold && endSkillAction(k);
}

}  // namespace quorin
