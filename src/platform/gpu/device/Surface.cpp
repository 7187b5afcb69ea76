/*
 * Keeps one GPU texture and moves pixels between it, memory, other surfaces and the window.
 * Operations that touch its pixels call the device's flush before they change any OpenGL binding.
 * Drawing, clearing, reading and copying go through bind, which has the framebuffer made on first
 * need; the stencil buffer likewise waits for the first clearStencil.
 */
#include "platform/gpu/device/Surface.h"

#include "platform/gpu/device/Device.h"
#include "runtime/Error.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

namespace quorin {
namespace {

/// About a megabyte, which stays in the cache.
constexpr int kBandPixels = 1 << 18;

}  // namespace

// glTexStorage2D returns nothing, so success is read back from the immutable flag, which is set
// only once storage exists. On refusal the texture is deleted here, because the destructor does
// not run for a constructor that throws.
Surface::Surface(Device& device, int width, int height) : device_(device), width_(width), height_(height) {
    device_.freeRetired();
    glGenTextures(1, &names_.texture);
    glBindTexture(GL_TEXTURE_2D, names_.texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);

    GLint allocated = GL_FALSE;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_IMMUTABLE_FORMAT, &allocated);
    if (allocated) return;
    glDeleteTextures(1, &names_.texture);
    fail("the graphics card refused a texture of {} by {} pixels (error {:#x})", width, height, glGetError());
}

Surface::~Surface() {
    device_.retire(names_);
}

// OpenGL reads width × height pixels from the pointer without looking at the span's size, so the
// caller must supply that many.
void Surface::write(std::span<const Rgba> pixels) {
    device_.flush();
    glBindTexture(GL_TEXTURE_2D, names_.texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

void Surface::write(const Picture& picture) {
    // In bands through one small buffer, so that a large picture needs no second copy of its own size.
    static RgbaPixels band;
    // A width of 1024 gives bands of 256 rows. Beyond 262144 the division gives 0, and the minimum
    // of one row keeps the loop moving.
    const int rows = std::max(1, kBandPixels / width_);
    band.resize(static_cast<size_t>(width_) * rows);
    device_.flush();
    glBindTexture(GL_TEXTURE_2D, names_.texture);
    for (int top = 0; top < height_; top += rows) {
        const int count = std::min(rows, height_ - top);
        toRgba(picture, width_, top, count, band.data());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, width_, count, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
    }
}

Ref<Picture> Surface::read(bool opaque) {
    std::vector<Rgba> pixels(bytes() / sizeof(Rgba));
    device_.flush();
    bind(bounds());
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return toPicture(pixels, width_, height_, opaque);
}

void Surface::clear(Rgba color, const Rect& part) {
    device_.flush();
    bind(part);
    // Red is the lowest byte: 0xFF0000FF gives 1, 0, 0, 1, which is opaque red.
    const auto channel = [color](int index) { return static_cast<float>(color >> 8 * index & 0xFF) / 255; };
    glClearColor(channel(0), channel(1), channel(2), channel(3));
    glClear(GL_COLOR_BUFFER_BIT);
}

void Surface::clearStencil(const Rect& part) {
    device_.flush();
    bind(part);
    if (!names_.stencil) {
        glGenRenderbuffers(1, &names_.stencil);
        glBindRenderbuffer(GL_RENDERBUFFER, names_.stencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width_, height_);
        // The attachment belongs to the framebuffer that bind has just bound, and it stays there
        // for later calls.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, names_.stencil);
    }
    glClear(GL_STENCIL_BUFFER_BIT);
}

void Surface::copy(Surface& source) {
    device_.flush();
    // Asked for before bind, because making a framebuffer also binds it and would redirect the
    // drawing.
    const unsigned from = source.framebuffer();
    bind(bounds());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void Surface::show() {
    device_.flush();
    bind(bounds());
    // Only the drawing side moves to the window; reading stays on this surface, as bind set both.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A window's first row is its bottom one.
    glBlitFramebuffer(0, 0, width_, height_, 0, height_, width_, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void Surface::bind(const Rect& part) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer());
    const auto whole = [](double pixels) { return static_cast<GLint>(std::lround(pixels)); };
    glScissor(whole(part.x), whole(part.y), whole(part.width), whole(part.height));
}

unsigned Surface::framebuffer() {
    if (!names_.framebuffer) {
        glGenFramebuffers(1, &names_.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, names_.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, names_.texture, 0);
    }
    return names_.framebuffer;
}

}  // namespace quorin
