#include "platform/gpu/Painter.h"

#include "platform/gpu/GpuContext.h"
#include "platform/gpu/RootTexture.h"
#include "platform/gpu/Window.h"
#include "platform/gpu/device/Device.h"
#include "platform/gpu/device/Layer.h"
#include "runtime/Error.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorin {
namespace {

/// Far more than any screen needs; masks that mask each other would go on for ever.
constexpr int kMaxDetourDepth = 48;

/// A position on the stage before the division by w that gives it its perspective.
struct Homogeneous {
    double x;
    double y;
    double w;
};

Homogeneous place(const Painter::State& state, Point local) {
    const Point flat = state.matrix.transformPoint(local);
    if (!state.projection) return {flat.x, flat.y, 1};
    const auto row = [&](int index) {
        const auto& m = state.projection->m[index];
        return m[0] * flat.x + m[1] * flat.y + m[3];
    };
    return {row(0), row(1), row(3)};
}

/// The part of `rect` that the pixels of a trimmed texture take.
Rect withoutMargins(const Texture& texture, const Rect& rect) {
    const auto& frame = texture.frame();
    if (!frame) return rect;
    const double scaleX = rect.width / frame->width;
    const double scaleY = rect.height / frame->height;
    return {rect.x - frame->x * scaleX, rect.y - frame->y * scaleY, texture.width() * scaleX,
            texture.height() * scaleY};
}

}  // namespace

Point Painter::State::toStage(Point local) const {
    // What lies behind the camera is taken as just before it, and so very far out.
    constexpr double kNearest = 1e-3;
    const Homogeneous point = place(*this, local);
    return Point{point.x, point.y} / std::max(point.w, kNearest);
}

Painter::Scope::Scope(Painter& painter, const Matrix& matrix, double alpha, BlendMode blendMode)
    : painter_(painter), outer_(painter.state_) {
    State& state = painter.state_;
    state.matrix = matrix.then(outer_.matrix);
    state.alpha *= alpha;
    if (blendMode != BlendMode::AUTO) state.blendMode = blendMode;
}

Painter::Space::Space(Painter& painter, const Matrix3D& matrix, Vector3 camera)
    : painter_(painter),
      outer_(painter.state_),
      projection_(matrix.then(Matrix3D::from(outer_.matrix))
                      .then(outer_.projection ? *outer_.projection : Matrix3D::perspective(camera))) {
    painter.state_.matrix = {};
    painter.state_.projection = &projection_;
}

Painter::Detour::Detour(Painter& painter, const Target& target, const State& state, Trace* trace)
    : painter_(painter),
      outerTarget_(painter.target_),
      outerState_(painter.state_),
      outerTrace_(painter.trace_) {
    if (painter.detourDepth_ == kMaxDetourDepth) fail("masks and filters are nested too deeply");
    painter.setTarget(target);
    painter.state_ = state;
    painter.trace_ = trace;
    ++painter.detourDepth_;
}

Painter::Detour::~Detour() {
    --painter_.detourDepth_;
    painter_.trace_ = outerTrace_;
    painter_.state_ = outerState_;
    painter_.setTarget(outerTarget_);
}

Painter& Painter::instance() {
    static Painter painter;
    return painter;
}

void Painter::setTarget(const Target& target) {
    target_ = target;
    GpuContext::device().batcher().setTarget(target);
}

void Painter::beginFrame(uint32_t color) {
    // A frame that was broken off may have left triangles waiting for a surface that is about to go.
    setTarget({});
    const Window& window = Window::instance();
    Surface& frame = GpuContext::device().frame(window.width(), window.height());
    setTarget(Target::whole(frame, frame.bounds()));
    state_ = {};
    clear(color);
}

void Painter::setViewport(const Rect& pixels, const Rect& area) {
    if (!target_.surface) return;
    const Rect viewport = Rect::fromEdges(std::round(pixels.left()), std::round(pixels.top()),
                                          std::round(pixels.right()), std::round(pixels.bottom()));
    const Rect clip = area.isEmpty() ? Rect{} : viewport.intersection(target_.surface->bounds());
    setTarget({.surface = target_.surface, .viewport = viewport, .area = area, .clip = clip});
}

