/*
 * Turns keyboard and touch input into key presses for one fighter. Most input ends in keyDown,
 * which records the state of the key, drops repeats, offers the key to keyListener and then hands
 * it to the peer, if there is one, or to contral, which calls the fighter's handler. Drags of type
 * 2 skip that path and call the fighter directly. While a window holds the keyboard or the game is
 * paused, presses from the keyboard are kept back, and direction keys still down are played
 * afterwards. The listeners and the touch quad are set up by construct and taken down by dispose.
 */
#include "game/input/ZContral.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/ui/ZContralView.h"
#include "game/world/ZWorld.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Quad.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/Touch.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Display.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = ZContral;

/// The windows that hold the keyboard.
std::vector<Weak<Object>> keyHolders_;

const auto kClass = defineClass<C>("com.velkor.quorin.game.ZContral")
                        .method("start", &C::start, {1})
                        .method("stop", &C::stop, {false})
                        .method("keyDown", &C::keyDown)
                        .method("updateContralView", &C::updateContralView)
                        .method("addTouchBeginListener", &C::addTouchBeginListener)
                        .method("removeTouchBeginListener", &C::removeTouchBeginListener)
                        .property("touchable", &C::touchable, &C::setTouchable)
                        .property("visible", &C::visible, &C::setVisible)
                        .property("isContralStop", &C::isContralStop)
                        .field("keyListener", &C::keyListener)
                        .field("isTouchIco", &C::isTouchIco)
                        .field("libObj", &C::libObj);

/// The virtual keys and the keyboard keys that press them, in this order.
constexpr std::pair<std::string_view, int> kVirtualKeys[] = {
    {"up", 'W'},    {"down", 'S'}, {"left", 'A'},
    {"right", 'D'}, {"lock", 'Z'}, {"a", 'J'},
    {"b", 'K'},     {"c", 'L'},    {"d", KeyCode::SEMICOLON},
    {"x", 'N'},     {"y", 'M'},    {"z", KeyCode::COMMA},
    {"u", 'U'},     {"i", 'I'},    {"o", 'O'}};

/// The keys whose press, held back from the fighter, still counts once he has the keyboard again.
constexpr std::string_view kDirectionKeys[] = {"left", "right", "down", "up"};

using KeyHandler = void (*)(BasicPerson&, bool);

/// The fighter's handler of each virtual key that reaches it by name.
constexpr std::pair<std::string_view, KeyHandler> kKeyHandlers[] = {
    {"up", [](BasicPerson& p, bool d) { p.key_up(d); }},
    {"down", [](BasicPerson& p, bool d) { p.key_down(d); }},
    {"left", [](BasicPerson& p, bool d) { p.key_left(d); }},
    {"right", [](BasicPerson& p, bool d) { p.key_right(d); }},
    {"a", [](BasicPerson& p, bool d) { p.key_a(d); }},
    {"b", [](BasicPerson& p, bool d) { p.key_b(d); }},
    {"c", [](BasicPerson& p, bool d) { p.key_c(d); }},
    {"d", [](BasicPerson& p, bool d) { p.key_d(d); }},
    {"x", [](BasicPerson& p, bool d) { p.key_x(d); }},
    {"y", [](BasicPerson& p, bool d) { p.key_y(d); }},
    {"z", [](BasicPerson& p, bool d) { p.key_z(d); }},
    {"u", [](BasicPerson& p, bool d) { p.key_u(d); }},
    {"i", [](BasicPerson& p, bool d) { p.key_i(d); }},
    {"o", [](BasicPerson& p, bool d) { p.key_o(d); }},
};

// Swipes travel through keyDown as keys with these names. The up and down ones act as lane keys in
// contral; the left and right ones have no entry in kKeyHandlers, so there they get no further
// than addKeyList.
constexpr std::string_view kSwipeUp = "上滑";
constexpr std::string_view kSwipeDown = "下滑";
constexpr std::string_view kSwipeLeft = "左滑";
constexpr std::string_view kSwipeRight = "右滑";

