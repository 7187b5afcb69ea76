#pragma once

#include "platform/gpu/BlendMode.h"
#include "platform/gpu/DrawStatistics.h"
#include "platform/gpu/device/Rgba.h"
#include "platform/gpu/device/Target.h"

#include <array>
#include <span>
#include <vector>

namespace quorin {

class Program;

/// A corner as the GPU takes it. It lies at (x / w, y / w), in the target's points; w is 1 but for
/// perspective, which thus needs no change of state.
struct GpuVertex {
    float x;
    float y;
    float w;
    float u;
    float v;
    Rgba color;
};

/// All that triangles must share, besides their target, to be drawn in one call.
struct Material {
    const Program* program = nullptr;
    unsigned texture = 0;
    bool smooth = true;
    BlendFactors blend;

    bool operator==(const Material&) const = default;
};

/// Collects triangles, and draws them when the material or the target changes.
class Batcher {
public:
    /// Of a quad given as top left, top right, bottom left, bottom right.
    static constexpr std::array<uint32_t, 6> kQuadIndices = {0, 1, 2, 1, 3, 2};

    Batcher();

    void setTarget(const Target& target);
    /// Adds triangles, and gives the corners that `indices` count, for the caller to fill in at once.
    std::span<GpuVertex> add(const Material& material, size_t vertexCount, std::span<const uint32_t> indices);
    /// Adds an upright rectangle that shows the part `share` of the material's texture.
    void addRect(const Material& material, const Rect& rect, const Rect& share = {0, 0, 1, 1},
                 Rgba color = 0xFFFFFFFF);
    void flush();

    /// What a program's sampler `second` reads from now on.
    void setSecondTexture(unsigned texture);

    /// What was drawn since the last call.
    DrawStatistics takeStatistics();

private:
    void applyTarget() const;
    void applyMaterial() const;

    Target target_;
    Material material_;
    // These only grow; the counts say how much of them is waiting.
    std::vector<GpuVertex> vertices_;
    std::vector<uint32_t> indices_;
    size_t vertexCount_ = 0;
    size_t indexCount_ = 0;
    unsigned sharpSampler_;
    unsigned smoothSampler_;
    DrawStatistics statistics_;
};

}  // namespace quorin
