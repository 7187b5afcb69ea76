// How the painter draws a display: through its filter and then through its mask.

#include "platform/display/DisplayObject.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/RootTexture.h"
#include "platform/gpu/device/Device.h"
#include "platform/gpu/device/Layer.h"
#include "platform/gpu/filters/Filter.h"
#include "platform/gpu/filters/FilterJob.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace quorin {
namespace {

// Filter values come from data and from tweens; these keep a wild one from asking for a huge layer.
constexpr double kMaxReachPixels = 512;
constexpr double kMinResolution = 1.0 / 16;
constexpr double kMaxResolution = 2;

/// Whether `triangles` are two that make up exactly `bounds`.
bool isUprightRectangle(std::span<const Point> triangles, const Rect& bounds) {
    if (triangles.size() != 6) return false;

    // Each triangle's corners as bits: 1 top left, 2 top right, 4 bottom left, 8 bottom right.
    constexpr double kSlack = 1e-3;
    const auto lies = [](double position, double edge) { return std::abs(position - edge) < kSlack; };
    std::array<unsigned, 2> used{};
    for (size_t i = 0; i < triangles.size(); ++i) {
        const bool right = lies(triangles[i].x, bounds.right());
        const bool bottom = lies(triangles[i].y, bounds.bottom());
        if (!right && !lies(triangles[i].x, bounds.left())) return false;
        if (!bottom && !lies(triangles[i].y, bounds.top())) return false;
        used[i / 3] |= 1U << (right + 2 * bottom);
    }
    const unsigned diagonal = used[0] & used[1];
    return (used[0] | used[1]) == 0b1111 && std::popcount(used[0]) == 3 && std::popcount(used[1]) == 3 &&
           (diagonal == 0b1001 || diagonal == 0b0110);
}

/// The pixels whose centres lie in `pixels`, which are those that a quad there would colour.
Rect coveredPixels(const Rect& pixels) {
    const auto edge = [](double position) { return std::ceil(position - 0.5); };
    return Rect::fromEdges(edge(pixels.left()), edge(pixels.top()), edge(pixels.right()),
                           edge(pixels.bottom()));
}

Point limitedReach(const Filter& filter, Point density) {
    const auto limited = [](double points, double most) { return points > 0 ? std::min(points, most) : 0; };
    const Point reach = filter.reach();
    return {limited(reach.x, kMaxReachPixels / density.x), limited(reach.y, kMaxReachPixels / density.y)};
}

}  // namespace

/// Until the end of the C++ scope, confines drawing to the inside, or the outside, of some triangles.
///
/// An upright rectangle only narrows the clip. Any other shape raises the stencil of the pixels that stay
/// open by one, so that those that are open under all masks hold the number of masks.
class Painter::Clip {
public:
    Clip(Painter& painter, std::span<const Point> triangles, bool inverted)
        : painter_(painter), outer_(painter.target_), inner_(outer_) {
        const Rect bounds = Rect::around(triangles);
        if (!inverted) inner_.clip = outer_.clip.intersection(coveredPixels(outer_.toPixels(bounds)));

        const bool clipSuffices = inverted ? triangles.empty() : isUprightRectangle(triangles, bounds);
        if (!clipSuffices && !inner_.clip.isEmpty()) open(triangles, inverted);
        painter_.setTarget(inner_);
    }

    ~Clip() {
        // The outermost mask need not tidy up, since the next one starts by clearing the stencil.
        if (outer_.maskDepth > 0 && inner_.maskDepth > outer_.maskDepth) markAll(Target::Stencil::lower);
        painter_.setTarget(outer_);
    }

    Clip(const Clip&) = delete;

private:
    void open(std::span<const Point> triangles, bool inverted) {
        if (inner_.maskDepth == 0) inner_.surface->clearStencil(inner_.clip);
        inverted ? markAll(Target::Stencil::raise) : mark(Target::Stencil::raise, triangles);
        ++inner_.maskDepth;
        if (inverted) mark(Target::Stencil::lower, triangles);
    }

    void markAll(Target::Stencil change) {
        const auto [topLeft, topRight, bottomRight, bottomLeft] = inner_.visibleArea().corners();
        mark(change, std::array{topLeft, topRight, bottomLeft, topRight, bottomRight, bottomLeft});
    }

    void mark(Target::Stencil change, std::span<const Point> triangles) {
        Target marking = inner_;
        marking.stencil = change;
        painter_.setTarget(marking);

        static constexpr std::array<uint32_t, 3> kTriangle = {0, 1, 2};
        Device& device = GpuContext::device();
        const Material material = device.material(nullptr, BlendMode::NONE.factors());
        for (auto corner = triangles.begin(); corner != triangles.end();) {
            for (GpuVertex& vertex : device.batcher().add(material, kTriangle.size(), kTriangle)) {
                vertex = {static_cast<float>(corner->x), static_cast<float>(corner->y), 1, 0, 0, 0};
                ++corner;
            }
        }
    }

    Painter& painter_;
    Target outer_;
    Target inner_;
};

void Painter::draw(DisplayObject& object) {
    if (!object.visible_ || object.isMask()) return;
    const bool alphaCounts = !trace_ || trace_->purpose != Trace::Purpose::shape;
    if (alphaCounts && !(object.alpha_ > 0)) return;

    const Scope scope(*this, object.transformationMatrix(), object.alpha_, object.blendMode());
    drawMasked(object);
}