/// How long after leaving idle, walk or run a lane key may still cut into the start of a move.
constexpr double kLaneCutInMs = 200;
/// Labels that a lane key may cut into, besides the first attack.
constexpr std::string_view kLaneCutInLabels[] = {"起跑", "跑", "跑停", "速撞结束"};

/// A swipe must cover its length within this time; a longer pause between two samples starts it anew.
constexpr double kSwipeWindowMs = 150;
constexpr double kSwipeGapMs = 50;
// Multiplied by Util::powerScale in construct: a scale of 0.5 makes checkLen_ 100. The drags of
// type 2 use the same length as their step.
constexpr double kSwipeLength = 200;
/// A type-2 touch that never walked taps the world unless it was held longer than this. A mouse button often
/// stays down for more than a tenth of a second, and a slow frame makes a press seem longer still.
constexpr double kTapMs = 500;

// With either label the fighter has a use of his own for "down", so isLaneKey leaves that key to
// key_down.
bool hasUpDownIdle(const BasicPerson& bp) {
    return bp.getIsExistLabel("飞待机") || bp.getIsExistLabel("蹲待机");
}

bool isLaneKey(const std::string& key, const BasicPerson& bp) {
    if (key == kSwipeUp || key == kSwipeDown) return true;
    return key == "down" && !hasUpDownIdle(bp);
}

// The first attack is compared only when it has a name; otherwise an empty current label would
// match an empty firstActLabel and count as a move to cut into.
bool mayCutIntoLabel(const BasicPerson& bp) {
    const auto& label = bp.getCurrLabel();
    if (!bp.firstActLabel.empty() && label == bp.firstActLabel) return true;
    for (const auto name : kLaneCutInLabels)
        if (label == name) return true;
    return false;
}

}  // namespace

// Gives 0 for a name that is not in the table, such as that of a swipe.
int ZContral::getKeyCode(std::string_view k) {
    for (const auto& [name, code] : kVirtualKeys)
        if (name == k) return code;
    return 0;
}

// Plays one key on the given fighter, past the record, the listener and the peer, which are
// keyDown's concern. The answer is false when addKeyList takes an "a" or a handler from the table
// throws; a key without a handler still gives true.
bool ZContral::contral(const std::string& key, const Ref<BasicPerson>& bp, bool isKeyDown) {
    if (ZGameSprite::isDebugArea) Log::debug(fmt::format("{} {}", key, isKeyDown));
    // addKeyList stands on the left so that it runs for every key, though its answer counts for
    // "a" alone.
    if (bp->addKeyList(key, isKeyDown) && key == "a") return false;

    if (isLaneKey(key, *bp)) {
        // With gotoNoWaitTime at 1000, a lane key at 1150 may cut in and one at 1200 may not. A
        // release passes the same test as a press.
        const bool isRecent = ZSetTimeout::getNow() - bp->gotoNoWaitTime < kLaneCutInMs;
        if (!bp->isUnderAttack() && isRecent && mayCutIntoLabel(*bp)) bp->isHoleMovie = false;
        // Comes after isHoleMovie is cleared, so that key_y already finds the move open to
        // interruption. The return keeps a "down" used as a lane key from reaching key_down as
        // well.
        bp->key_y(isKeyDown);
        return true;
    }
    for (const auto& [name, handler] : kKeyHandlers) {
        if (name != key) continue;
        try {
            handler(*bp, isKeyDown);
        } catch (const std::exception& error) {
            // A failing handler costs this one key and is logged; the error does not travel on
            // into the event that brought the key.
            Log::debug(fmt::format("keyErr:{} {}", error.what(), key), Log::ERROR);
            return false;
        }
        break;
    }
    return true;
}

