/*
 * Keeps the programs and surfaces of one OpenGL context for reuse. Scratch surfaces go round
 * between borrow and giveBack, and those that idle too long or exceed a memory budget are dropped.
 * The end of a frame returns the snapshot, ages the spares and frees retired OpenGL objects.
 */
#include "platform/gpu/device/Device.h"

#include <GLES3/gl3.h>

namespace quorin {
namespace {

constexpr const char* kTexturedShader = "void main() { result = texture(source, at) * tint; }";
constexpr const char* kPlainShader = "void main() { result = tint; }";

constexpr size_t kMaxSpareBytes = 96 << 20;
constexpr uint64_t kMaxIdleFrames = 120;

}  // namespace

const Program& Device::program(const char* fragmentShader) {
    return programs_.try_emplace(fragmentShader, fragmentShader).first->second;
}

Material Device::material(const Surface* surface, BlendFactors blend, bool smooth) {
    std::optional<Program>& program = surface ? textured_ : plain_;
    if (!program) program.emplace(surface ? kTexturedShader : kPlainShader);
    // Smoothing means nothing without a texture, so it is fixed to true there; plain materials
    // then compare equal and share a batch.
    return {&*program, surface ? surface->texture() : 0, smooth || !surface, blend};
}

Surface& Device::snapshot(Surface& surface) {
    // Returned before borrowing, so that the same surface can serve again if the size matches.
    if (snapshot_) giveBack(std::move(snapshot_));
    snapshot_ = borrow(surface.width(), surface.height());
    snapshot_->copy(surface);
    return *snapshot_;
}

Surface& Device::frame(int width, int height) {
    if (!frame_ || frame_->width() != width || frame_->height() != height) {
        frame_ = std::make_unique<Surface>(*this, width, height);
    }
    return *frame_;
}

std::unique_ptr<Surface> Device::borrow(int width, int height) {
    for (auto spare = spares_.rbegin(); spare != spares_.rend(); ++spare) {
        if (spare->surface->width() != width || spare->surface->height() != height) continue;
        auto surface = std::move(spare->surface);
        // A reverse iterator's base lies one element further on, so it is advanced first to erase
        // the right spare.
        spares_.erase(std::next(spare).base());
        return surface;
    }
    return std::make_unique<Surface>(*this, width, height);
}

void Device::giveBack(std::unique_ptr<Surface> surface) {
    spares_.push_back({std::move(surface), frameNumber_});
    size_t bytes = 0;
    for (const Spare& spare : spares_) bytes += spare.surface->bytes();
    // The oldest go first, but the one just returned stays even if it alone exceeds the budget.
    while (bytes > kMaxSpareBytes && spares_.size() > 1) {
        bytes -= spares_.front().surface->bytes();
        spares_.erase(spares_.begin());
    }
}

void Device::endFrame() {
    if (snapshot_) giveBack(std::move(snapshot_));
    ++frameNumber_;
    // A spare returned in frame 10 survives until the number reaches 131.
    std::erase_if(spares_,
                  [this](const Spare& spare) { return frameNumber_ - spare.lastUsedFrame > kMaxIdleFrames; });
    freeRetired();
}

void Device::freeRetired() {
    if (retired_.empty()) return;
    // Waiting triangles may still show these textures, so they are drawn before the names are
    // deleted.
    flush();
    for (const SurfaceNames& names : retired_) {
        glDeleteFramebuffers(1, &names.framebuffer);
        glDeleteRenderbuffers(1, &names.stencil);
        glDeleteTextures(1, &names.texture);
    }
    retired_.clear();
}

}  // namespace quorin
