/*
 * Turns touches on an on-screen pad into key presses and releases for the attached control, and
 * keeps the stored choice of pad and scheme. `showContral` attaches the control and places the
 * pad; from then on `touchHandle` works out a key and `send` passes it on. The base pad tests
 * button rectangles, while the stick and the button pad measure an offset from a centre and share
 * `runKeys`, which remembers the held keys between touch events. `curr` is the latest pad built,
 * and its successor takes over its visibility. Showing and hiding run through a delay and then a
 * fade.
 */
#include "game/ui/ZContralView.h"

#include <cmath>
#include <numbers>

#include "game/input/ZContral.h"
#include "platform/display/Sprite.h"
#include "platform/input/Touch.h"
#include "platform/storage/LocalStore.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ListenerList.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr std::string_view kStoreName = "config";
// The same name that `RoundControl` is registered under below; change the two together.
constexpr std::string_view kDefaultClass = "com.velkor.quorin.ui.RoundControl";
constexpr std::string_view kDefaultModel = "RoundControl.zmc";
constexpr int kDefaultType = 2;

/// A change of visibility waits this long, on the wall clock, and then fades.
constexpr double kShowDelayMs = 500;
constexpr double kFadeSeconds = 1;
/// The thumb must travel this far up (times `powerScale`) before a touch that began aside may jump.
constexpr double kUpTravel = 100;
constexpr double kStickDeadZoneShare = 0.6;
constexpr double kButtonDeadZone = 50;
constexpr double kKnobBackSeconds = 0.2;

// These stay empty until the first read, and the setters keep them in step with the store
// afterwards.
std::optional<int> storedType;
std::optional<std::string> storedClass;
std::optional<std::string> storedModel;
ListenerList typeListeners;

Value stored(Key key) {
    return LocalStore::open(kStoreName)->get(key);
}

void store(Key key, const Value& value) {
    const auto config = LocalStore::open(kStoreName);
    config->set(key, value);
    config->flush();
}

// A missing, non-text or empty stored value gives `fallback`. The result refers to the cache
// itself, so a later write changes the string that a caller still holds.
const std::string& textSetting(std::optional<std::string>& cache, Key key, std::string_view fallback) {
    if (!cache) {
        const Value value = stored(key);
        cache = value.isText() && !value.toText().empty() ? value.toText() : std::string(fallback);
    }
    return *cache;
}

void writeTextSetting(std::optional<std::string>& cache, Key key, std::string_view fallback,
                      const std::string& value) {
    // An unchanged value is not written, so choosing the default while nothing is stored leaves
    // the store without an entry.
    if (textSetting(cache, key, fallback) == value) return;
    store(key, value);
    cache = value;
}

std::string_view opposite(std::string_view key) {
    if (key == "left") return "right";
    if (key == "right") return "left";
    if (key == "up") return "down";
    if (key == "down") return "up";
    return {};
}

// The y axis points down, so straight up is -90: (10, 0) gives 0 and (0, -10) gives -90.
double degreesOf(Point offset) {
    return std::atan2(offset.y, offset.x) * 180 / std::numbers::pi;
}

// Both ends are excluded: exactly -45 counts as right and exactly -135 as left in `directionOf`.
bool isInUpSector(double angle) {
    return angle > -135 && angle < -45;
}

using V = ZContralView;
const auto kViewClass =
    defineClass<V, ZUI>("com.velkor.quorin.game.ZContralView")
        .constructor<Value>()
        .method("showContral", &V::showContral)
        .staticProperty("contralType", Function(&V::contralType), Function(&V::setContralType))
        .staticFunction("addContralTypeModifyListener", Function(&V::addContralTypeModifyListener))
        .staticFunction("removeContralTypeModifyListener", Function(&V::removeContralTypeModifyListener));
const auto kRoundClass =
    defineClass<RoundControl, ZContralView>("com.velkor.quorin.ui.RoundControl").constructor<Value>();
const auto kButtonClass =
    defineClass<ButtonContral, ZContralView>("com.velkor.quorin.ui.ButtonContral").constructor<Value>();

}  // namespace