// A fighter that is no BasicPerson, or is disposed of already, leaves an idle control: no
// listeners, no quad and no claim on the shared instance. The record of keys is made before that
// test, so it exists either way.
void ZContral::construct(const Ref<ZGameSprite>& fighter, const Value& lib, const Value& peer, int type) {
    keyTypeObj = Value::record();
    const auto person = fighter.as<BasicPerson>();
    if (!person || person->isDisposed()) return;

    bp_ = person;
    libObj = lib;
    sync = peer;
    instance = this;

    // The quad is fully transparent and exists to catch touches. It goes directly above the world,
    // so that whatever already lies higher in the same parent stays above it.
    touchQuad_ = make<Quad>(Util::stageW, Util::stageH, 0);
    touchQuad_->setAlpha(0);
    if (const auto world = ZWorld::instance; world && world->parent()) {
        const auto parent = world->parent();
        parent->addChildAt(touchQuad_, parent->getChildIndex(world) + 1);
    } else {
        Util::root()->addChild(touchQuad_);
    }
    NativeStage::instance()->addEventListener(KeyEvent::KEY_DOWN, bind(&ZContral::keyHandle));
    NativeStage::instance()->addEventListener(KeyEvent::KEY_UP, bind(&ZContral::keyHandle));
    Util::addPauseModifyListener(bind(&ZContral::takeHeldBackKeys));
    touchQuad_->addEventListener(TouchEvent::TOUCH, bind(&ZContral::touchHandle));
    isListening_ = true;

    checkW_ = std::floor(Util::stageW / 2);
    checkLen_ = kSwipeLength * Util::powerScale;
    updateContralView(lib);
    // Must follow updateContralView, since start sets the visibility of the view built there.
    start(type);
}

void ZContral::dispose() {
    // The flag keeps a second dispose, or one after a construct that stopped early, from removing
    // listeners that are not there.
    if (isListening_) {
        NativeStage::instance()->removeEventListener(KeyEvent::KEY_DOWN, bind(&ZContral::keyHandle));
        NativeStage::instance()->removeEventListener(KeyEvent::KEY_UP, bind(&ZContral::keyHandle));
        Util::removePauseModifyListener(bind(&ZContral::takeHeldBackKeys));
        isListening_ = false;
    }
    // A newer control may have taken the shared place meanwhile; it must keep it.
    if (instance == this) instance = nullptr;
    // The member is emptied before the quad is disposed of, so code that runs during the disposal
    // finds null and not a dying object.
    if (touchQuad_) Util::disposeDisplay(std::exchange(touchQuad_, nullptr));
    if (view_) std::exchange(view_, nullptr)->dispose();
    touchBeginListeners_.clear();
    keyListener = nullptr;
    EventDispatcher::dispose();
}

// Type 2 has no pad: it hides the view, clears the world's checkTouch, and touches become drags
// and taps. Other types show the pad and set checkTouch.
void ZContral::start(int type) {
    type_ = type;
    isContralStop_ = false;
    if (bp_) bp_->isContralStart = true;
    const bool isPadShown = type != 2;
    setVisible(isPadShown);
    if (ZWorld::instance) ZWorld::instance->checkTouch = isPadShown;
}

// Ends the control and, unless noUpKey is set, lets go of all the fighter's keys, held or not, so
// that he does not go on walking or attacking.
void ZContral::stop(bool noUpKey) {
    isContralStop_ = true;
    if (bp_) bp_->isContralStart = false;
    if (!noUpKey && bp_) {
        for (auto entry = std::rbegin(kVirtualKeys); entry != std::rend(kVirtualKeys); ++entry) {
            if (entry->first == "lock") continue;
            // Calls contral directly, because keyDown would drop a release already on record and
            // would stop at isContralStop_, set above. Each release has a guard of its own, so one
            // failure does not keep the rest from being sent.
            guardQuietly([&] { contral(std::string(entry->first), bp_, false); });
        }
    }
    keyTypeObj = Value::record();
    // Direction keys kept back before the stop must not be played after a later start.
    heldBack_.clear();
}

