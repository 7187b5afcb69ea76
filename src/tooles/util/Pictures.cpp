/*
 * Makes new pictures from old ones, by cropping, framing and scaling, and draws the gradient map
 * for the water effect. No state is kept between calls. resizeBitmap frames through centredIn
 * before it scales, so the frame and the position are measured in unscaled pixels.
 */
#include "tooles/util/Pictures.h"

#include "platform/picture/Drawing.h"
#include "platform/picture/Picture.h"

namespace quorin::Util {
namespace {

constexpr Gradient::Stop kWaveCrest{.color = 0xFF0000, .ratio = 55};
constexpr Gradient::Stop kWaveTrough{.color = 0x0000FF, .ratio = 200};

// A picture of 40 by 20 with a half size of 50, 30 gets a canvas of 100 by 60 and lies at 30, 20.
// A position of 5, 0 moves it to 35, 20. What reaches past the canvas is lost.
Ref<Picture> centredIn(const Picture& picture, Point halfSize, Point position) {
    auto framed = make<Picture>(toInt(halfSize.x * 2), toInt(halfSize.y * 2));
    const int left = framed->width() / 2 - picture.width() / 2;
    const int top = framed->height() / 2 - picture.height() / 2;
    framed->draw(picture, Matrix().translated(left + position.x, top + position.y));
    return framed;
}

}  // namespace

Ref<Picture> cutEmptyImage(const Ref<Picture>& bd, Rect* rect) {
    const Rect content = bd ? bd->contentBounds() : Rect();
    // Covers a null picture as well as an empty one; `rect` is then left untouched.
    if (content.width == 0) return nullptr;
    if (rect) *rect = content;
    return bd->cropped(content);
}

Ref<Picture> resizeBitmap(const Ref<Picture>& bd, double scale, std::optional<Point> frame, Point position) {
    if (!bd) return nullptr;
    const Ref<Picture> source = frame ? centredIn(*bd, *frame, position) : bd;
    if (scale == 1) return source;

    // The size is cut to whole pixels: 15 at scale 0.5 gives 7.
    auto scaled = source->resized(toInt(source->width() * scale), toInt(source->height() * scale));
    // With a frame, `source` is a canvas made here; without one it is the caller's picture, which
    // must not be disposed.
    if (frame) source->dispose();
    return scaled;
}

Ref<Picture> getWaterBitmapData(int w, int h, double wn) {
    const Rect whole{0, 0, static_cast<double>(w), static_cast<double>(h)};
    // One wave is two ramps: there and back.
    const Rect ramp{0, 0, whole.width, whole.height / (2 * wn)};

    Drawing waves;
    // The quarter turn makes the colours run downwards, and the reflection plays every second ramp
    // in reverse.
    waves.beginGradientFill({.stops = {kWaveCrest, kWaveTrough},
                             .matrix = Gradient::box(ramp, kPi / 2),
                             .spread = Gradient::Spread::Reflect});
    waves.drawRect(whole);
    return waves.toPicture(w, h);
}

}  // namespace quorin::Util