// Settings.

int ZContralView::contralType() {
    // Zero stands for "not set" and becomes the default, 2.
    if (!storedType) {
        const int type = toInt(stored("contralType").toNumber());
        storedType = type == 0 ? kDefaultType : type;
    }
    return *storedType;
}

void ZContralView::setContralType(int type) {
    store("contralType", type);
    // The cache must change before the listeners run, or one that reads `contralType()` would
    // still get the old type. They are told even when the type is the same as before.
    storedType = type == 0 ? kDefaultType : type;
    typeListeners.notify();
}

const std::string& ZContralView::contralClass() {
    return textSetting(storedClass, "contralClass", kDefaultClass);
}

void ZContralView::setContralClass(const std::string& path) {
    writeTextSetting(storedClass, "contralClass", kDefaultClass, path);
}

const std::string& ZContralView::contralModel() {
    return textSetting(storedModel, "contralModel", kDefaultModel);
}

void ZContralView::setContralModel(const std::string& model) {
    writeTextSetting(storedModel, "contralModel", kDefaultModel, model);
}

void ZContralView::addContralTypeModifyListener(const Function& fun) {
    typeListeners.add(fun);
}

void ZContralView::removeContralTypeModifyListener(const Function& fun) {
    typeListeners.remove(fun);
}

// Gives the right edge of a pad centred in the left half of the stage, otherwise 0. On a stage
// 1000 wide, a pad drawn from 40 to 300 has its centre at 170 and gives 300; one drawn from 700 to
// 900 gives 0.
double ZContralView::shownReachFromLeft() {
    const Rect drawn = shownDrawnBounds();
    if (drawn.isEmpty() || drawn.center().x >= Util::stageW / 2) return 0;
    return drawn.right();
}

Rect ZContralView::shownDrawnBounds() {
    const auto& pad = curr;
    if (!pad || pad->isDisposed() || !pad->stage() || !pad->visible()) return {};
    // The pad's clip fills the stage; what it draws is the stick or the buttons.
    Rect drawn;
    for (int i = 0; i < pad->numChildren(); ++i) {
        const Rect bounds = pad->getChildAt(i)->getBounds(nullptr);
        // The first box replaces the empty rectangle, so the origin is not drawn into the union.
        drawn = drawn.isEmpty() ? bounds : drawn.united(bounds);
    }
    return drawn;
}

// The base pad.

std::string_view ZContralView::padClipName(std::string_view mcName) {
    return Util::isPad ? std::string_view("UIPad") : mcName;
}

void ZContralView::construct(const Value& libObj, std::string_view mcName, double, bool, bool,
                             bool blendMode) {
    ZUI::construct(libObj, mcName, false, 1, blendMode);
    // The three buttons count only as a full set. If one is missing the list is emptied, and the
    // base `touchHandle` then finds nothing to press.
    for (const auto name : {"left", "right", "up"}) {
        const auto display = optionalChild(name);
        if (!display) {
            buttons_.clear();
            break;
        }
        display->setAlpha(1);
        buttons_.push_back({name, display, {}});
    }
    addEventListener(TouchEvent::TOUCH, bind(&ZContralView::touchHandle));
    setTouchable(false);
    setAlpha(0);

    // A pad that replaces one still on the stage starts in the same state, without delay or fade.
    // Any alpha above 0 counts as shown, so a pad caught halfway through a fade hands on "shown".
    const auto last = curr;
    if (last && last != this && !last->isDisposed() && last->stage()) {
        const bool isShown = last->alpha() != 0;
        isRequestedVisible_ = isShown;
        setAlpha(isShown ? 1 : 0);
        setTouchable(isShown);
    } else {
        setVisible(true);
    }
    curr = this;
}

void ZContralView::dispose() {
    removeEventListener(TouchEvent::TOUCH, bind(&ZContralView::touchHandle));
    // A newer pad may already have taken `curr`, and disposing the old one must not clear it.
    if (curr == this) curr = nullptr;
    Tween::cancel(fade_);
    Timer::clear(std::exchange(delayTimer_, 0));
    removeFromParent();
    zc = nullptr;
    ZUI::dispose();
}

