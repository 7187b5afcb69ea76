#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace quorin {

class Tween;
class ZClip;
class ZTextField;

/// The toast queue: short notices on a banner in the upper part of the screen, one after another. Every
/// `Util::showTip` ends here. A scene change takes the toast on the screen away; it and those waiting are
/// shown once the next stage's entry has ended, so that a reward told as a fight is left is still told.
class UITip : public Object {
public:
    static Ref<UITip> instance;
    static Ref<UITip> getInstance();
    void dispose() override;

    /// Queues a toast that stays `delayTime` ms. `position` is kept with it and places nothing.
    void show(const Value& str, double delayTime = 1000, int position = 0, bool isCheckSame = true);

    /// The toast on the screen, or null.
    const Ref<ZClip>& shown() const { return ui_; }

    /// A toast is loading or on the screen.
    bool isShowing = false;
    /// The pause flag was lowered so that the layout could load.
    bool isAutoSetPauseing = false;

private:
    struct Entry {
        std::string str;
        int p = 0;
        double d = 0;
    };

    void start();
    void loadRet(const Value& libObj);
    void next();
    void restHandle();
    /// Puts the toast on the screen back above anything opened after it, but under an alert.
    void keepOnTop();
    void stopKeepOnTop();
    /// The scene is being torn down: the toast on the screen goes back to the head of the queue.
    void turnStageHandle();
    /// The next stage's entry has ended.
    void stageStartHandle();
    void stopWaitingForStage();

    std::vector<Entry> showCatch_;
    Ref<ZClip> ui_;
    Ref<ZTextField> tf_;
    Ref<Tween> t_;
    std::optional<Entry> currO_;
    /// Between a scene's teardown and the next stage's start, toasts wait.
    bool isHeld_ = false;
    /// The wall-clock timer of `keepOnTop`, while a toast is on the screen.
    int keepOnTop_ = 0;
};

}  // namespace quorin
