#pragma once

#include "runtime/Object.h"

namespace quorin {

class Quad;
class Tween;

/// The screen that follows the hero's death when no revive is offered: it fades to black, and the same
/// battlefield is entered again from its saved record.
class DieUI : public Object {
public:
    static inline Ref<DieUI> instance;
    static Ref<DieUI> getInstance();

    /// Runs the death sequence once.
    void show();
    void dispose() override;

    /// From `show` until disposal; meanwhile the back key asks nothing and the fight ignores hits.
    bool isShow = false;

private:
    void fadeEnd();

    Ref<Quad> cover_;
    Ref<Tween> fade_;
};

}  // namespace quorin
