/*
 * Shifts each pixel's fetch position by an amount read from a map texture. Lengths in points are
 * turned into shares of the input layer before they reach the shader, which works in texture
 * positions. Apply uses the map without checking it, so it relies on hasEffect having been true.
 */
#include "platform/gpu/filters/DisplacementMapFilter.h"

#include "platform/gpu/RootTexture.h"
#include "platform/gpu/filters/FilterJob.h"
#include "runtime/ClassInfo.h"

#include <cmath>

namespace quorin {
namespace {

const auto kClass = defineClass<DisplacementMapFilter, Filter>("platform.filters.DisplacementMapFilter")
                        .constructor<Ref<Texture>, int, int, double, double>({nullptr, 0, 0, 0, 0})
                        .field("mapTexture", &DisplacementMapFilter::mapTexture)
                        .field("channelX", &DisplacementMapFilter::channelX)
                        .field("channelY", &DisplacementMapFilter::channelY)
                        .field("scaleX", &DisplacementMapFilter::scaleX)
                        .field("scaleY", &DisplacementMapFilter::scaleY)
                        .field("mapX", &DisplacementMapFilter::mapX)
                        .field("mapY", &DisplacementMapFilter::mapY);

/// `second` is the map's root texture, and `mapRegion` the map in it. `mapPlace` is the map in the layer,
/// and `limits` the corners between which there is something to fetch.
constexpr const char* kShader = R"(
uniform vec4 mapPlace;
uniform vec4 mapRegion;
uniform vec4 weightsX;
uniform vec4 weightsY;
uniform vec4 limits;
void main() {
    vec2 onMap = (at - mapPlace.xy) / mapPlace.zw;
    vec2 within = step(0.0, onMap) * step(onMap, vec2(1.0));
    vec4 map = texture(second, mapRegion.xy + onMap * mapRegion.zw) * within.x * within.y;
    vec2 from = at + vec2(dot(map, weightsX), dot(map, weightsY));
    result = texture(source, clamp(from, min(limits.xy, at), max(limits.zw, at)));
})";

double finiteOrZero(double number) {
    return std::isfinite(number) ? number : 0;
}

void setRect(const Program& program, const char* uniform, const Rect& rect) {
    program.set(uniform, rect.x, rect.y, rect.width, rect.height);
}

/// The weights that take a premultiplied colour to (its channel - half its alpha) × `scale`.
void setWeights(const Program& program, const char* uniform, int channel, double scale) {
    using enum DisplacementMapFilter::Channel;
    // Channels are compared whole, not as bits: RED and GREEN combined match none and move
    // nothing.
    const auto weight = [&](int wanted) { return channel == wanted ? finiteOrZero(scale) : 0; };
    // RED with a scale of 0.1 gives red 0.1 and alpha -0.05. Opaque full red then moves by 0.05,
    // opaque without red by -0.05, and a transparent pixel by 0. For ALPHA the two meet in one
    // weight, 0.05, so the shift is never negative there.
    const double all = weight(RED) + weight(GREEN) + weight(BLUE) + weight(ALPHA);
    program.set(uniform, weight(RED), weight(GREEN), weight(BLUE), weight(ALPHA) - all / 2);
}

}  // namespace

bool DisplacementMapFilter::hasEffect() const {
    // The sum tests both positions at once, since an infinity or NaN in either leaves it not
    // finite.
    const bool hasMap = mapTexture && !mapTexture->root().isDisposed() && mapTexture->width() > 0 &&
                        mapTexture->height() > 0 && std::isfinite(mapX + mapY);
    return Filter::hasEffect() && hasMap && reach() != Point{};
}

// Half the scale, because the weights subtract half the alpha: a scale of 40 moves a pixel by 20
// points at most, either way.
Point DisplacementMapFilter::reach() const {
    return {std::abs(finiteOrZero(scaleX)) / 2, std::abs(finiteOrZero(scaleY)) / 2};
}

Layer DisplacementMapFilter::apply(const FilterJob& job, Layer input) {
    const Point corner = job.displayBounds().topLeft() + Point{mapX, mapY};
    // Fetching from beyond the display's edge would tear a hole in it, so the edge is drawn out instead.
    const Rect content = input.shareOf(job.content())
                             .inflated(-0.5 / input.surface().width(), -0.5 / input.surface().height());

    const Program& program = job.prepare(kShader, mapTexture->root().surface());
    // The map's size in points is its own, so the display's size does not stretch it.
    setRect(program, "mapPlace",
            input.shareOf({corner.x, corner.y, mapTexture->width(), mapTexture->height()}));
    setRect(program, "mapRegion", mapTexture->rootShare());
    // A scale of 40 points over an area 400 wide is 0.1 of the layer.
    setWeights(program, "weightsX", channelX, scaleX / job.area().width);
    setWeights(program, "weightsY", channelY, scaleY / job.area().height);
    // The shader widens these limits to include the pixel itself, so one outside the content can
    // still show its own place.
    program.set("limits", content.left(), content.top(), content.right(), content.bottom());
    return job.run(program, input);
}

// Lets go of the map without disposing it, since others may still be using it.
void DisplacementMapFilter::dispose() {
    mapTexture = nullptr;
    Filter::dispose();
}

}  // namespace quorin