// Adds or removes a window that holds the keyboard. What matters is the change of the whole: a
// second window opening sends no more releases, and closing one of two gives nothing back yet.
void ZContral::holdKeys(const Ref<Object>& owner, bool isHeld) {
    if (!owner) return;
    const bool wasHeld = areKeysHeld();
    // Removed first in both cases, so an owner who asks twice is listed once and a single release
    // frees the keyboard.
    std::erase(keyHolders_, Weak<Object>(owner));
    if (isHeld && !owner->isDisposed()) keyHolders_.emplace_back(owner);
    if (!wasHeld && areKeysHeld() && instance) instance->releaseKeys();
    // Safe to call while another holder remains, as takeHeldBackKeys asks areKeysHeld again and
    // then leaves its list as it is.
    if (wasHeld && instance) instance->takeHeldBackKeys();
}

// Drops holders that are gone or disposed of before it answers, so a window that closed without
// letting go does not block the keyboard for good. A paused game counts as held too.
bool ZContral::areKeysHeld() {
    std::erase_if(keyHolders_, [](const Weak<Object>& holder) {
        const auto owner = holder.lock();
        return !owner || owner->isDisposed();
    });
    return !keyHolders_.empty() || Util::realIsPauseing();
}

void ZContral::releaseKeys() {
    // The names are collected first because keyDown writes to keyTypeObj, which must not change
    // under the loop.
    std::vector<std::string> held;
    for (const auto& [key, state] : keyTypeObj.entries()) {
        if (state.truthy()) held.push_back(key.str());
    }
    for (const auto& key : held) keyDown(key, false);
}

// Runs when a holder lets go and when the pause changes. If the keyboard is still held, it returns
// before clearing the list, so the keys wait for the next call.
void ZContral::takeHeldBackKeys() {
    if (heldBack_.empty() || isContralStop_ || !bp_ || areKeysHeld()) return;
    // Keys are played in the order of the table, not that of pressing. With A and D both still
    // down, "left" goes first and "right" second, which leaves "right" as the one on record.
    for (const std::string_view key : kDirectionKeys) {
        const int keyCode = getKeyCode(key);
        // The list tells that a key was pressed, not that it still is, hence the question to
        // Input.
        if (std::ranges::find(heldBack_, keyCode) != heldBack_.end() && Input::isKeyHeld(keyCode))
            keyDown(std::string(key), true);
    }
    heldBack_.clear();
}

void ZContral::keyHandle(const KeyEvent& event) {
    if (Util::isInVandrelkit)
        Log::debug(fmt::format("keyCode:{} type:{}", event.keyCode, event.type.str()), Log::TIP);
    if (isContralStop_ || !bp_) return;
    // A direction key let go while the keyboard is held must not be played later.
    if (!event.isDown()) std::erase(heldBack_, event.keyCode);
    // A window over the world, or a frozen world, keeps the presses from the fighter; releases still pass,
    // so that nothing stays held when it goes. A direction key pressed meanwhile waits for the keyboard to
    // come back, so that a player who holds it on through the flourish of a level gained, or a window, walks,
    // jumps or changes lane after it.
    if (event.isDown() && areKeysHeld()) {
        const bool isDirection = std::ranges::any_of(
            kDirectionKeys, [&](std::string_view key) { return getKeyCode(key) == event.keyCode; });
        // The repeated presses of a key held down would otherwise fill the list with copies.
        if (isDirection && std::ranges::find(heldBack_, event.keyCode) == heldBack_.end())
            heldBack_.push_back(event.keyCode);
        return;
    }

    for (auto entry = std::rbegin(kVirtualKeys); entry != std::rend(kVirtualKeys); ++entry) {
        if (entry->second != event.keyCode) continue;
        // The lock acts on the press alone and stays out of keyDown, so it is neither recorded nor
        // offered to keyListener nor sent to the peer.
        if (entry->first == "lock") {
            if (event.isDown()) lockTarget();
        } else {
            keyDown(std::string(entry->first), event.isDown());
        }
        return;
    }
}

