/*
 * Applies a 4 by 5 colour matrix on the GPU, and lets it be read and set by name as a flat list.
 * Adjustments are multiplied into the one matrix, so however many are made, a single shader pass
 * draws them.
 */
#include "platform/gpu/filters/ColorMatrixFilter.h"

#include "platform/gpu/filters/FilterJob.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

#include <cmath>

namespace quorin {
namespace {

Value matrixAsList(ColorMatrixFilter& filter) {
    const Value list = Value::list();
    for (const double number : filter.matrix.values) list.push(number);
    return list;
}

// Fills a local matrix first, so that a list of the wrong length or with a bad item fails without
// changing the filter.
void setMatrixFromList(ColorMatrixFilter& filter, const Value& list) {
    ColorMatrix matrix;
    const auto count = static_cast<int>(matrix.values.size());
    if (!list.isList() || list.size() != count) fail("a colour matrix is a list of {} numbers", count);
    for (int i = 0; i < count; ++i) {
        matrix.values[i] = list[i].toNumber();
        if (!std::isfinite(matrix.values[i])) fail("item {} of a colour matrix is not a number", i);
    }
    filter.matrix = matrix;
}

const auto kClass = defineClass<ColorMatrixFilter, Filter>("platform.filters.ColorMatrixFilter")
                        .constructor<>()
                        .property("matrix", &matrixAsList, &setMatrixFromList)
                        .method("adjustBrightness", &ColorMatrixFilter::adjustBrightness)
                        .method("adjustContrast", &ColorMatrixFilter::adjustContrast)
                        .method("adjustSaturation", &ColorMatrixFilter::adjustSaturation)
                        .method("adjustHue", &ColorMatrixFilter::adjustHue)
                        .method("reset", &ColorMatrixFilter::reset);

// The matrix is meant for straight colours, so the alpha is divided out and multiplied back in;
// the lower bound avoids dividing by zero. GLSL takes the four vectors as columns, and with the
// colour on the left each result channel is the dot product with one of them.
constexpr const char* kShader = R"(
uniform vec4 red;
uniform vec4 green;
uniform vec4 blue;
uniform vec4 alpha;
uniform vec4 offsets;
void main() {
    vec4 color = texture(source, at);
    color.rgb /= max(color.a, 1.0 / 255.0);
    color = clamp(color * mat4(red, green, blue, alpha) + offsets, 0.0, 1.0);
    result = vec4(color.rgb * color.a, color.a);
})";

}  // namespace

void ColorMatrixFilter::adjust(ColorMatrix (*change)(double), double amount) {
    if (std::isfinite(amount)) matrix = matrix.then(change(amount));
}

Layer ColorMatrixFilter::apply(const FilterJob& job, Layer input) {
    const Program& program = job.prepare(kShader);
    int row = 0;
    for (const char* channel : {"red", "green", "blue", "alpha"}) {
        program.set(channel, matrix.at(row, 0), matrix.at(row, 1), matrix.at(row, 2), matrix.at(row, 3));
        ++row;
    }
    // Offsets are kept in levels up to 255, while the shader works from 0 to 1: 51 becomes 0.2.
    const auto offset = [this](int channel) { return matrix.at(channel, 4) / 255; };
    program.set("offsets", offset(0), offset(1), offset(2), offset(3));
    return job.run(program, input);
}

}  // namespace quorin
