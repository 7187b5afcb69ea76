/*
 * Shows or hides a set of registered displays according to one value, `_currUIType`: any text
 * shows them, none hides them. A change starts a fade on each entry, from the newest to the
 * oldest, and then tells the listeners. A display that joins while the UI is hidden is brought
 * into line at once, without a fade. Each entry remembers whether its display took touches, so
 * that showing it gives back that state.
 */
#include "tooles/util/UIType.h"

#include <algorithm>

#include "movie/clip/ZClip.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "tooles/ListenerList.h"

namespace quorin::Util {

MaybeText _currUIType = "";

namespace {

constexpr double kFadeSeconds = 1;

struct UIDisplay {
    Ref<DisplayObject> display;
    /// As it was when the UI type first had an effect on the display.
    std::optional<bool> touchable;
    // Kept so that an opposite fade or a removal can stop it.
    Ref<Tween> fade;
};

std::vector<UIDisplay> uiDisplays;
ListenerList listeners;

const auto kMembers = defineStatics("tooles.Util")
                          .staticProperty("currUIType", currUIType)
                          .staticFunction("setCurrUIType", setCurrUIType)
                          .staticFunction("addUIDisplay", addUIDisplay)
                          .staticFunction("removeUIDisplay", removeUIDisplay);

auto find(const Ref<DisplayObject>& display) {
    return std::ranges::find(uiDisplays, display, &UIDisplay::display);
}

void startFade(UIDisplay& entry, bool isShown) {
    // Held apart from the entry, since a setter below may remove the entry from the vector.
    // `entry` must not be used once the setters start to run.
    const auto display = entry.display;
    // Recorded once, before touch is first switched off. Reading it again on a later hide could
    // pick up the false set here, and the display would never take touches again.
    if (!entry.touchable) entry.touchable = display->touchable();
    Tween::cancel(entry.fade);
    entry.fade = Tween::to(display, kFadeSeconds, {{"alpha", isShown ? 1.0 : 0.0}});

    // Touch goes at the start of a fade out, not at its end. `visible` is left alone when hiding,
    // as the alpha has to be seen falling to 0.
    display->setTouchable(isShown && *entry.touchable);
    if (isShown) display->setVisible(true);
}

void disposeHandle(const Event& event) {
    removeUIDisplay(event.currentTarget.as<DisplayObject>());
}

}  // namespace

void setCurrUIType(const MaybeText& type) {
    // A change between two texts, such as "" to "1", passes this test and fades towards an alpha
    // of 1 again.
    if (type == _currUIType) return;
    _currUIType = type;

    // By index, since a display's own setters may add or remove others.
    for (size_t i = uiDisplays.size(); i-- > 0;) {
        // The size is checked again because one step may have removed several entries.
        if (i < uiDisplays.size()) startFade(uiDisplays[i], _currUIType.has_value());
    }
    // They get no argument and read the new type from `currUIType`.
    listeners.notify();
}

void addUITypeModifyListener(const Function& listener) {
    listeners.add(listener);
}

void removeUITypeModifyListener(const Function& listener) {
    listeners.remove(listener);
}

void addUIDisplay(const Ref<DisplayObject>& display) {
    if (!display || find(display) != uiDisplays.end()) return;

    UIDisplay entry{.display = display};
    // The touch state is saved before it is overwritten, for the fade that shows the display
    // later. While the UI is shown it stays unset until the first fade, so changes made up to then
    // still count.
    if (!_currUIType) {
        entry.touchable = display->touchable();
        display->setVisible(false);
        display->setTouchable(false);
        display->setAlpha(0);
    }
    uiDisplays.push_back(entry);
    if (display.as<ZClip>()) display->addEventListener(ZClip::EVENT_MC_DISPOSE, disposeHandle);
}

void removeUIDisplay(const Ref<DisplayObject>& display) {
    const auto entry = find(display);
    if (entry == uiDisplays.end()) return;

    // Otherwise the fade would go on changing the alpha of a display that has left.
    Tween::cancel(entry->fade);
    display->removeEventListener(ZClip::EVENT_MC_DISPOSE, disposeHandle);
    uiDisplays.erase(entry);
}

}  // namespace quorin::Util