// Works as a switch: with a standing target it lets go, otherwise it looks for a new one. The
// search runs from the end of the world's list and takes the first standing fighter of another
// group: from own A, foe B, fallen foe C it takes B.
void ZContral::lockTarget() {
    const auto ai = bp_->getAi();
    if (!ai) return;
    // A lock on a foe who has fallen is gone already: the key locks onto the next one.
    const auto isStanding = [](const Ref<ZGameSprite>& foe) {
        return foe && !foe->isDie && !foe->isDispose();
    };
    if (isStanding(ai->target)) {
        ai->target = nullptr;
        return;
    }
    // Cleared before the search, so that a fallen foe does not stay as target when there is no
    // world or nobody to find.
    ai->target = nullptr;
    const auto world = ZWorld::instance;
    if (!world) return;
    for (auto other = world->persons.rbegin(); other != world->persons.rend(); ++other) {
        if (isStanding(*other) && (*other)->group() != bp_->group()) {
            ai->target = *other;
            return;
        }
    }
}

void ZContral::keyDown(const std::string& key, bool isKeyDown) {
    const Value recorded = keyTypeObj.opt(key);
    // Drops the repeats of a held key and second releases. A key without a record passes in either
    // direction, because an absent value is no bool.
    if (recorded.isBool() && recorded.truthy() == isKeyDown) return;
    if (isKeyDown && bp_) {
        // Only the record forgets the opposite key: no release of it is sent.
        if (key == "right") keyTypeObj.set("left", false);
        // With the opposite key marked as up, its next press passes the repeat check above.
        if (key == "left") keyTypeObj.set("right", false);
        if (key == "up") keyTypeObj.set("down", false);
        // For a fighter without this label "down" leaves the record of "up" alone.
        if (key == "down" && bp_->getIsExistLabel("飞待机")) keyTypeObj.set("up", false);
    }
    // Written before the listener and the stop check, so the record follows the key even when the
    // fighter does not get it.
    keyTypeObj.set(key, isKeyDown);

    if (keyListener) {
        // A listener that throws leaves this false, and the key goes on to the fighter.
        bool isTaken = false;
        guardQuietly([&] { isTaken = keyListener(key, isKeyDown).truthy(); });
        if (isTaken) return;
    }
    if (isContralStop_) return;
    // With a peer the key is sent and not played here; the return holds even when there is nothing
    // to send it to.
    if (sync.isPresent()) {
        if (const auto peer = sync.as<Object>()) {
            guard("contralSyncErr:", [&] {
                const Value send = peer->getMember("sendToClient");
                if (send.isFunction())
                    send.asFunction()("contral", Value::record({{"key", key}, {"isKeyDown", isKeyDown}}));
            });
        }
        return;
    }
    // A control whose fighter is gone disposes of itself on the next key that gets this far.
    if (!bp_ || bp_->isDisposed()) {
        dispose();
        return;
    }
    contral(key, bp_, isKeyDown);
}

bool ZContral::askTouchBeginListeners(Point stagePoint) {
    bool isTaken = false;
    // Loops over a copy, since a listener may add or remove listeners while it runs. The newest is
    // asked first, and the rest are still asked after one has taken the touch.
    const auto listeners = touchBeginListeners_;
    for (auto fun = listeners.rbegin(); fun != listeners.rend(); ++fun) {
        guardQuietly([&] {
            if ((*fun)(stagePoint).truthy()) isTaken = true;
        });
    }
    return isTaken;
}

void ZContral::touchHandle(const TouchEvent& event) {
    if (isContralStop_ || !touchQuad_) return;
    if (const auto world = ZWorld::instance) {
        const Ref<TouchEvent> shared(const_cast<TouchEvent*>(&event));
        // The world has the first say; a touch it takes starts no attack, swipe or drag here.
        if (world->touchHandle(shared)) return;
    }
    // One event can carry several touches in different phases, so the three tests do not exclude
    // one another.
    if (const auto touch = event.getTouch(touchQuad_, TouchPhase::began)) touchBegin(touch->global);
    if (const auto touch = event.getTouch(touchQuad_, TouchPhase::moved)) touchMove(touch->global);
    if (const auto touch = event.getTouch(touchQuad_, TouchPhase::ended)) touchEnd(touch->global);
}

