#pragma once

#include <string>

#include "kiv/kit/Screen.h"

namespace quorin {

class Event;

/// The advice popup after a death (yd, yindao: "guide"): four ways to grow stronger, each with a button
/// that leads there, and a box that hides it for good.
class UIDieYD : public kit::Screen {
public:
    static Ref<UIDieYD> instance;
    static Ref<UIDieYD> getInstance();
    /// The device's flag that the player wants no more of it.
    static constexpr Key kNoTipKey = "dieYD";

    /// The popup, which sends "close" when it goes; null when the player asked not to see it again.
    Value show();
    void close() override;
    void dispose() override;

protected:
    void build() override;
    void forget() override;

private:
    void goHandle(const Event& event);
    void noTipHandle(const Event& event);
    void takeHud();
    void hudReady();
    void openBagAt(const std::string& id);
    void bagShown();

    std::string propId_;
    bool waitsForHud_ = false;
};

}  // namespace quorin
