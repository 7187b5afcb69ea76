#pragma once

#include <string_view>

#include "runtime/Function.h"

/// The most used functions of `pluginObj`. None of these throws, and each does nothing until its function
/// has been published.
namespace quorin::Util {

inline constexpr double kTipMs = 2000;
inline constexpr int kDefaultAlertButtons = 4;

/// A toast.
void showTip(std::string_view text, double ms = kTipMs, int position = 0);
/// The modal alert. `content` is a text or a display, `type` a sum of `ZAlert`'s button flags, and `clickFun`
/// is called with (the pressed flag, `cs`).
void zalert(const Value& content, int type = kDefaultAlertButtons, const Function& clickFun = nullptr,
            const Value& cs = {}, const MaybeText& title = {}, const Value& parObj = {});
/// The label of the loading overlay, while that shows.
void showLoadingLabel(std::string_view text);
/// Adds to the gains of the running fight, and gives the fight's answer or null.
Value addFightInfo(std::string_view key, const Value& value);
/// A story or a talk holds the game.
bool checkIsHold();

}  // namespace quorin::Util
