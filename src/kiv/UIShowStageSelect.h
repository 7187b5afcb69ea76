#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The stage select screen of a scene, which is modal: while it shows, every stage switch is taken over.
class UIShowStageSelect : public EventDispatcher {
public:
    static Ref<UIShowStageSelect> instance;
    static Ref<UIShowStageSelect> getInstance();

    Value show(const MaybeText& sceneID);

    /// True while it is open.
    bool isShowing = false;
};

}  // namespace quorin
