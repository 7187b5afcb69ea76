#pragma once

#include <string>
#include <vector>

#include "package/Workshop.h"
#include "source/Macros.h"

namespace quorin::pack {

/// Delivers one source of "files", or adds one of "application": as it is, or made from its recipe.
void packFile(Workshop& workshop, const std::vector<std::string>& paths);

/// A picture with one pixel to a unit, as a PNG or JPEG file, whichever `fileName` is.
std::string pictureFile(Macros& macros, const Node& picture, std::string_view fileName);

}  // namespace quorin::pack
