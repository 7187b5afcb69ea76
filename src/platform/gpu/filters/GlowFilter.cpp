/*
 * Blurs the display's picture and paints the spread of its alpha in one colour, behind the picture
 * or on it. apply makes the blurred copy first, then draws the untouched input through a shader
 * that reads both; reach reports how far out that paint can land. Both ask the virtual offset for
 * the shift, so an override moves the halo and its reach together.
 */
#include "platform/gpu/filters/GlowFilter.h"

#include "platform/gpu/filters/FilterJob.h"
#include "runtime/ClassInfo.h"

#include <algorithm>
#include <cmath>

namespace quorin {
namespace {

const auto kClass = defineClass<GlowFilter, Filter>("platform.filters.GlowFilter")
                        .constructor<uint32_t, double, double>({0xFFFF00, 1, 1})
                        .field("color", &GlowFilter::color)
                        .field("alpha", &GlowFilter::alpha)
                        .field("blur", &GlowFilter::blur)
                        .field("strength", &GlowFilter::strength)
                        .field("inner", &GlowFilter::inner);

/// `second` is the blurred picture; `halo` holds its offset, the strength, and 1 for an inner halo.
constexpr const char* kShader = R"(
uniform vec4 color;
uniform vec4 halo;
void main() {
    vec4 display = texture(source, at);
    float cover = texture(second, at - halo.xy).a;
    float density = min(mix(cover, 1.0 - cover, halo.w) * halo.z, 1.0) * color.a;
    vec4 paint = vec4(color.rgb, 1.0);
    vec4 behind = display + paint * density * (1.0 - display.a);
    vec4 inside = mix(display, paint * display.a, density);
    result = mix(behind, inside, halo.w);
})";

}  // namespace

Point GlowFilter::reach() const {
    const double spread = FilterJob::blurReach(blur);
    const Point shift = offset();
    return {spread + std::abs(shift.x), spread + std::abs(shift.y)};
}

Layer GlowFilter::apply(const FilterJob& job, Layer input) {
    const Layer blurred = job.blur(input, blur, blur);
    const Point shift = offset();
    // The blur's own passes call prepare without a second texture, so this must come after them.
    const Program& program = job.prepare(kShader, &blurred.surface());
    program.set("color", pixel::red(color) / 255.0, pixel::green(color) / 255.0, pixel::blue(color) / 255.0,
                std::min(alpha, 1.0));
    // Points become fractions of the area, as the shader addresses the picture: 10 in a width of
    // 200 is 0.05.
    program.set("halo", shift.x / job.area().width, shift.y / job.area().height, strength, inner ? 1 : 0);
    return job.run(program, input);
}

}  // namespace quorin
