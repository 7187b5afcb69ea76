#pragma once

#include <string>
#include <vector>

#include "runtime/Object.h"

namespace quorin::launcher {

/// Stands in for a component of the device that is only ever told things: the analytics SDK with its
/// trackers, and the vibrator. It has every operation that is asked of it, and each only notes its call.
class Recorder : public Object {
public:
    static constexpr std::string_view kAnalytics = "analytics.Sdk";
    static constexpr std::string_view kAccount = "analytics.Account";
    static constexpr std::string_view kMission = "analytics.Mission";
    static constexpr std::string_view kItem = "analytics.Item";
    static constexpr std::string_view kVirtualCurrency = "analytics.VirtualCurrency";
    static constexpr std::string_view kVibration = "device.Vibration";

    /// The latest calls of all stand-ins, oldest first, each like `analytics.Item.onUse["herb",2]`.
    static const std::vector<std::string>& calls();
    static void note(std::string_view component, Key operation, Args arguments);

    explicit Recorder(std::string_view component) : component_(component) {}

    /// Every operation answers with the stand-in itself, so that it can be called on in turn.
    Value getMember(Key name) override;
    bool hasMember(Key) const override { return true; }

private:
    std::string component_;
};

}  // namespace quorin::launcher
