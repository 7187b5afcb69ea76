/*
 * Draws display objects or the running screen into pictures, saves them as PNG, and builds
 * matchers that explain a mismatch. Both matchers hand PictureMatcher a function that describes
 * the first fault, and PictureMatcher saves the failing picture and names its file. Callers give
 * straight colours, which are premultiplied before they are compared with stored pixels.
 */
#include "support/Pixels.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/display/DisplayObject.h"
#include "platform/display/NativeStage.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/RenderTexture.h"
#include "platform/picture/PictureFile.h"
#include "platform/picture/Pixel.h"
#include "runtime/Error.h"
#include "support/runner/Folders.h"

namespace quorin {

void PrintTo(const Ref<Picture>& picture, std::ostream* out) {
    *out << (picture ? fmt::format("a picture of {} by {}", picture->width(), picture->height())
                     : "no picture");
}

}  // namespace quorin

namespace quorin::test {
namespace {

// Compares the four bytes one by one. With a tolerance of 2, 0xFF804000 is near 0xFF824000, but
// not near 0xFF834000, where one byte is 3 away.
bool isNear(uint32_t one, uint32_t other, int tolerance) {
    if (one == other) return true;
    for (int shift = 0; shift < 32; shift += 8) {
        // The casts to int let the difference go below zero; in unsigned arithmetic it would wrap
        // to a huge number.
        if (std::abs(int(one >> shift & 0xFF) - int(other >> shift & 0xFF)) > tolerance) return false;
    }
    return true;
}

/// A matcher from a function that says what is wrong with a picture, or nothing.
struct PictureMatcher {
    using is_gtest_matcher = void;

    bool MatchAndExplain(const Ref<Picture>& picture, std::ostream* explanation) const {
        if (!picture) return false;
        const std::string found = fault(*picture);
        // GoogleTest passes no stream when it only wants a yes or no, so the picture is saved only
        // when an explanation is asked for.
        if (!found.empty() && explanation) {
            std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
            // Names of parameterised tests contain slashes, which would point into a subfolder:
            // "Draws/0" is saved as "failed-Draws_0.png". The name comes from the test alone, so a
            // later failure in the same test replaces the file.
            std::ranges::replace(name, '/', '_');
            *explanation << found << "; see " << savePng(picture, "failed-" + name);
        }
        return found.empty();
    }
    void DescribeTo(std::ostream* out) const { *out << wanted; }
    void DescribeNegationTo(std::ostream* out) const { *out << "not: " << wanted; }

    std::string wanted;
    std::function<std::string(const Picture&)> fault;
};

}  // namespace

Ref<Picture> paint(const Ref<DisplayObject>& object, int width, int height, uint32_t argb) {
    const auto canvas = make<RenderTexture>(width, height, 1);
    // The alpha byte is passed separately as a fraction, so 0x80 becomes 128 / 255, about 0.5.
    canvas->clear(argb, pixel::alpha(argb) / 255.0);
    canvas->draw(object);
    // The pixels have to be copied out before the canvas is disposed of.
    auto picture = canvas->toPicture();
    canvas->dispose();
    return picture;
}

Ref<Picture> screenshot() {
    // The frame must be painted first, as readFrame() reads back what was drawn.
    NativeStage::instance()->paint();
    return Painter::instance().readFrame();
}

// The picture must not be null, because it is dereferenced for encoding. A file that cannot be
// opened ends in fail().
std::string savePng(const Ref<Picture>& picture, std::string_view name) {
    const auto path = std::filesystem::path(outputDir()) / fmt::format("{}.png", name);
    if (!(std::ofstream(path, std::ios::binary) << encodePng(*picture)))
        fail("cannot write {}", path.string());
    // Relies on the implicit conversion of a path to its native string, which is std::string on
    // POSIX systems.
    return path;
}

int countPixels(const Ref<Picture>& picture, uint32_t argb, int tolerance) {
    // Half-transparent red, 0x80FF0000, is looked for as about 0x80800000.
    const uint32_t wanted = pixel::premultiplied(argb);
    return static_cast<int>(std::ranges::count_if(
        picture->pixels(), [&](uint32_t found) { return isNear(found, wanted, tolerance); }));
}

testing::Matcher<Ref<Picture>> hasPixel(int x, int y, uint32_t argb, int tolerance) {
    return PictureMatcher{fmt::format("has {:#010x} at ({}, {})", argb, x, y),
                          [=](const Picture& picture) -> std::string {
                              // Has to come before the raw row access below, which is meant for
                              // points inside the picture only.
                              if (!picture.rect().contains({double(x), double(y)}))
                                  return "which does not reach there";
                              if (isNear(picture.row(y)[x], pixel::premultiplied(argb), tolerance)) return "";
                              return fmt::format("which has {:#010x} there", picture.pixel(x, y));
                          }};
}

// The function keeps its own copy of the reference to `expected`, which must not be null.
testing::Matcher<Ref<Picture>> looksLike(const Ref<Picture>& expected, int tolerance) {
    return PictureMatcher{"looks like " + testing::PrintToString(expected),
                          [=](const Picture& picture) -> std::string {
                              // The loops below index both pictures by the size of one, so a
                              // different size has to end the comparison here.
                              if (picture.rect() != expected->rect()) return "whose size differs";
                              for (int y = 0; y < picture.height(); ++y) {
                                  const uint32_t* found = picture.row(y);
                                  const uint32_t* wanted = expected->row(y);
                                  for (int x = 0, width = picture.width(); x < width; ++x) {
                                      // The scan goes row by row from the top and reports only the
                                      // first pixel that is too far off.
                                      if (isNear(found[x], wanted[x], tolerance)) continue;
                                      return fmt::format("which has {:#010x} instead of {:#010x} at ({}, {})",
                                                         picture.pixel(x, y), expected->pixel(x, y), x, y);
                                  }
                              }
                              return "";
                          }};
}

}  // namespace quorin::test
