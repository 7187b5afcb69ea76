#pragma once

#include <string_view>

#include "platform/display/Image.h"
#include "platform/font/TextField.h"
#include "platform/picture/Picture.h"

/// What the launcher shows on the native stage before there is an engine to show it.
namespace quorin::launcher {

/// One of the launcher's own pictures. A missing one is logged, and stands as a single clear pixel.
Ref<Picture> launcherPicture(std::string_view name);
Ref<Image> imageOf(const Picture& picture);
/// Takes an image off the stage, frees its texture and empties the holder.
void discard(Ref<Image>& image);

/// Scales a display to the largest size at which it fits the stage, times `share`, and centres it.
void formatDisplay(DisplayObject& display, double share = 1);
void centreOnStage(DisplayObject& display);

/// An empty line of white bold text, whose size is that share of the stage's height.
Ref<TextField> makeStatusLine(double heightShare);

}  // namespace quorin::launcher