void ZContralView::showContral(const Ref<ZContral>& control) {
    control->addToStage(this);
    if (mcObj().opt("screenW").isNumber() && mcObj().opt("floorHeight").isAbsent())
        setSize(Util::stageW, Util::stageH);
    // Stands the pad on the bottom edge, so the size has to be settled first: a height of 200 on a
    // stage of 640 gives y = 440.
    setY(Util::stageH - height());
    zc = control;
    guardQuietly([&] {
        // Touches are compared with these stage rectangles, which are a snapshot taken after the
        // pad is placed. Moving or resizing the pad later does not update them.
        for (auto& button : buttons_) button.stageRect = button.display->getBounds(nullptr);
    });
}

// Records the wish and restarts the delay; a repeated wish leaves the running timer alone. Hiding
// at 0 ms and showing again at 300 ms cancels the first timer, and the one fade at 800 ms goes to
// "shown". A control of type 2 turns each request into hiding.
void ZContralView::setVisible(bool visible) {
    if (isDisposed()) return;
    if (zc && zc->type() == 2) visible = false;
    if (visible == isRequestedVisible_) return;
    isRequestedVisible_ = visible;
    Timer::clear(delayTimer_);
    // The captured reference keeps the pad alive while the timer waits, and the wish is read when
    // it fires.
    delayTimer_ = Timer::setTimeout([this, self = Ref<ZContralView>(this)] { fadeTo(isRequestedVisible_); },
                                    kShowDelayMs);
}

void ZContralView::fadeTo(bool isVisible) {
    delayTimer_ = 0;
    if (isDisposed()) return;
    // A pad asked for before it was attached to a control of type 2 stays hidden all the same.
    if (zc && zc->type() == 2) isVisible = isRequestedVisible_ = false;
    // Touch switches at once rather than after the fade, so a pad that is fading out no longer
    // takes touches.
    setTouchable(isVisible);
    Tween::cancel(fade_);
    fade_ =
        Tween::to(Value(this), kFadeSeconds, {{"alpha", isVisible ? 1.0 : 0.0}}, {.transition = "easeOut"});
}

void ZContralView::send(const std::string& key, bool isKeyDown) {
    if (zc) zc->keyDown(key, isKeyDown);
}

// A touch that began on "up" keeps it until the finger lifts. Otherwise sliding switches between
// left and right, sliding off both keeps the last one pressed, and sliding onto "up" does not
// press it.
void ZContralView::touchHandle(const TouchEvent& event) {
    const Ref<DisplayObject> self(this);
    if (const auto touch = event.getTouch(self, TouchPhase::began)) {
        // The order decides where rectangles overlap: "up" wins over the sides.
        for (const auto name : {"up", "left", "right"}) {
            for (const auto& button : buttons_) {
                if (button.key == name && button.stageRect.contains(touch->global)) {
                    press(name);
                    return;
                }
            }
        }
    } else if (const auto touch = event.getTouch(self, TouchPhase::moved)) {
        if (pressed_ == "up") return;
        for (const auto& button : buttons_) {
            if (button.key != "up" && button.stageRect.contains(touch->global)) press(button.key);
        }
    } else if (event.getTouch(self, TouchPhase::ended)) {
        press({});
    }
}

// Releases the old button before pressing the new one, so the control gets the key-up first. An
// empty name matches no button and therefore only releases.
void ZContralView::press(std::string_view button) {
    if (button == pressed_) return;
    for (const auto& each : buttons_) {
        if (each.key != pressed_) continue;
        send(each.key, false);
        each.display->setAlpha(1);
        each.display->setBlendMode(BlendMode::NORMAL);
    }
    pressed_ = button;
    for (const auto& each : buttons_) {
        if (each.key != pressed_) continue;
        send(each.key, true);
        each.display->setBlendMode(BlendMode::ADD);
    }
}

