/*
 * Turns touches on named displays into button looks and events. `formatButtonLogic` picks a kind
 * by the name and attaches one of three touch handlers. A push button goes from `touchDown` to
 * `release` with a shared `Press` record in `displayStatusCatch`, which also carries the hold
 * timer and the scale tween. Check boxes and radio options act as soon as the touch begins and
 * keep no record: the visibility of their selected face is the state. `init` empties the records,
 * so a press under way at that time ends without an event.
 */
#include "ui/ButtonLogic.h"

#include <unordered_map>

#include "game/ui/Children.h"
#include "hitcheck/ZHitCheck.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {
namespace {

constexpr std::string_view kCheckBoxWord = "_btnCB";
constexpr std::string_view kGroupWord = "_btnGroup";
constexpr std::string_view kBounceWord = "_弹动";
constexpr std::string_view kPressedFace = "按下";
constexpr std::string_view kSelectedFace = "选择";
constexpr std::string_view kUnselectedFace = "默认";
constexpr std::string_view kHotArea = "热区";

constexpr double kHoldMs = 1000;
constexpr double kBounceSeconds = 0.5;
constexpr double kPressedScale = 0.8;

using Self = ButtonLogic;

const auto kClass = defineStatics("ui.ButtonLogic")
                        .constant("EVENT_CLICK", Self::EVENT_CLICK)
                        .constant("EVENT_HOLDDOWN", Self::EVENT_HOLDDOWN)
                        .constant("EVENT_HOLDUP", Self::EVENT_HOLDUP)
                        .constant("EVENT_RADIO_BUTTON_SELECT", Self::EVENT_RADIO_BUTTON_SELECT)
                        .constant("EVENT_CHECK_BOX_SELECT", Self::EVENT_CHECK_BOX_SELECT)
                        .constant("EVENT_CHECK_BOX_UNSELECT", Self::EVENT_CHECK_BOX_UNSELECT)
                        .staticField("IS_BEGIN_STOP", &Self::IS_BEGIN_STOP)
                        .staticFunction("formatButtonLogic", Self::formatButtonLogic)
                        .staticFunction("removeButtonLogic", Self::removeButtonLogic)
                        .staticFunction("touchDown", Self::touchDown, {{}, true})
                        .staticFunction("touchEnd", Self::touchEnd)
                        .staticFunction("isTouchEnd", Self::isTouchEnd)
                        .staticFunction("radioButtonSelect", Self::radioButtonSelect)
                        .staticFunction("radioButtonSelectByName", Self::radioButtonSelectByName)
                        .staticFunction("getCurrSelect", Self::getCurrSelect)
                        .staticFunction("checkBoxSelect", Self::checkBoxSelect)
                        .staticFunction("getIsSelect", Self::getIsSelect);

/// What is remembered of a push button from its first press in a scene.
struct Press {
    bool down = false;
    bool holdDown = false;
    ZSetTimeout::Id holdId = 0;
    Ref<Tween> t;
    /// Where it was on the stage before it shrank; a release counts as a click only in there.
    std::optional<HitArea> downAreaObj;
    /// Its scale at rest.
    std::optional<Point> srcScale;
};

/// Never destroyed, since displays may outlive the other statics.
auto& displayStatusCatch = *new std::unordered_map<Ref<DisplayObject>, Press>;

// The pointer survives insertions but not the erasing of its entry, which `init` and `touchDown`
// may do. Fetch it again after anything that can lead there, such as an event.
Press* pressOf(const Ref<DisplayObject>& d) {
    const auto found = displayStatusCatch.find(d);
    return found == displayStatusCatch.end() ? nullptr : &found->second;
}

Ref<Tween> scaleTo(const Ref<DisplayObject>& d, Point scale, std::string_view transition) {
    return Tween::to(d, kBounceSeconds, {{"scaleX", scale.x}, {"scaleY", scale.y}},
                     {.transition = transition});
}

// While pressed, the face alone is visible; after the release, all but the face are, the hot area
// aside. One comparison does both: the face yields `true == isPressed`, another child `false ==
// isPressed`. A display without the face keeps its look.
void showPressedFace(const Ref<DisplayObject>& d, bool isPressed) {
    const auto face = findChild(d, kPressedFace);
    if (!face) return;

    for (const auto& child : d.as<Sprite>()->children())
        if (child->name != kHotArea) child->setVisible((child == face) == isPressed);
}

void addHotArea(const Ref<ZClip>& clip) {
    const auto areas = lastFirst(clip->getCurrArea());
    const auto area = std::ranges::find_if(areas, [](const Value& one) { return one.opt("id") == kHotArea; });
    if (area == areas.end()) return;

    // A button that moves along its parent's timeline is formatted again in every frame.
    const Rect box = areaRect(*area);
    for (const auto& child : clip->children())
        if (child->name == kHotArea && child->bounds() == box) return;

    const auto quad = clip->addNew<Quad>(box.width, box.height);
    quad->name = kHotArea;
    quad->setPosition(box.topLeft());
    // Alpha 0 keeps it unseen without hiding it, and `showPressedFace` passes it over by name, so
    // the area stays in place while the faces change.
    quad->setAlpha(0);
}

/// Topmost first.
std::vector<Ref<ZClip>> optionsOf(const Ref<Sprite>& group) {
    std::vector<Ref<ZClip>> options;
    // A missing group starts at -1 and gives an empty list. Options at the depths 0, 1 and 2 come
    // out as 2, 1, 0.
    for (int i = group ? group->numChildren() - 1 : -1; i >= 0; --i) {
        const auto clip = group->getChildAt(i).as<ZClip>();
        if (findChild(clip, kSelectedFace)) options.push_back(clip);
    }
    return options;
}

void announceOption(const Ref<DisplayObject>& option) {
    // Read before the first event, as a listener may take the option off its group.
    const auto group = option->parent();
    option->dispatchEventWith(Self::EVENT_RADIO_BUTTON_SELECT);
    if (group) group->dispatchEventWith(Self::EVENT_RADIO_BUTTON_SELECT, false, option);
}

void holdRet(const Ref<DisplayObject>& d) {
    Press* const press = pressOf(d);
    if (!press) return;

    // Set before the event, since a listener that calls `init` would leave `press` dangling.
    // `release` reads the flag to raise `EVENT_HOLDUP` in place of a click.
    press->holdDown = true;
    d->dispatchEventWith(Self::EVENT_HOLDDOWN);
}

void release(const Ref<DisplayObject>& d, const Touch& touch) {
    // This stops the hold timer first, so no `EVENT_HOLDDOWN` can follow the release. After a
    // hold, `EVENT_HOLDUP` is raised wherever the finger is, even for a cancelled touch.
    Self::touchEnd(d);
    Press* const press = pressOf(d);
    if (!press) return;

    // Used up, or the release of a button inside this one would click it again.
    const auto area = std::exchange(press->downAreaObj, std::nullopt);
    if (std::exchange(press->holdDown, false)) {
        d->dispatchEventWith(Self::EVENT_HOLDUP);
    } else if (!touch.cancelled && ZHitCheck::checkHitDisplayObj(area, touch.global.x, touch.global.y)) {
        d->dispatchEventWith(Self::EVENT_CLICK);
    }
}

void buttonTouchHandle(const TouchEvent& event) {
    const auto d = event.currentTarget.as<DisplayObject>();
    if (event.getTouch(d, TouchPhase::began)) {
        // Only the beginning of a touch is stopped; its end still goes on to later listeners.
        if (Self::IS_BEGIN_STOP) event.stopImmediatePropagation();
        Self::touchDown(d);
    } else if (const auto touch = event.getTouch(d, TouchPhase::ended)) {
        release(d, *touch);
    }
}

void radioTouchHandle(const TouchEvent& event) {
    const auto option = event.currentTarget.as<DisplayObject>();
    if (event.getTouch(option, TouchPhase::began)) Self::radioButtonSelect(option);
}

void checkBoxTouchHandle(const TouchEvent& event) {
    const auto box = event.currentTarget.as<DisplayObject>();
    if (!event.getTouch(box, TouchPhase::began)) return;

    Self::checkBoxSelect(box, !Self::getIsSelect(box));
    // The event goes by the state read back from the faces, after they have changed, so a listener
    // that asks `getIsSelect` gets the new state.
    box->dispatchEventWith(Self::getIsSelect(box) ? Self::EVENT_CHECK_BOX_SELECT
                                                  : Self::EVENT_CHECK_BOX_UNSELECT);
}

void formatChoice(const Ref<ZClip>& clip, const Function& touchHandle, bool isSelect) {
    addHotArea(clip);
    clip->addEventListener(TouchEvent::TOUCH, touchHandle);
    Self::checkBoxSelect(clip, isSelect);
}

}  // namespace

