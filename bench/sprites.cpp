// A frame of 5,000 moving images in the display list, against a bare OpenGL loop that draws the same quads.
// The figure is the first's processor time over the second's, the driver's threads included.

#include <GLES3/gl3.h>
#include <SDL.h>
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/Window.h"
#include "platform/gpu/device/Rgba.h"
#include "platform/picture/Picture.h"

namespace quorin {
namespace {

// Four corners each make 20,000 vertices, which 16-bit indices can still number. The limit would
// be 16,384 images.
constexpr int kCount = 5000;
constexpr int kSide = 32;
constexpr int kWidth = 1092;
constexpr int kHeight = 640;
constexpr int kWarmUpFrames = 10;
constexpr int kFrames = 150;

/// Places that drift across the window. Every swarm moves in the same way.
class Swarm {
public:
    // The seed is fixed, so two swarms start out equal and stay so as long as both are moved
    // equally often. Speeds lie between 0 and 4 pixels a frame on each axis.
    Swarm() {
        std::mt19937 random(1);
        std::uniform_real_distribution<double> share;
        for (int i = 0; i < kCount; ++i) {
            places_.push_back({share(random) * kWidth, share(random) * kHeight});
            speeds_.push_back({share(random) * 4, share(random) * 4});
        }
    }

    // Advances the image by one step as well as returning its place, so it must be called once per
    // image and frame on both sides, or the pictures drift apart.
    Point move(int index) {
        Point& place = places_[index];
        place += speeds_[index];
        // An image past the right edge comes back by 1060: 1062.5 becomes 2.5. One subtraction is
        // enough, as a place starts below 1092 and gains less than 4.
        if (place.x > kWidth - kSide) place.x -= kWidth - kSide;
        if (place.y > kHeight - kSide) place.y -= kHeight - kSide;
        return place;
    }

private:
    std::vector<Point> places_;
    std::vector<Point> speeds_;
};

Ref<Picture> ball() {
    const auto picture = make<Picture>(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // The distance from the pixel's centre to the rim of a circle of radius 16, negative
            // outside it: about 15.3 in the middle and -5.9 at a corner.
            const double inside = kSide / 2.0 - std::hypot(x + 0.5 - kSide / 2.0, y + 0.5 - kSide / 2.0);
            // The factor 128 makes a soft rim about two pixels wide: half a pixel inside gives 64,
            // two pixels give 256. The products with x and y end at 248 and so fit a byte.
            picture->setPixel(x, y, pixel::pack(pixel::toChannel(inside * 128), 8 * x, 8 * y, 128));
        }
    }
    return picture;
}

// Has to be built before a `BareSide`, because it opens the window for which the other makes its
// context.
class DisplayListSide {
public:
    explicit DisplayListSide(const Picture& picture) {
        Window::instance().open({.width = kWidth, .height = kHeight, .offScreen = true});
        GpuContext::device();
        // Kept because the other side makes its own context current later, and `enter` has to find
        // the way back.
        context_ = SDL_GL_GetCurrentContext();
        const auto texture = Texture::fromPicture(picture);
        // The images share one texture and are added in index order, the order in which the bare
        // loop draws its quads, so overlaps come out alike.
        for (int i = 0; i < kCount; ++i) root_->addChild(images_.emplace_back(make<Image>(texture)));
    }

    void enter() const { SDL_GL_MakeCurrent(Window::instance().handle(), context_); }

    // The moves are timed along with the painting, as they are in the bare loop.
    void frame() {
        for (int i = 0; i < kCount; ++i) images_[i]->setPosition(swarm_.move(i));
        Painter& painter = Painter::instance();
        painter.beginFrame();
        painter.draw(*root_);
        painter.endFrame();
    }

private:
    SDL_GLContext context_;
    Swarm swarm_;
    Ref<Sprite> root_ = make<Sprite>();
    std::vector<Ref<Image>> images_;
};

/// In a context of its own: one texture, one shader without tint, fixed indices, one draw call.
class BareSide {
public:
    // SDL makes a new context current as it creates it, so the GL calls below already go to this
    // one.
    explicit BareSide(const Picture& picture) : context_(SDL_GL_CreateContext(Window::instance().handle())) {
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               makeTexture(kWidth, kHeight, nullptr), 0);
        // Has to come after the framebuffer's texture: `makeTexture` leaves its texture bound, and
        // the one bound last is the one the shader samples.
        makeTexture(kSide, kSide, toRgba(picture, kSide, kSide).data());
        makeProgram();
        makeBuffers();
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glEnable(GL_BLEND);
        // Takes the source colour as already multiplied by its alpha.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    void enter() const { SDL_GL_MakeCurrent(Window::instance().handle(), context_); }

    void frame() {
        float* next = corners_.data();
        for (int i = 0; i < kCount; ++i) {
            const Point place = swarm_.move(i);
            // Corners 0 to 3 are (0,0), (1,0), (0,1) and (1,1), each written as x, y and the place
            // in the texture. Pixels become -1 to 1, so x = 546 gives 0. As y is not flipped, y =
            // 0 lands in the row that `glReadPixels` returns first.
            for (int corner = 0; corner < 4; ++corner) {
                const int across = corner % 2;
                const int down = corner / 2;
                *next++ = static_cast<float>((place.x + across * kSide) * 2 / kWidth - 1);
                *next++ = static_cast<float>((place.y + down * kSide) * 2 / kHeight - 1);
                *next++ = static_cast<float>(across);
                *next++ = static_cast<float>(down);
            }
        }
        glClear(GL_COLOR_BUFFER_BIT);
        // Sends 16 floats an image, 320,000 bytes in all, to the array buffer that `makeBuffers`
        // left bound.
        glBufferData(GL_ARRAY_BUFFER, std::ssize(corners_) * sizeof(float), corners_.data(), GL_STREAM_DRAW);
        // The null pointer is an offset of 0 into the bound index buffer, not an absent array.
        glDrawElements(GL_TRIANGLES, 6 * kCount, GL_UNSIGNED_SHORT, nullptr);
    }

