/*
 * Keeps a list of screens, which it can fade out and in together or dispose of, newest first.
 * Screens enter and leave `uiCatch` by call, and a change of stage empties it. A fade-out leaves
 * an entry in `hiddenMovieCatch` that pairs the display with its latest tween, so that a later
 * fade can cancel the running one before it starts.
 */
#include "kiv/UIUtil.h"

#include <algorithm>
#include <ranges>

#include "platform/display/DisplayObject.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/Lifecycle.h"

namespace quorin {
namespace {

constexpr double kFadeSeconds = 0.4;

const auto kMembers =
    defineStatics("kiv.UIUtil")
        .staticField("isHiddenAllUI", &UIUtil::isHiddenAllUI)
        .staticFunction("showUICatch", Function(&UIUtil::showUICatch))
        .staticFunction("removeUICatch", Function(&UIUtil::removeUICatch))
        .staticFunction("disposeUI", Function(&UIUtil::disposeUI), {nullptr})
        .staticFunction("hiddenAllUI", Function(&UIUtil::hiddenAllUI))
        .staticFunction("showAllUI", Function(&UIUtil::showAllUI))
        .staticFunction("uiCatchLength", Function([] { return int(UIUtil::uiCatch.size()); }));

Value turnStageFunction() {
    // One shared function object, so that the removal in `turnStageHandle` hands over the same
    // value that `showUICatch` registered.
    static const Function handle(&UIUtil::turnStageHandle);
    return handle;
}

bool contains(const std::vector<Value>& list, const Value& o) {
    return std::ranges::any_of(list, [&](const Value& entry) { return entry.same(o); });
}

/// A screen's own `dispose`, whether it is an engine object or a record of functions.
void disposeOf(const Value& o) {
    if (const auto object = o.as<Object>()) return object->dispose();
    o["dispose"]();
}

}  // namespace

bool UIUtil::isHiddenAllUI = false;
std::vector<Value> UIUtil::uiCatch;
std::vector<UIUtil::Hidden> UIUtil::hiddenMovieCatch;

void UIUtil::showUICatch(const Value& o) {
    if (o.isAbsent() || contains(uiCatch, o)) return;
    uiCatch.push_back(o);
    // Asked for with each new screen, because `turnStageHandle` takes the handler off again after
    // it has emptied the list.
    Util::addTurnStageDispose(turnStageFunction());
}

void UIUtil::removeUICatch(const Value& o) {
    std::erase_if(uiCatch, [&](const Value& entry) { return entry.same(o); });
}

void UIUtil::disposeUI(const MaybeText& uiType) {
    // Screens leave the list as they go, so the walk runs over a copy.
    for (const Value& screen : std::vector(uiCatch) | std::views::reverse) {
        bool gone = false;
        // A screen that cannot answer, or fails to, is let go.
        const Value answer = screen.opt("disposeUiType");
        // A truthy answer means the screen has gone; a falsy one keeps it listed. If `dispose` is
        // used instead and throws, `gone` ends up false and the screen stays listed too.
        if (!answer.isFunction() || !guardQuietly([&] { gone = answer(Value(uiType)).truthy(); }))
            gone = guardQuietly([&] { disposeOf(screen); });
        if (gone) removeUICatch(screen);
    }
}

void UIUtil::hiddenUI(const Value& o, bool isCheck) {
    // Most screens have no way of their own; asking them must not throw at every story.
    const Value hide = o.opt("hidden");
    if (hide.isFunction() && guardQuietly([&] { hide(); })) return;
    const auto display = o.as<DisplayObject>();
    if (!display) return;

    display->setTouchable(false);
    // Without this check a display hidden twice would have two entries and two tweens.
    // `hiddenAllUI` passes false because it has just cleared the list.
    if (isCheck) {
        const auto earlier =
            std::ranges::find_if(hiddenMovieCatch, [&](const Hidden& hidden) { return hidden.d == display; });
        if (earlier != hiddenMovieCatch.end()) {
            Tween::cancel(earlier->t);
            hiddenMovieCatch.erase(earlier);
        }
    }
    // The entry outlives the fade-out, since showing the display again depends on finding it here.
    hiddenMovieCatch.push_back({display, fade(display, 0)});
}

void UIUtil::hiddenAllUI() {
    isHiddenAllUI = true;
    stopAllFades();
    for (const Value& screen : std::vector(uiCatch) | std::views::reverse) hiddenUI(screen, false);
}

void UIUtil::showAllUI() {
    isHiddenAllUI = false;
    for (auto& hidden : hiddenMovieCatch | std::views::reverse) {
        Tween::cancel(hidden.t);
        const Ref<DisplayObject> display = hidden.d;
        // The entry is looked up by display when the fade ends, because other fades may have
        // erased entries and shifted the vector by then.
        hidden.t = fade(display, 1, Function([display] {
                            std::erase_if(hiddenMovieCatch, [&](const Hidden& h) { return h.d == display; });
                        }));
        display->setTouchable(true);
    }
}

bool UIUtil::showUI(const Value& o) {
    if (!showUnheard(o)) return false;
    // The cast cannot give null here: `showUnheard` returns true only for a display object with an
    // entry.
    o.as<DisplayObject>()->setTouchable(true);
    return true;
}

// Fades the display back in but leaves its touch setting alone, which `showUI` then turns on. The
// entry stays, holding the new tween.
bool UIUtil::showUnheard(const Value& o) {
    const auto display = o.as<DisplayObject>();
    const auto found = std::ranges::find_if(
        hiddenMovieCatch, [&](const Hidden& hidden) { return display && hidden.d == display; });
    if (found == hiddenMovieCatch.end()) return false;

    Tween::cancel(found->t);
    found->t = fade(display, 1);
    return true;
}

void UIUtil::turnStageHandle() {
    // Fades stop first, so that none goes on changing a display that is being disposed of.
    stopAllFades();
    for (const Value& screen : std::vector(uiCatch) | std::views::reverse) {
        guardQuietly([&] { disposeOf(screen); });
        // Runs even when `dispose` has thrown, unlike in `disposeUI`, so no screen from the copied
        // list is carried into the next stage.
        removeUICatch(screen);
    }
    Util::removeTurnStageDispose(turnStageFunction());
}

void UIUtil::stopAllFades() {
    for (auto& hidden : hiddenMovieCatch) Tween::cancel(hidden.t);
    hiddenMovieCatch.clear();
}

Ref<Tween> UIUtil::fade(const Ref<DisplayObject>& display, double alpha, const Function& done) {
    return Tween::to(Value(display), kFadeSeconds, {{"alpha", alpha}}, {.onComplete = done});
}

}  // namespace quorin
