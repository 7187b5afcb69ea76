#pragma once

#include <string>
#include <string_view>

#include "runtime/Object.h"

namespace quorin {

/// Recognises the secret multi-stroke gestures that open the developer tools, and shows the developer's
/// input field and label.
class DrawLogic : public Object {
public:
    static Ref<DrawLogic> instance;
    static Ref<DrawLogic> getInstance();

    void construct();

    /// Starts watching the touches, once.
    void start();
    /// Adds a gesture: a list of stroke descriptors {r, lr, rr, zd}, and what completing it runs.
    void addCheckArr(const Value& arr, const Function& fun);
    /// Shows the developer's box for a server address or a command.
    void serverdebug();
    /// Shows a short confirmation in the middle of the screen for `hiddenTime` ms of the game clock.
    void showLabelTf(std::string_view str, double hiddenTime = 7000);
    /// The text with its UTF-16 units reversed, each raised by `num`.
    static std::string encrypt(std::string_view str, int num);
};

}  // namespace quorin
