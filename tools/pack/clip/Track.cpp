/*
 * Turns a layer given frame by frame into keyframe items. The track is cut from the front into
 * runs, each as long as the frames keep the same picture and extras and change by the same amount.
 * A run becomes one item with its first frame's values, the number of further frames and the
 * decrease per frame.
 */
#include "clip/Track.h"

#include <array>
#include <cmath>

namespace quorin::pack {
namespace {

constexpr size_t kAmountCount = 7;
using Amounts = std::array<double, kAmountCount>;

// The order here is that of amountsOf, and the three tables are read by the same index.
constexpr Key kAmountKeys[] = {"a", "b", "c", "d", "x", "y", "al"};
/// By how much each of them decreases from frame to frame.
constexpr Key kDecreaseKeys[] = {"ma", "mb", "mc", "md", "mx", "my", "mal"};
// An amount equal to its default is not written. NaN equals nothing, so x and y are always
// written.
constexpr Amounts kUsualAmounts = {1, 0, 0, 1, kNaN, kNaN, 1};
// Differences up to this count as none, which absorbs rounding.
constexpr double kUnseen = 1e-7;

Amounts amountsOf(const Cel& cel) {
    const Matrix& m = cel.matrix;
    return {m.a, m.b, m.c, m.d, m.tx, m.ty, cel.alpha};
}

struct Run {
    int further = 0;
    Amounts decrease{};
};

// The first step sets the decrease, and each later frame is measured against the start, so small
// errors do not add up. For x at 10, 8, 6, 5 the decrease is 2 and the run has two further frames,
// because 4 was due where 5 stands. A cel with extras keeps a decrease of 0, so its run lasts only
// while it stands still.
Run runFrom(const Track& track, size_t first) {
    const Cel& cel = track[first];
    const Amounts start = amountsOf(cel);
    // The engine's own in-betweens keep nothing but picture, matrix and alpha.
    const bool mayChange = cel.extras.isAbsent();

    Run run;
    for (size_t frame = first + 1; frame < track.size(); ++frame) {
        const Cel& next = track[frame];
        if (next.libName != cel.libName || !next.extras.same(cel.extras)) break;

        const Amounts now = amountsOf(next);
        for (size_t i = 0; i < kAmountCount; ++i) {
            if (run.further == 0 && mayChange) run.decrease[i] = start[i] - now[i];
            if (std::abs(start[i] - run.decrease[i] * (run.further + 1) - now[i]) > kUnseen) return run;
        }
        ++run.further;
    }
    return run;
}

Value itemOf(const Cel& cel, const Run& run) {
    // Frames may share the extras, so the item's keys go into a copy.
    const Value item = cel.extras.isPresent() ? cel.extras.shallowCopy() : Value::record();
    item.set("frameNum", run.further);
    if (cel.libName.empty()) {
        // Such an item gets no defaults, and lasts only when all decreases are written as 0.
        for (const Key key : kDecreaseKeys) item.set(key, 0);
        if (item.has("text")) {
            item.set("x", cel.matrix.tx);
            item.set("y", cel.matrix.ty);
        }
        return item;
    }

    item.set("libName", cel.libName);
    const Amounts amounts = amountsOf(cel);
    for (size_t i = 0; i < kAmountCount; ++i) {
        if (amounts[i] != kUsualAmounts[i]) item.set(kAmountKeys[i], amounts[i]);
        if (std::abs(run.decrease[i]) > kUnseen) item.set(kDecreaseKeys[i], run.decrease[i]);
    }
    return item;
}

}  // namespace

Value itemsOf(const Track& track) {
    const Value items = Value::list();
    for (size_t frame = 0; frame < track.size();) {
        const Run run = runFrom(track, frame);
        items.push(itemOf(track[frame], run));
        // Steps over the first frame and the further ones, so that the runs neither overlap nor
        // leave gaps.
        frame += run.further + 1;
    }
    return items;
}

Matrix placement(Point at, Point scale, double turn, double skew) {
    // The move comes last, so that `at` is neither scaled nor turned.
    return Matrix::scaling(scale.x, scale.y)
        .then(Matrix::skewing(toRadians(turn + skew), toRadians(turn)))
        .translated(at.x, at.y);
}

}  // namespace quorin::pack
