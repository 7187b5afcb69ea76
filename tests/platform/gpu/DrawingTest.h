#pragma once

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/Texture.h"
#include "support/GameTest.h"
#include "support/Pixels.h"

namespace quorin::test {

inline constexpr uint32_t kClear = 0;
inline constexpr uint32_t kBlack = 0xFF000000;
inline constexpr uint32_t kWhite = 0xFFFFFFFF;
inline constexpr uint32_t kRed = 0xFFFF0000;
inline constexpr uint32_t kGreen = 0xFF00FF00;
inline constexpr uint32_t kBlue = 0xFF0000FF;

/// A display that draws whatever it is told to.
class Sketch : public DisplayObject {
public:
    explicit Sketch(std::function<void(Painter&)> drawing) : drawing_(std::move(drawing)) {}
    void render(Painter& painter) override { drawing_(painter); }

private:
    std::function<void(Painter&)> drawing_;
};

/// Small scenes, and the means to look at them.
class DrawingTest : public GameTest {
public:
    static constexpr int kSide = 64;

    static Ref<Quad> box(const Rect& rect, uint32_t color) {
        const auto quad = make<Quad>(rect.width, rect.height, color & 0xFFFFFF);
        quad->setPosition(rect.topLeft());
        return quad;
    }

    static Ref<Sprite> group(std::initializer_list<Ref<DisplayObject>> children) {
        const auto sprite = make<Sprite>();
        for (const auto& child : children) sprite->addChild(child);
        return sprite;
    }

    /// Red and green above, blue and white below.
    static Ref<Picture> quarters(int side) {
        const auto picture = make<Picture>(side, side, kWhite);
        const double half = side / 2.0;
        picture->fillRect({0, 0, half, half}, kRed);
        picture->fillRect({half, 0, half, half}, kGreen);
        picture->fillRect({0, half, half, half}, kBlue);
        return picture;
    }

    /// Draws `scene` and saves the picture, having checked that it is the same after a loss of the context.
    static Ref<Picture> shown(const Ref<DisplayObject>& scene, uint32_t background = kClear) {
        const auto picture = paint(scene, kSide, kSide, background);
        GpuContext::loseAndRestore();
        EXPECT_THAT(paint(scene, kSide, kSide, background), looksLike(picture));

        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        static int count = 0;
        savePng(picture, fmt::format("{}-{}-{}", test->test_suite_name(), test->name(), ++count));
        return picture;
    }

    static int drawCallsOf(const Ref<DisplayObject>& scene) {
        Painter& painter = Painter::instance();
        // What was drawn into textures counts towards the next frame.
        painter.beginFrame();
        painter.endFrame();
        painter.beginFrame();
        painter.draw(*scene);
        painter.endFrame();
        return painter.statistics().drawCalls;
    }
};

}  // namespace quorin::test
