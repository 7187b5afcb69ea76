#pragma once

#include <string_view>

namespace quorin::Util {

/// Logs a fault that the developers should hear of, and shows it over the whole screen until the scene
/// changes. A tap on the line copies it.
void showErrToStage(std::string_view tip);

}  // namespace quorin::Util