void ButtonLogic::init() {
    displayStatusCatch.clear();
}

void ButtonLogic::formatButtonLogic(const Ref<DisplayObject>& d) {
    if (!d) return;

    const auto clip = d.as<ZClip>();
    // The check box word is tested before the group word, and a name with neither makes a push
    // button: "ok_btn_弹动" reaches the last branch.
    if (text::contains(d->name, kCheckBoxWord)) {
        if (clip) formatChoice(clip, checkBoxTouchHandle, false);
    } else if (text::contains(d->name, kGroupWord)) {
        const auto options = optionsOf(d.as<Sprite>());
        // The topmost option starts out selected, and silently, since `checkBoxSelect` raises no
        // event.
        for (const auto& option : options) formatChoice(option, radioTouchHandle, option == options.front());
    } else {
        d->addEventListener(TouchEvent::TOUCH, buttonTouchHandle);
        if (const auto face = findChild(d, kPressedFace)) face->setVisible(false);
        if (clip) addHotArea(clip);
    }
}

void ButtonLogic::removeButtonLogic(const Ref<DisplayObject>& d) {
    // Check boxes and radio options keep answering, as they listen with handlers of their own.
    if (d) d->removeEventListener(TouchEvent::TOUCH, buttonTouchHandle);
}

void ButtonLogic::touchDown(const Ref<DisplayObject>& d, bool isTween) {
    if (!d) return;

    // Many screens may come and go in one scene.
    std::erase_if(displayStatusCatch, [](const auto& entry) { return entry.first->isDisposed(); });
    showPressedFace(d, true);

    Press& press = displayStatusCatch[d];
    // The bounce of the last release may still be running and would fight the new tween over the
    // scale.
    Tween::cancel(press.t);
    press.downAreaObj = ZHitCheck::getDisplayAreaObject(d);
    if (isTween && text::contains(d->name, kBounceWord)) {
        // Recorded once, because a press during the bounce would find a scale that is still on its
        // way. With a rest scale of 1 each press aims at 0.8; measured anew at 0.9 it would aim at
        // 0.72, and the button would shrink from press to press.
        if (!press.srcScale) press.srcScale = {d->scaleX(), d->scaleY()};
        press.t = scaleTo(d, *press.srcScale * kPressedScale, "easeOut");
    }
    press.down = true;
    press.holdDown = false;
    // A repeated `touchDown` without a `touchEnd` starts the second over, so one display has one
    // hold timer at most.
    ZSetTimeout::clearTimeout(press.holdId);
    press.holdId = ZSetTimeout::setTimeout(holdRet, kHoldMs, d);
}