// Picks a key for an offset from the centre, and never "down" or an empty one. Inside the dead
// zone the sign of x decides, with x = 0 counting as left. With a dead zone of 50, (20, -80) lies
// at about -76 degrees and gives "up", or "right" while up is not allowed.
std::string ZContralView::directionOf(Point offset, double deadZone, bool isUpAllowed) {
    const std::string side = offset.x > 0 ? "right" : "left";
    if (std::hypot(offset.x, offset.y) <= deadZone) return side;
    const double angle = degreesOf(offset);
    if (isInUpSector(angle)) return isUpAllowed ? "up" : side;
    if (angle >= -45 && angle <= 45) return "right";
    if (std::abs(angle) >= 135) return "left";
    // Only the lower sector, between 45 and 135 degrees, gets here.
    return side;
}

// Pads of held keys.

bool HeldKeysPad::isHeld(const std::string& key) const {
    return held_.opt(key).truthy();
}

// Sends the key once, however often it is asked for. The opposite key is only marked as not held,
// with no key-up sent, so turning back to it sends a new key-down.
void HeldKeysPad::hold(const std::string& key) {
    if (isHeld(key)) return;
    held_.set(key, true);
    send(key, true);
    if (const auto other = opposite(key); !other.empty()) held_.set(other, false);
}

void HeldKeysPad::letGo(const std::string& key) {
    if (!isHeld(key)) return;
    held_.set(key, false);
    send(key, false);
}

void HeldKeysPad::letGoAll() {
    for (const auto key : {"up", "down", "left", "right"}) letGo(key);
}

// Must run at the start of each touch, before `runKeys`, which otherwise judges the new touch by
// the state of the last one.
void HeldKeysPad::beginTravel(double stageY) {
    travelY_ = 0;
    beganInUp_ = false;
    startY_ = stageY;
    isFirstRun_ = true;
}

void HeldKeysPad::travel(double stageY) {
    // This is the distance from the start in either vertical direction, not the path covered, so
    // it shrinks when the finger comes back.
    travelY_ = std::abs(stageY - startY_);
}

// Turns one finger position into held keys and returns the direction. `straightUp` drops the side
// key during "up"; without it the side key stays down along with "up".
std::string HeldKeysPad::runKeys(Point offset, double deadZone, bool straightUp) {
    const bool isBeyond = std::hypot(offset.x, offset.y) > deadZone;
    if (isFirstRun_ && isBeyond && isInUpSector(degreesOf(offset))) beganInUp_ = true;
    // Keeps a sideways slide from jumping by accident. With a `powerScale` of 1.5, a touch that
    // began at the side must get more than 150 from its starting height; one that began in the up
    // sector may go up throughout.
    const bool isUpAllowed = isFirstRun_ || beganInUp_ || travelY_ > kUpTravel * Util::powerScale;
    isFirstRun_ = false;

    const std::string direction = directionOf(offset, deadZone, isUpAllowed);
    if (direction != "up") {
        letGo("up");
        letGo("down");
        hold(direction);
        return direction;
    }
    const std::string heldSide = isHeld("right") ? "right" : "left";
    // Type 1 sends "down" for an upward move, yet the method still returns "up", which is what the
    // button pad lights.
    if (contralType() == 1) {
        letGo(heldSide);
        hold("down");
    } else if (straightUp) {
        letGo(heldSide);
        hold("up");
    } else {
        const std::string side = offset.x > 0 ? "right" : "left";
        if (!isHeld(side)) {
            held_.set(std::string(opposite(side)), false);
            hold(side);
        }
        hold("up");
    }
    return direction;
}

// The stick.

void RoundControl::construct(const Value& libObj, std::string_view mcName, double scale, bool delayInit,
                             bool isReplay, bool blendMode) {
    ZContralView::construct(libObj, padClipName(mcName), scale, delayInit, isReplay, blendMode);
    nail_ = child("nail");
    rest_ = {nail_->x(), nail_->y()};
    // The width of the area serves as the radius, not the diameter. A width of 84 lets the knob
    // travel 84 and gives a dead zone of 50, rounded down from 50.4.
    radius_ = areaBox("r").width;
    deadZone_ = std::floor(radius_ * kStickDeadZoneShare);
}

