#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The stage switcher, through which every scene change goes.
class ShowCurrScriptLogic : public EventDispatcher {
public:
    /// The old scene is being torn down.
    static constexpr Key EVENT_TURN_STAGE = "EVENT_TURN_STAGE";

    static Ref<ShowCurrScriptLogic> instance;
    static Ref<ShowCurrScriptLogic> getInstance();

    void construct();
    void dispose() override;
};

}  // namespace quorin
