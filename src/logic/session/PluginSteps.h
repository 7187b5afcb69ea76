#pragma once

#include "runtime/Object.h"

namespace quorin {

/// One run through the steps that plugins want taken before the first scene. The list itself outlives
/// restarts, as the plugins do. A step that fails or takes too long is logged and passed over.
class PluginSteps : public Object {
public:
    struct Step {
        Function fun;
        MaybeText label;
        /// On the game clock; 0 or NaN for none.
        double timeout;
    };

    static void add(const Step& step);
    static void remove(const Function& fun);

    /// Calls `onDone` after the last step; at once, when there is none.
    void start(const Function& onDone);
    void dispose() override;

private:
    void next();
    void stepRet(const Value& fun);
    void timeoutRet();
    void clearTimeout();

    Function onDone_;
    /// How many steps have begun, which is the position of the current one.
    size_t initConnCatchI_ = 0;
    std::optional<Step> currInitObj_;
};

}  // namespace quorin