void ButtonLogic::touchEnd(const Ref<DisplayObject>& d) {
    if (isTouchEnd(d)) return;

    // The check above has shown that the record exists, so the pointer is not null here.
    Press& press = *pressOf(d);
    press.down = false;
    ZSetTimeout::clearTimeout(std::exchange(press.holdId, 0));
    Tween::cancel(press.t);
    if (text::contains(d->name, kBounceWord))
        press.t = scaleTo(d, press.srcScale.value_or(Point{1, 1}), "easeOutBounce");
    showPressedFace(d, false);
}

bool ButtonLogic::isTouchEnd(const Ref<DisplayObject>& d) {
    const Press* const press = pressOf(d);
    // A display with no record counts as ended, which makes a stray `touchEnd` return at once.
    return !press || !press->down;
}

bool ButtonLogic::radioButtonSelect(const Ref<DisplayObject>& zm, bool isInit) {
    // A listener may overwrite the variable that the caller passed.
    const Ref<DisplayObject> chosen = zm;
    if (!findChild(chosen, kSelectedFace)) return false;
    if (getIsSelect(chosen)) {
        if (isInit) announceOption(chosen);
        return false;
    }

    // The listeners still find the old option selected too, if that lies below the new one.
    for (const auto& option : optionsOf(chosen->parent())) {
        // The loop runs over a copied list, so a listener may change the group meanwhile. With C,
        // B, A from the top, A selected and B chosen, C is switched off, B is switched on and
        // announced, and A goes off last.
        checkBoxSelect(option, option == chosen);
        if (option == chosen) announceOption(option);
    }
    return true;
}

bool ButtonLogic::radioButtonSelectByName(const Ref<Sprite>& zm, std::string_view selectName) {
    return zm && radioButtonSelect(zm->getChildByName(selectName));
}

// Searches from the top down, so a listener called during a change gets the new option even while
// the old one below it is still on.
Ref<ZClip> ButtonLogic::getCurrSelect(const Ref<Sprite>& dc) {
    for (const auto& option : optionsOf(dc))
        if (getIsSelect(option)) return option;
    return nullptr;
}

void ButtonLogic::checkBoxSelect(const Ref<DisplayObject>& zm, bool isSelect) {
    // A face that is missing is skipped, but without the selected one `getIsSelect` stays false
    // whatever is set here.
    if (const auto face = findChild(zm, kSelectedFace)) face->setVisible(isSelect);
    if (const auto face = findChild(zm, kUnselectedFace)) face->setVisible(!isSelect);
}

bool ButtonLogic::getIsSelect(const Ref<DisplayObject>& zm) {
    const auto face = findChild(zm, kSelectedFace);
    return face && face->visible();
}

}  // namespace quorin
