/*
 * Turns a rectangle into the matrix that places a gradient on it, and a clip-data record into a
 * whole gradient, with defaults for what the record lacks.
 */
#include "platform/picture/Gradient.h"

#include "runtime/Value.h"

namespace quorin {

Matrix Gradient::box(const Rect& area, double rotation) {
    // Scaling follows the turn, so the run is stretched to the area's proportions. Unturned and
    // 100 wide, its left edge at -819.2 lands 50 left of the centre.
    return Matrix::rotation(rotation)
        .scaled(area.width / kSide, area.height / kSide)
        .translated(area.center().x, area.center().y);
}

Gradient Gradient::fromRecord(const Value& record) {
    Gradient gradient;
    if (record["type"] == "radial") gradient.shape = Shape::Radial;
    if (record["spreadMethod"] == "reflect") gradient.spread = Spread::Reflect;
    if (record["spreadMethod"] == "repeat") gradient.spread = Spread::Repeat;
    gradient.mixesLight = record["interpolationMethod"] == "linearRGB";
    gradient.focalPoint = record["focalPointRatio"].numberOr(0);

    const Value colors = record["colors"];
    const Value alphas = record["alphas"];
    const Value ratios = record["ratios"];
    // The shorter of `colors` and `ratios` sets the number of stops; a missing alpha counts as
    // opaque.
    for (int i = 0; i < colors.size() && i < ratios.size(); ++i) {
        gradient.stops.push_back(
            {colors[i].toUint(), i < alphas.size() ? alphas[i].toNumber() : 1, ratios[i].toNumber()});
    }

    const Value m = record["matrix"];
    gradient.matrix = {m.opt("a").numberOr(1), m.opt("b").numberOr(0),  m.opt("c").numberOr(0),
                       m.opt("d").numberOr(1), m.opt("tx").numberOr(0), m.opt("ty").numberOr(0)};
    return gradient;
}

}  // namespace quorin
