#pragma once

#include <string_view>

#include "runtime/Function.h"

/// The choice between the two on-screen pads, which the pause screen, the settings and the first-start
/// dialog offer.
namespace quorin::kit {

/// 1 the disc pad (a stick), 2 the button pad.
struct Pad {
    std::string_view model;
    std::string_view className;
    /// What the settings screens tell the analytics of the change.
    std::string_view analytics;
};

inline constexpr std::string_view kRoundModel = "RoundControl.zmc";
inline constexpr std::string_view kButtonModel = "buttonControl.zmc";
/// The analytics event of every change of the controls.
inline constexpr Key kControlEvent = "操作设置";

/// Any other number is the disc pad.
const Pad& padOf(int pad);
/// The pad in use: 2 for the button pad, else 1.
int currentPad();

/// Stores the choice, sends `analytics` (a record) with "操作设置" and rebuilds the live pad from the pad's
/// library, loading it from the folder "other" when needed; there a later choice wins over a load still under
/// way. `ready` is called once the pad has been rebuilt, and not when the library does not load. False, and
/// nothing done, when that pad is in use already.
bool choosePad(int pad, const Value& analytics, const Function& ready = {});

}  // namespace quorin::kit