void ZContral::touchBegin(Point stagePoint) {
    touchStartTime_ = Clock::now();
    mayStillSwipe_ = true;
    mayStillTap_ = true;
    const auto parent = touchQuad_->parent();
    const Point local = parent ? parent->globalToLocal(stagePoint) : stagePoint;
    // Listeners hear of touches of type 2 as well, but their answer counts only below, where it
    // holds back the "a".
    const bool isTaken = askTouchBeginListeners(stagePoint);

    if (type_ == 2) {
        isTracking_ = true;
        anchor_ = stagePoint;
        return;
    }
    // Reset before the event goes out, so that a handler of EVENT_TOUCH_BEGIN can set it and claim
    // the touch for an icon.
    isTouchIco = false;
    guardQuietly([&] { dispatchEventWith(EVENT_TOUCH_BEGIN, false, Value(stagePoint)); });
    // The left half of the stage starts neither attack nor swipe: on a stage 1135 wide, checkW_ is
    // 567 and a touch at 566 ends here.
    if (local.x < checkW_ || isTouchIco) return;

    isTracking_ = true;
    // A touch that a listener has taken sends no "a" but is still tracked, so it can become a
    // swipe.
    if (!isTaken) keyDown("a", true);
    anchor_ = stagePoint;
    lastSampleTime_ = Clock::now();
    swipeTime_ = 0;
    swipeX_ = 0;
    swipeY_ = 0;
}

void ZContral::touchMove(Point stagePoint) {
    if (!isTracking_) return;
    if (type_ == 2) {
        dragCheck(stagePoint);
    } else if (mayStillSwipe_) {
        swipeCheck(stagePoint);
    }
}

// Adds up the steps between samples until they exceed checkLen_. With a length of 200 and samples
// 20 ms apart that each move 60 up, the fourth brings 240 in 80 ms and counts as a swipe up.
void ZContral::swipeCheck(Point stagePoint) {
    const double now = Clock::now();
    const Point step = stagePoint - anchor_;
    const double dt = now - lastSampleTime_;
    anchor_ = stagePoint;
    lastSampleTime_ = now;
    // The step that ends a long pause is dropped too; counting starts with the next sample.
    if (dt > kSwipeGapMs) {
        swipeTime_ = 0;
        swipeX_ = 0;
        swipeY_ = 0;
        return;
    }
    swipeTime_ += dt;
    // Reaching the window throws away all that was gathered, this step included, so a slow drag
    // does not grow into a swipe.
    if (swipeTime_ >= kSwipeWindowMs) {
        swipeTime_ = 0;
        swipeX_ = 0;
        swipeY_ = 0;
        return;
    }
    swipeX_ += step.x;
    swipeY_ += step.y;
    std::string_view swipe;
    // The vertical is tested first, so a diagonal beyond the length both ways counts as up or
    // down. Negative y is up.
    if (std::abs(swipeY_) > checkLen_) {
        swipe = swipeY_ < 0 ? kSwipeUp : kSwipeDown;
    } else if (std::abs(swipeX_) > checkLen_) {
        swipe = swipeX_ < 0 ? kSwipeLeft : kSwipeRight;
    }
    if (swipe.empty()) return;

    // One swipe for each touch. It is sent as a press and a release, and the "a" begun with the
    // touch is let go; the release from touchEnd is then dropped as a repeat.
    mayStillSwipe_ = false;
    keyDown(std::string(swipe), true);
    keyDown(std::string(swipe), false);
    keyDown("a", false);
}

