#pragma once

#include "platform/gpu/Texture.h"
#include "platform/gpu/device/Rgba.h"
#include "runtime/Function.h"

#include <memory>
#include <vector>

namespace quorin {

class Surface;

/// A texture that holds pixels on the GPU.
///
/// The GPU forgets them when its context is lost. A texture with an `onRestore` callback is then
/// empty until its owner fills it again; one without keeps a copy of its picture in main memory
/// and refills itself.
class RootTexture : public Texture {
public:
    static constexpr int kMaxSide = 16384;

    /// A transparent texture. Throws when the size is empty or there is no room for it.
    void construct(int pixelWidth, int pixelHeight, double scale = 1);
    RootTexture();
    ~RootTexture() override;

    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    RootTexture& root() override { return *this; }

    /// Replaces the pixels in place, so that all that shows them follows. The size stays: a picture of
    /// another size lies at the top-left corner. Throws once disposed.
    void upload(const Picture& picture);
    /// The same; `done` is called from the event loop, after this call has returned.
    void upload(const Picture& picture, Function done);
    /// Sets every pixel.
    void clear(uint32_t color = 0, double alpha = 0);

    /// Called with no arguments after the context was lost and made again.
    const Function& onRestore() const { return onRestore_; }
    void setOnRestore(Function onRestore);

    void dispose() override;

    /// The bytes that all undisposed textures take.
    static size_t totalMemory();
    /// A texture that would take `totalMemory()` beyond the limit is refused. There is none at first.
    static void setMemoryLimit(size_t bytes);
    size_t memory() const;

    /// The GPU's side of it, made now if need be; null once disposed. For the painter.
    Surface* surface();

    /// The whole pixels that `points` take at `scale`; 0 for what is no size.
    static int pixelsFor(double points, double scale);

private:
    friend class GpuContext;
    static void forgetAllSurfaces();
    static void restoreAll();

    void contentChanged();
    void fillSurface();
    void dropCopy();
    /// The end of an upload's turn: a texture that nobody else fills again keeps its pixels.
    void keepCopy();
    void releasePixels();

    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    std::unique_ptr<Surface> surface_;
    /// What a new surface is filled with: these pixels, or `fill_` when there are none.
    RgbaPixels pixels_;
    /// Until the end of the turn of an upload, the picture itself stands in for `pixels_`: most owners say by
    /// then how they fill the texture again after a loss, and a large picture need not stand twice in memory.
    Ref<const Picture> picture_;
    uint32_t fill_ = 0;
    Function onRestore_;
    /// Its key among the live textures; 0 when it is not one of them.
    uint64_t serial_ = 0;
};

}  // namespace quorin