void Painter::drawInto(RootTexture& canvas, DisplayObject& object, const Matrix& matrix, double alpha) {
    const Detour detour(*this, Target::whole(*canvas.surface(), {0, 0, canvas.width(), canvas.height()}), {});
    const Scope scope(*this, matrix, object.alpha_ * alpha, object.blendMode());
    drawMasked(object);
}

void Painter::drawMasked(DisplayObject& object) {
    if (!trace_ && target_.clip.isEmpty()) return;

    if (trace_ || !object.mask()) {
        drawFiltered(object);
    } else if (object.maskKind == MaskKind::alpha) {
        drawThroughAlpha(object);
    } else {
        drawThroughShape(object);
    }
}

void Painter::drawThroughShape(DisplayObject& object) {
    const Clip clip(*this, trace(Trace::Purpose::shape, &Painter::drawMaskOf, object), object.maskInverted);
    if (!target_.clip.isEmpty()) drawFiltered(object);
}

void Painter::drawThroughAlpha(DisplayObject& object) {
    Rect part = extentOf(&Painter::drawFiltered, object).intersection(target_.visibleArea());
    if (!object.maskInverted) part = part.intersection(extentOf(&Painter::drawMaskOf, object));
    part = target_.snapOutwards(part);
    if (part.isEmpty()) return;

    const Layer content = drawOnLayer(&Painter::drawFiltered, object, part);
    const Layer mask = drawOnLayer(&Painter::drawMaskOf, object, part);
    {
        const BlendMode cut = object.maskInverted ? BlendMode::ERASE : BlendMode::MASK;
        const Detour detour(*this, content.target(), {.blendMode = cut});
        drawLayer(mask, part);
    }
    drawLayer(content, part);
}

void Painter::drawMaskOf(DisplayObject& object) {
    DisplayObject& mask = *object.mask();
    const Scope scope(*this, object.maskMatrix(), mask.alpha_);
    drawMasked(mask);
}

void Painter::drawFiltered(DisplayObject& object) {
    Filter* const filter = object.filter().get();
    if (!filter || !filter->hasEffect() || (trace_ && trace_->purpose == Trace::Purpose::shape)) {
        drawPlain(object);
    } else {
        drawThroughFilter(object, *filter);
    }
}

void Painter::drawThroughFilter(DisplayObject& object, Filter& filter) {
    const Rect content = extentOf(&Painter::drawPlain, object);
    if (content.isEmpty()) return;
    const Point reach = limitedReach(filter, target_.density());
    const Rect spread = content.inflated(reach.x, reach.y);
    if (trace_) {
        trace_->corners.insert(trace_->corners.end(), {spread.topLeft(), spread.bottomRight()});
        return;
    }

    const Rect visible = target_.visibleArea();
    const Rect shown = target_.snapOutwards(spread.intersection(visible));
    if (shown.isEmpty()) return;

    // What lies just out of sight may still be spread or moved into it.
    const Rect needed = target_.snapOutwards(spread.intersection(visible.inflated(reach.x, reach.y)));
    const double asked = filter.workingResolution();
    const double resolution = asked > 0 ? std::clamp(asked, kMinResolution, kMaxResolution) : 1;
    Layer input = drawOnLayer(&Painter::drawPlain, object, needed, resolution);

    const FilterJob job(input, content, [&] {
        auto corners = object.localBounds().corners();
        for (Point& corner : corners) corner = state_.toStage(corner);
        return Rect::around(corners);
    });
    // The passes draw on layers of their own, and the detour leads back from there.
    const Layer output = [&] {
        const Detour detour(*this, target_, state_);
        return filter.apply(job, std::move(input));
    }();
    drawLayer(output, shown);
}

void Painter::drawPlain(DisplayObject& object) {
    object.render(*this);
}

std::vector<Point> Painter::trace(Trace::Purpose purpose, Step step, DisplayObject& object) {
    Trace trace{purpose, {}};
    const Detour detour(*this, target_, state_, &trace);
    (this->*step)(object);
    return std::move(trace.corners);
}

Rect Painter::extentOf(Step step, DisplayObject& object) {
    return Rect::around(trace(Trace::Purpose::extent, step, object));
}

/// The display's alpha and blend mode are left for `drawLayer`, so that they act on the picture as a whole.
Layer Painter::drawOnLayer(Step step, DisplayObject& object, const Rect& part, double resolution) {
    Layer layer = Layer::covering(part, target_.density() * resolution);
    const Detour detour(*this, layer.target(), {.matrix = state_.matrix, .projection = state_.projection});
    (this->*step)(object);
    return layer;
}

void Painter::drawLayer(const Layer& layer, const Rect& part) {
    // An opaque picture needs no blending, but with a mask or a filter it is opaque no longer.
    const BlendMode mode = state_.blendMode == BlendMode::NONE ? BlendMode::NORMAL : state_.blendMode;
    Device& device = GpuContext::device();
    device.batcher().addRect(device.material(&layer.surface(), mode.factors()), part, layer.shareOf(part),
                             toRgba(0xFFFFFF, state_.alpha));
}

}  // namespace quorin
