/*
 * Gathers triangles in memory for as long as they share a material and a target, then sends them
 * to OpenGL in one indexed draw. A caller sets the target, then adds corners and indices; a change
 * of target, material or second texture, or a call to flush, draws what is waiting. Each draw
 * uploads its corners and indices afresh and applies the material, then the target.
 */
#include "platform/gpu/device/Batcher.h"

#include "platform/gpu/device/Program.h"
#include "platform/gpu/device/Surface.h"

#include <GLES3/gl3.h>

#include <cmath>
#include <cstddef>
#include <utility>

namespace quorin {
namespace {

GLenum toGl(BlendFactor factor) {
    // In the order of `BlendFactor`.
    static constexpr std::array<GLenum, 10> kFactors = {
        GL_ZERO,      GL_ONE,
        GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
        GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
        GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR,
        GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
    };
    return kFactors[static_cast<size_t>(factor)];
}

void setEnabled(GLenum feature, bool enabled) {
    enabled ? glEnable(feature) : glDisable(feature);
}

// A bound sampler overrides the texture's own filter and wrapping, so one texture can be drawn
// sharp in one batch and smooth in the next.
GLuint makeSampler(GLint filter) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return sampler;
}

// The pointer keeps whichever GL_ARRAY_BUFFER is bound now, so the buffer must be bound first.
// Types other than float are normalised: a colour byte of 255 reaches the shader as 1.0.
void describeAttribute(GLuint location, GLint count, GLenum type, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, count, type, type != GL_FLOAT, sizeof(GpuVertex),
                          reinterpret_cast<const void*>(offset));
}

template <class T>
std::span<T> append(std::vector<T>& store, size_t& used, size_t count) {
    // With 6 used and 4 more wanted in a store of 8, it grows to 20. Growing moves the elements,
    // so a span handed out earlier must not be used after the next call.
    if (used + count > store.size()) store.resize(2 * (used + count));
    return {store.data() + std::exchange(used, used + count), count};
}

}  // namespace

Batcher::Batcher() : sharpSampler_(makeSampler(GL_NEAREST)), smoothSampler_(makeSampler(GL_LINEAR)) {
    // Nothing else draws in this context, so these stay bound for its life and are freed with it.
    std::array<GLuint, 2> buffers{};
    glGenBuffers(buffers.size(), buffers.data());
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    describeAttribute(0, 3, GL_FLOAT, offsetof(GpuVertex, x));
    describeAttribute(1, 2, GL_FLOAT, offsetof(GpuVertex, u));
    describeAttribute(2, 4, GL_UNSIGNED_BYTE, offsetof(GpuVertex, color));
    glBindSampler(1, smoothSampler_);
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_DITHER);
}

void Batcher::setTarget(const Target& target) {
    if (target == target_) return;
    flush();
    target_ = target;
}

std::span<GpuVertex> Batcher::add(const Material& material, size_t vertexCount,
                                  std::span<const uint32_t> indices) {
    if (material != material_) {
        flush();
        material_ = material;
    }
    // Callers count corners from 0, so their indices are shifted past the corners already waiting:
    // with 4 in the batch, index 3 becomes 7. This is read after the flush above, which sets the
    // count back to 0.
    const auto first = static_cast<uint32_t>(vertexCount_);
    uint32_t* next = append(indices_, indexCount_, indices.size()).data();
    for (const uint32_t index : indices) *next++ = first + index;
    return append(vertices_, vertexCount_, vertexCount);
}

void Batcher::addRect(const Material& material, const Rect& rect, const Rect& share, Rgba color) {
    const std::span corners = add(material, 4, kQuadIndices);
    for (int i = 0; i < 4; ++i) {
        const int across = i % 2;
        const int down = i / 2;
        corners[i] = {static_cast<float>(rect.x + across * rect.width),
                      static_cast<float>(rect.y + down * rect.height),
                      1,
                      static_cast<float>(share.x + across * share.width),
                      static_cast<float>(share.y + down * share.height),
                      color};
    }
}

void Batcher::flush() {
    // The counts return to zero even if nothing can be drawn, so triangles for a missing surface
    // or an empty clip are dropped, not carried over to the next target.
    const size_t vertexCount = std::exchange(vertexCount_, 0);
    const size_t indexCount = std::exchange(indexCount_, 0);
    if (indexCount == 0 || !target_.surface || target_.clip.isEmpty()) return;

    // This puts the program in use, which must come before applyTarget, as setView writes to the
    // current program.
    applyMaterial();
    applyTarget();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(GpuVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)),
                 indices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
    // The colour mask also holds for clearing.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    ++statistics_.drawCalls;
    statistics_.triangles += static_cast<int>(indexCount / 3);
}

void Batcher::applyMaterial() const {
    material_.program->use();
    glBindTexture(GL_TEXTURE_2D, material_.texture);
    glBindSampler(0, material_.smooth ? smoothSampler_ : sharpSampler_);
    setEnabled(GL_BLEND, material_.blend != BlendFactors{BlendFactor::one, BlendFactor::zero});
    glBlendFunc(toGl(material_.blend.source), toGl(material_.blend.destination));
}

void Batcher::applyTarget() const {
    target_.surface->bind(target_.clip);
    const auto whole = [](double pixels) { return static_cast<GLint>(std::lround(pixels)); };
    const Rect& viewport = target_.viewport;
    glViewport(whole(viewport.x), whole(viewport.y), whole(viewport.width), whole(viewport.height));
    const Rect& area = target_.area;
    // Maps the area onto -1 to 1. With x 100 and width 200 the scale is 0.01 and the shift -2, so
    // 100 lands on -1 and 300 on 1.
    material_.program->setView(2 / area.width, 2 / area.height, -1 - 2 * area.x / area.width,
                               -1 - 2 * area.y / area.height);

    const bool marking = target_.stencil != Target::Stencil::test;
    const GLenum mark = target_.stencil == Target::Stencil::raise ? GL_INCR : GL_DECR;
    setEnabled(GL_STENCIL_TEST, marking || target_.maskDepth > 0);
    // Only pixels whose stencil value equals the mask depth pass. Raising at depth 1 turns 1 into
    // 2, and since 2 no longer matches, overlapping triangles of one mask raise a pixel only once.
    glStencilFunc(GL_EQUAL, target_.maskDepth, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, marking ? mark : GL_KEEP);
    glColorMask(!marking, !marking, !marking, !marking);
}

void Batcher::setSecondTexture(unsigned texture) {
    // Waiting triangles may read the old texture, so they are drawn first. Unit 0 is made active
    // again below because applyMaterial binds to the active unit.
    flush();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(GL_TEXTURE0);
}

DrawStatistics Batcher::takeStatistics() {
    return std::exchange(statistics_, {});
}

}  // namespace quorin