Matrix Painter::toPixels() const {
    const Rect unit = target_.toPixels({0, 0, 1, 1});
    return state_.matrix.scaled(unit.width, unit.height).translated(unit.x, unit.y);
}

void Painter::clear(uint32_t color, double alpha) {
    if (target_.surface) target_.surface->clear(toRgba(color, alpha), target_.clip);
}

void Painter::endFrame() {
    if (!target_.surface) return;
    setTarget({});
    statistics_ = GpuContext::device().batcher().takeStatistics();
    GpuContext::present();
}

Ref<Picture> Painter::readFrame() {
    Surface* frame = GpuContext::isRunning() ? GpuContext::device().lastFrame() : nullptr;
    if (!frame) fail("no frame has been drawn");
    return frame->read(true);
}

void Painter::drawQuad(Texture* texture, const Rect& rect, uint32_t color, bool smooth) {
    const Rect shown = texture ? withoutMargins(*texture, rect) : rect;
    const auto left = static_cast<float>(shown.left());
    const auto top = static_cast<float>(shown.top());
    const auto right = static_cast<float>(shown.right());
    const auto bottom = static_cast<float>(shown.bottom());
    const std::array<Vertex, 4> corners = {{{left, top, 0, 0, color},
                                            {right, top, 1, 0, color},
                                            {left, bottom, 0, 1, color},
                                            {right, bottom, 1, 1, color}}};
    drawMesh(texture, corners, Batcher::kQuadIndices, smooth);
}

void Painter::drawMesh(Texture* texture, std::span<const Vertex> vertices, std::span<const uint32_t> indices,
                       bool smooth) {
    indices = indices.first(indices.size() - indices.size() % 3);
    for (const uint32_t index : indices) {
        if (index >= vertices.size()) fail("a mesh of {} corners has no corner {}", vertices.size(), index);
    }
    if (trace_) return traceMesh(vertices, indices);
    if (!target_.surface || indices.empty()) return;

    Device& device = GpuContext::device();
    Surface* surface = texture ? texture->root().surface() : nullptr;
    if (texture && !surface) return;
    if (surface == target_.surface) surface = &device.snapshot(*surface);

    const Material material = device.material(surface, state_.blendMode.factors(), smooth);
    GpuVertex* next = device.batcher().add(material, vertices.size(), indices).data();
    for (const Vertex& vertex : vertices) {
        const Homogeneous position = place(state_, {vertex.x, vertex.y});
        const Point share = texture ? texture->toRootShare({vertex.u, vertex.v}) : Point{};
        *next++ = {static_cast<float>(position.x), static_cast<float>(position.y),
                   static_cast<float>(position.w), static_cast<float>(share.x),
                   static_cast<float>(share.y),    toRgba(vertex.color, vertex.alpha * state_.alpha)};
    }
}

void Painter::traceMesh(std::span<const Vertex> vertices, std::span<const uint32_t> indices) {
    for (size_t first = 0; first < indices.size(); first += 3) {
        std::array<Point, 3> triangle;
        for (size_t i = 0; i < 3; ++i) {
            const Vertex& vertex = vertices[indices[first + i]];
            triangle[i] = state_.toStage({vertex.x, vertex.y});
        }
        if (std::ranges::all_of(triangle, [](Point corner) { return std::isfinite(corner.x + corner.y); })) {
            trace_->corners.insert(trace_->corners.end(), triangle.begin(), triangle.end());
        }
    }
}

Ref<Picture> Painter::read(Texture& texture) {
    const Rect area{0, 0, texture.width(), texture.height()};
    const Layer layer(std::max(1, RootTexture::pixelsFor(area.width, texture.scale())),
                      std::max(1, RootTexture::pixelsFor(area.height, texture.scale())), area);
    layer.surface().clear(0);
    if (const Surface* pixels = texture.root().surface()) {
        const Detour detour(*this, layer.target(), {});
        Device& device = GpuContext::device();
        device.batcher().addRect(device.material(pixels, BlendMode::NONE.factors(), false), area,
                                 texture.rootShare());
    }
    return layer.surface().read(false);
}

}  // namespace quorin