    // Reads the framebuffer of whichever context is current, so this side must have been entered
    // last.
    static Ref<Picture> read() {
        std::vector<Rgba> pixels(kWidth * kHeight);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return toPicture(pixels, kWidth, kHeight, true);
    }

private:
    static GLuint makeTexture(int width, int height, const void* pixels) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // There are no mipmaps, and with the default filter, which wants them, the texture would
        // be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return texture;
    }

    // Leaves the program in use for all later frames. `source` is never set and so stays 0, the
    // texture unit to which `makeTexture` binds.
    static void makeProgram() {
        const GLuint program = glCreateProgram();
        const auto attach = [program](GLenum kind, const char* code) {
            const GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &code, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
        };
        attach(GL_VERTEX_SHADER, R"(#version 300 es
            layout(location = 0) in vec4 corner;
            out vec2 at;
            void main() { at = corner.zw; gl_Position = vec4(corner.xy, 0.0, 1.0); })");
        attach(GL_FRAGMENT_SHADER, R"(#version 300 es
            precision highp float;
            in vec2 at;
            uniform highp sampler2D source;
            out vec4 result;
            void main() { result = texture(source, at); })");
        glLinkProgram(program);
        glUseProgram(program);
    }

    static void makeBuffers() {
        std::vector<uint16_t> indices;
        for (int i = 0; i < kCount; ++i) {
            // Two triangles that share the edge from 1 to 2. The second quad gets 4, 5, 6, 5, 7,
            // 6.
            for (const int corner : {0, 1, 2, 1, 3, 2}) indices.push_back(4 * i + corner);
        }
        std::array<GLuint, 2> buffers{};
        glGenBuffers(2, buffers.data());
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::ssize(indices) * 2, indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // The attribute remembers the array buffer bound now, so `frame` can refill that buffer
        // without setting this again. A stride of 0 means tightly packed, here 16 bytes a vertex.
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    }

    SDL_GLContext context_;
    Swarm swarm_;
    // Written with parentheses to get 80,000 zeros; braces would make a list of one element.
    std::vector<float> corners_ = std::vector<float>(16 * kCount);
};

template <class Side>
double millisecondsOfFrame(Side& side) {
    // Outside the timed span, so that changing the context is not counted.
    side.enter();
    const std::clock_t start = std::clock();
    side.frame();
    // Waits until the queued commands are done, so that their processor time falls into this frame
    // and not into the other side's.
    glFinish();
    return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// Sorts its own copy. Of an even number it takes the upper middle one, the 76th of 150. The list
// must not be empty.
double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// Rounding moves a quad's edge across a pixel's centre now and then, but hardly any colour with it.
bool areAlike(const Picture& one, const Picture& other) {
    return std::ranges::equal(one.pixels(), other.pixels(), [](uint32_t a, uint32_t b) {
        // The cast to `int` comes first, because an unsigned difference below zero would wrap to a
        // huge number.
        return std::abs(int(pixel::red(a)) - int(pixel::red(b))) < 24;
    });
}

int run() {
    const auto picture = ball();
    DisplayListSide displayList(*picture);
    BareSide bare(*picture);

    // In turns, so that whatever else the machine is doing weighs on both alike.
    std::vector<double> ours, theirs, ratios;
    // Frames -10 to -1 are drawn but not recorded. They still move both swarms, which therefore
    // show the same places at the end.
    for (int frame = -kWarmUpFrames; frame < kFrames; ++frame) {
        const double first = millisecondsOfFrame(displayList);
        const double second = millisecondsOfFrame(bare);
        if (frame < 0) continue;
        ours.push_back(first);
        theirs.push_back(second);
        // Taken pair by pair, so a slow spell that hits both turns cancels out. The final figure
        // is the median of these, not the ratio of the medians.
        ratios.push_back(first / second);
    }

    // The loop ended with the bare side's turn, so its context is still current. Entering the
    // display list first would read the wrong framebuffer.
    const auto barePicture = BareSide::read();
    displayList.enter();
    const bool alike = areAlike(*Painter::instance().readFrame(), *barePicture);
    const int drawCalls = Painter::instance().statistics().drawCalls;
    fmt::print("display list: {:.2f} ms a frame, {} draw call(s)\n", median(ours), drawCalls);
    fmt::print("bare loop: {:.2f} ms a frame, {} picture\n", median(theirs), alike ? "the same" : "ANOTHER");
    fmt::print("sprites {:.3f}\n", median(ratios));
    // The exit code fails the run when the pictures differ or the display list needed more than
    // one draw call, as the times would then not compare equal work.
    return alike && drawCalls == 1 ? 0 : 1;
}

}  // namespace
}  // namespace quorin

int main() {
    return quorin::run();
}