// Turns a type 2 drag into walking. The anchor moves only when a step is complete: from 500 with a
// length of 200, reaching 720 walks right and sets the anchor to 720, and coming back to 500 walks
// left.
void ZContral::dragCheck(Point stagePoint) {
    const double dx = stagePoint.x - anchor_.x;
    if (std::abs(dx) <= checkLen_) return;
    if (dx < 0) {
        bp_->key_left(true);
    } else {
        bp_->key_right(true);
    }
    anchor_.x = stagePoint.x;
    mayStillTap_ = false;
}

void ZContral::touchEnd(Point stagePoint) {
    if (isTracking_) {
        isTracking_ = false;
        if (type_ == 2) {
            // The drag may have pressed either direction, or both in turn, so both are released.
            bp_->key_left(false);
            bp_->key_right(false);
            const auto world = ZWorld::instance;
            // A tap at 499 ms counts and one at 500 does not; a drag that has walked is no tap
            // however short it was.
            if (mayStillTap_ && Clock::now() - touchStartTime_ < kTapMs && world && world->mosterSp) {
                world->setTouchPoint(world->mosterSp->globalToLocal(stagePoint), stagePoint, 0, true);
            }
        } else {
            keyDown("a", false);
        }
    }
    // Sent for untracked touches as well, such as those on the left half.
    dispatchEventWith(EVENT_TOUCH_END, false, Value(stagePoint));
}

// Rebuilds the pad for a new library. The old view goes first, so an absent library, or a desktop
// system with automatic hiding on, leaves no view at all.
void ZContral::updateContralView(const Value& lib) {
    if (!bp_ || bp_->isDisposed()) return;
    if (view_) std::exchange(view_, nullptr)->dispose();
    if (lib.isAbsent()) return;
    const auto os = Util::getCurrOS();
    if (Util::isAutoHiddenContral && (os == "windows" || os == "mac os")) return;

    try {
        const std::string& name = ZContralView::contralClass();
        const auto found = Util::getClassByString(name);
        if (!found) throw std::runtime_error("no class " + name);
        view_ = found->createAs<ZContralView>(lib);
    } catch (const std::exception& error) {
        Log::debug(fmt::format("Zcontral:{}", error.what()));
        view_ = nullptr;
    }
    // Reached with null when the named class is missing, cannot be made or gives no view; the
    // plain view then takes its place.
    if (!view_) view_ = make<ZContralView>(lib);
    view_->showContral(this);
}

// Puts the object one place above the touch quad. Without a placed quad it goes above the world,
// and failing that onto the root.
void ZContral::addToStage(const Ref<DisplayObject>& d) {
    if (touchQuad_ && touchQuad_->parent()) {
        const auto parent = touchQuad_->parent();
        parent->addChildAt(d, parent->getChildIndex(touchQuad_) + 1);
        return;
    }
    if (const auto world = ZWorld::instance; world && world->parent()) {
        const auto parent = world->parent();
        parent->addChildAt(d, parent->getChildIndex(world) + 1);
        return;
    }
    Util::root()->addChild(d);
}

bool ZContral::touchable() const {
    return touchQuad_ && touchQuad_->touchable();
}

// Acts on the touch quad, while setVisible acts on the view: hiding the pad does not stop touches
// from arriving.
void ZContral::setTouchable(bool touchable) {
    if (touchQuad_) touchQuad_->setTouchable(touchable);
}

bool ZContral::visible() const {
    return view_ && view_->visible();
}

void ZContral::setVisible(bool visible) {
    if (view_) view_->setVisible(visible);
}

void ZContral::addTouchBeginListener(const Function& fun) {
    // A listener known already keeps its place, so adding it again does not move it forward in the
    // order of asking.
    for (const auto& known : touchBeginListeners_)
        if (known == fun) return;
    touchBeginListeners_.push_back(fun);
}

void ZContral::removeTouchBeginListener(const Function& fun) {
    std::erase(touchBeginListeners_, fun);
}

}  // namespace quorin
