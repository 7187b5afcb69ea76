#pragma once

#include <gmock/gmock.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/picture/Picture.h"

namespace quorin {

class DisplayObject;

void PrintTo(const Ref<Picture>& picture, std::ostream* out);

}  // namespace quorin

/// For tests of what is drawn. They need no display and go with any fixture:
///
///     const auto picture = paint(torch, 64, 64);
///     EXPECT_THAT(picture, hasPixel(32, 10, 0xFFFF8000));
///     savePng(picture, "torch");
namespace quorin::test {

/// Draws a display, placed by its own transformation, on a picture filled with the straight colour `argb`.
Ref<Picture> paint(const Ref<DisplayObject>& object, int width, int height, uint32_t argb = 0);

/// Draws a frame of the running screen, with the native stage over it, and reads the window back.
Ref<Picture> screenshot();

/// Writes `name`.png into outputDir(), and gives its path.
std::string savePng(const Ref<Picture>& picture, std::string_view name);

/// How many pixels have about the straight colour `argb`.
int countPixels(const Ref<Picture>& picture, uint32_t argb, int tolerance = 2);

// Tolerances are in levels of each premultiplied channel. A picture that fails is saved, to be looked at.

/// The pixel has about the straight colour `argb`.
testing::Matcher<Ref<Picture>> hasPixel(int x, int y, uint32_t argb, int tolerance = 2);
/// The same size, and about the same colour in every pixel.
testing::Matcher<Ref<Picture>> looksLike(const Ref<Picture>& expected, int tolerance = 0);

}  // namespace quorin::test