void RoundControl::dispose() {
    // Stops the return tween before the base class takes the pad and its knob apart.
    Tween::cancel(back_);
    ZContralView::dispose();
}

void RoundControl::touchHandle(const TouchEvent& event) {
    const Ref<DisplayObject> self(this);
    if (const auto touch = event.getTouch(self, TouchPhase::began)) {
        beginTravel(touch->global.y);
        runStick(globalToLocal(touch->global));
    } else if (const auto touch = event.getTouch(self, TouchPhase::moved)) {
        travel(touch->global.y);
        runStick(globalToLocal(touch->global));
    } else if (event.getTouch(self, TouchPhase::ended)) {
        letGoAll();
        Tween::cancel(back_);
        back_ = Tween::to(Value(nail_), kKnobBackSeconds, {{"x", rest_.x}, {"y", rest_.y}},
                          {.transition = "easeOutBack"});
    }
}

void RoundControl::runStick(Point local) {
    // A return still running from the last touch would pull the knob away from the finger.
    Tween::cancel(back_);
    Point offset = local - rest_;
    const double length = std::hypot(offset.x, offset.y);
    Point knobAt = local;
    // Holds the knob on the rim: with radius 80, an offset of (120, 160) has length 200 and is
    // scaled by 0.4 to (48, 64). The keys below still use the full offset.
    if (length > radius_ && length > 0) knobAt = rest_ + offset * (radius_ / length);
    nail_->setX(knobAt.x);
    nail_->setY(knobAt.y);
    runKeys(offset, deadZone_, false);
}

// The button pad.

void ButtonContral::construct(const Value& libObj, std::string_view mcName, double scale, bool delayInit,
                              bool isReplay, bool blendMode) {
    ZContralView::construct(libObj, padClipName(mcName), scale, delayInit, isReplay, blendMode);
    const auto centre = child("center");
    centre_ = {centre->x(), centre->y()};
    jumpLine_ = optionalChild<ZClip>("jumpLine");
    showPressed({});
}

// Matches clips by name, so the button clips must be named like the directions that `runKeys`
// returns. An empty name turns all the pressed pictures off, and clips without one are passed
// over.
void ButtonContral::showPressed(std::string_view name) {
    for (int i = 0; i < numChildren(); ++i) {
        const auto clip = getChildAt(i).as<ZClip>();
        if (!clip) continue;
        if (const auto down = findChild(clip, "down")) down->setVisible(!name.empty() && clip->name == name);
    }
}

void ButtonContral::touchHandle(const TouchEvent& event) {
    const Ref<DisplayObject> self(this);
    if (const auto touch = event.getTouch(self, TouchPhase::began)) {
        beginTravel(touch->global.y);
        isLaneTouch_ = false;
        if (jumpLine_) {
            const Value area = jumpLine_->getCurrAreaById("热区");
            // The area is in the lane clip's own coordinates, so the touch is converted first.
            if (area.isPresent() && areaRect(area).contains(jumpLine_->globalToLocal(touch->global))) {
                isLaneTouch_ = true;
                showPressed("jumpLine");
                hold("down");
                return;
            }
        }
        runPad(globalToLocal(touch->global));
    } else if (const auto touch = event.getTouch(self, TouchPhase::moved)) {
        // A touch that began on the lane holds "down" until it ends, wherever the finger goes.
        if (isLaneTouch_) return;
        travel(touch->global.y);
        runPad(globalToLocal(touch->global));
    } else if (event.getTouch(self, TouchPhase::ended)) {
        showPressed({});
        letGoAll();
        isLaneTouch_ = false;
    }
}

void ButtonContral::runPad(Point local) {
    showPressed(runKeys(local - centre_, kButtonDeadZone, true));
}

}  // namespace quorin
