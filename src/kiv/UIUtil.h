#pragma once

#include <vector>

#include "runtime/Object.h"

namespace quorin {

class DisplayObject;
class Tween;

/// The registry of the plugin's live screens, with the fight HUD of the engine among them: it fades them out
/// while a story holds the game, back in when control returns, and lets them go by UI type and at every scene
/// change. A screen is any engine object; it may also list `disposeUiType(uiType)` and `hidden()`.
class UIUtil {
public:
    /// Registers once; the first registration after a scene change also joins the scene-change list.
    static void showUICatch(const Value& o);
    static void removeUICatch(const Value& o);
    /// Asks each screen, the newest first, whether it goes for that type; one that cannot answer goes.
    static void disposeUI(const MaybeText& uiType = {});
    static void hiddenAllUI();
    static void showAllUI();
    /// A screen that hides itself is left to do so; any other display fades out.
    static void hiddenUI(const Value& o, bool isCheck = true);
    /// Brings back one display that the registry faded out; false when it had not.
    static bool showUI(const Value& o);
    /// Fades such a display back into view but leaves it deaf to touches, as the hold that hid it wants,
    /// until the hold ends; false when it had not been faded out.
    static bool showUnheard(const Value& o);
    /// The scene change: every registered screen is disposed.
    static void turnStageHandle();

    static bool isHiddenAllUI;
    /// In order of registration.
    static std::vector<Value> uiCatch;

private:
    /// A display that the registry has faded out, and its running fade.
    struct Hidden {
        Ref<DisplayObject> d;
        Ref<Tween> t;
    };
    static std::vector<Hidden> hiddenMovieCatch;

    static void stopAllFades();
    static Ref<Tween> fade(const Ref<DisplayObject>& display, double alpha, const Function& done = {});
};

}  // namespace quorin
