#pragma once

#include <deque>

#include "runtime/Object.h"

namespace quorin {

class Tween;
class ZTextField;

/// A large line of narration in the middle of the screen, which fades in, stays and fades out. Tips take
/// turns.
class TipDisplay : public Object {
public:
    static Ref<TipDisplay> instance;
    static Ref<TipDisplay> getInstance();

    /// The waiting tips are dropped, and no continuation is called. A scene change does this too.
    void dispose() override;
    /// `to` is {cont, params, isKeep: the ms that it stays}. `nextFun()` is called when the tip is over or,
    /// with "不阻塞" (do not block) among the params, when it starts.
    void show(const Value& to, const Function& nextFun = nullptr);

private:
    struct Tip {
        Value to;
        Function nextFun;
    };

    void fadeInRet();
    void fadeOut();
    void fadeOutRet();

    bool isShowing_ = false;
    Tip current_;
    std::deque<Tip> waiting_;
    Ref<ZTextField> text_;
    Ref<Tween> fade_;
    int holdId_ = 0;
};

}  // namespace quorin
