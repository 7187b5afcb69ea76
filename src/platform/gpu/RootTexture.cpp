/*
 * Keeps a texture's content as a GPU surface and, in main memory, as a source to fill it from: a
 * picture, pixels or a plain colour. `upload` and `clear` replace the source, and `contentChanged`
 * passes it on once the GPU runs; before that, it waits for `surface` to be called. A ledger of
 * live textures counts their bytes and lets a context loss reach them all. After a loss the old
 * surfaces are forgotten, and the next call of `surface` builds a new one from whatever source is
 * left.
 */
#include "platform/gpu/RootTexture.h"

#include "platform/gpu/GpuContext.h"
#include "platform/gpu/device/Surface.h"
#include "platform/picture/Picture.h"
#include "platform/time/EventLoop.h"
#include "runtime/Error.h"
#include "runtime/Guard.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace quorin {
namespace {

/// The textures that have not been disposed.
struct Ledger {
    // Plain pointers that own nothing: `releasePixels` takes a texture out before it dies. Keys
    // grow, so walks go from oldest to newest.
    std::map<uint64_t, RootTexture*> bySerial;
    uint64_t lastSerial = 0;
    size_t memory = 0;
    size_t memoryLimit = std::numeric_limits<size_t>::max();
};

/// Never destroyed, since statics may hold textures to the very end.
Ledger& ledger() {
    static auto* const instance = new Ledger;
    return *instance;
}

}  // namespace

RootTexture::RootTexture() = default;

RootTexture::~RootTexture() {
    releasePixels();
}

void RootTexture::construct(int pixelWidth, int pixelHeight, double scale) {
    if (std::min(pixelWidth, pixelHeight) < 1 || std::max(pixelWidth, pixelHeight) > kMaxSide) {
        fail("a texture cannot be {} by {} pixels", pixelWidth, pixelHeight);
    }
    if (!(std::isfinite(scale) && scale > 0)) fail("a texture cannot have the scale {}", scale);
    const size_t bytes = sizeof(Rgba) * pixelWidth * pixelHeight;
    // Checked before any member changes, so a refused texture has serial 0 and adds nothing to the
    // ledger.
    if (ledger().memory + bytes > ledger().memoryLimit) {
        fail("there is no texture memory left for {} by {} pixels", pixelWidth, pixelHeight);
    }

    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
    scale_ = scale;
    width_ = pixelWidth / scale;
    height_ = pixelHeight / scale;
    serial_ = ++ledger().lastSerial;
    ledger().bySerial.emplace(serial_, this);
    ledger().memory += bytes;
}

int RootTexture::pixelsFor(double points, double scale) {
    // What is whole but for rounding does not take one more pixel.
    const double pixels = std::ceil(points * scale - 1e-6);
    // 33.4 points at scale 1.5 make 50.1, so 51 pixels. NaN fails the comparison and gives 0; the
    // cap keeps huge values within an int, yet far above `kMaxSide`, so that `construct` still
    // refuses them.
    return pixels > 0 ? static_cast<int>(std::lround(std::min(pixels, 1e9))) : 0;
}

void RootTexture::upload(const Picture& picture) {
    if (isDisposed()) fail("the texture has been disposed");

    fill_ = 0;
    if (!GpuContext::isRunning()) {
        // Nothing is drawn before the GPU starts, and the caller may change the picture meanwhile.
        pixels_ = toRgba(picture, pixelWidth_, pixelHeight_);
        picture_ = nullptr;
        return contentChanged();
    }
    pixels_ = RgbaPixels();
    picture_ = Ref<const Picture>(&picture);
    contentChanged();
    // Held weakly, so that a waiting task does not keep a dropped texture alive.
    EventLoop::post([texture = Weak<RootTexture>(this)] {
        if (const auto kept = texture.lock()) kept->keepCopy();
    });
}

void RootTexture::keepCopy() {
    // After two uploads in one turn, the first task takes the newer picture and the second finds
    // null.
    const auto picture = std::exchange(picture_, nullptr);
    if (picture && !onRestore_ && !isDisposed()) pixels_ = toRgba(*picture, pixelWidth_, pixelHeight_);
}

void RootTexture::upload(const Picture& picture, Function done) {
    upload(picture);
    if (done) EventLoop::post([done] { done(); });
}

void RootTexture::clear(uint32_t color, double alpha) {
    if (isDisposed()) return;
    pixels_ = RgbaPixels();
    picture_ = nullptr;
    fill_ = toRgba(color, alpha);
    contentChanged();
}

void RootTexture::contentChanged() {
    if (surface_) {
        fillSurface();
    } else if (GpuContext::isRunning()) {
        // Now, so that it is the caller who learns that there is no room.
        surface();
    }
}

Surface* RootTexture::surface() {
    if (!surface_ && serial_) {
        surface_ = std::make_unique<Surface>(GpuContext::device(), pixelWidth_, pixelHeight_);
        fillSurface();
    }
    return surface_.get();
}

void RootTexture::fillSurface() {
    // The order matters: during an upload's turn `pixels_` is empty and the picture is the
    // content, while `fill_` counts only when both are missing.
    if (picture_) {
        surface_->write(*picture_);
    } else if (!pixels_.empty()) {
        surface_->write(pixels_);
    } else {
        surface_->clear(fill_);
    }
    if (onRestore_) dropCopy();
}

void RootTexture::dropCopy() {
    pixels_ = RgbaPixels();
    picture_ = nullptr;
    fill_ = 0;
}

void RootTexture::setOnRestore(Function onRestore) {
    if (isDisposed()) return;
    onRestore_ = std::move(onRestore);
    // Without a surface the source is the only copy of the content, so it stays until
    // `fillSurface` has used it.
    if (onRestore_ && surface_) dropCopy();
}

void RootTexture::dispose() {
    releasePixels();
    onRestore_ = nullptr;
    Texture::dispose();
}

void RootTexture::releasePixels() {
    // Must come before the serial is zeroed, since `memory` reads it. A second call, as from the
    // destructor after `dispose`, subtracts 0 and erases nothing.
    ledger().memory -= memory();
    ledger().bySerial.erase(serial_);
    serial_ = 0;
    surface_.reset();
    dropCopy();
}

size_t RootTexture::memory() const {
    return serial_ ? sizeof(Rgba) * pixelWidth_ * pixelHeight_ : 0;
}

size_t RootTexture::totalMemory() {
    return ledger().memory;
}

void RootTexture::setMemoryLimit(size_t bytes) {
    ledger().memoryLimit = bytes;
}

void RootTexture::forgetAllSurfaces() {
    for (const auto& [serial, texture] : ledger().bySerial) {
        texture->surface_.reset();
        // Its next surface then starts transparent, ready for the callback to fill.
        if (texture->onRestore_) texture->dropCopy();
    }
}

void RootTexture::restoreAll() {
    // The callbacks dispose textures and make new ones.
    std::vector<Ref<RootTexture>> lost;
    for (const auto& [serial, texture] : ledger().bySerial) {
        if (texture->refCount() > 0) lost.emplace_back(texture);
    }
    for (const auto& texture : lost) {
        // Copied, because the callback may dispose its own texture and so reset `onRestore_` while
        // it runs. Textures disposed by an earlier callback have none left and are passed over.
        if (const Function onRestore = texture->onRestore_) guard("textureRestoreErr:", [&] { onRestore(); });
    }
}

}  // namespace quorin
