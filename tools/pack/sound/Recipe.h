#pragma once

#include <string>
#include <vector>

#include "package/Workshop.h"
#include "platform/audio/Sample.h"

namespace quorin::pack {

/// The sound of a recipe: one voice, a list of voices, or a map with `voices`.
std::vector<Sample> samplesOf(const Node& recipe);
std::string mp3Of(const Workshop& workshop, const Node& recipe);

}  // namespace quorin::pack
