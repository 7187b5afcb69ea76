/*
 * Completes the property records of effect entries, turns them into matrices, tells props from
 * effects and starts an effect's opening label.
 */
#include "movie/EffectRecord.h"

#include "movie/clip/ZClip.h"

namespace quorin::EffectRecord {
namespace {

/// "Start" and "loop".
constexpr Key kStartLabel = "开始";
constexpr Key kLoopLabel = "循环";

void writeDefault(const Value& p, Key key, double value) {
    if (p[key].isAbsent()) p.set(key, value);
}

}  // namespace

void writeDefaultPlace(const Value& p) {
    writeDefault(p, "s", 1);
    writeDefault(p, "x", 0);
    writeDefault(p, "y", 0);
    writeDefault(p, "r", 0);
}

void writeDefaultAlpha(const Value& p) {
    writeDefault(p, "alpha", 1);
}

Matrix matrixOf(const Value& p) {
    return {p["a"].numberOr(1), p["b"].numberOr(0), p["c"].numberOr(0),
            p["d"].numberOr(1), p["x"].numberOr(0), p["y"].numberOr(0)};
}

bool isProp(const Value& p) {
    // A `px` or `py` of 0 still marks a prop, as presence alone counts, but `hit` must be true.
    return p["px"].isPresent() || p["py"].isPresent() || p["hit"];
}

Value propRequest(const Value& libObj, const Value& entry) {
    return Value::record({{"libObj", libObj}, {"cfo", entry["p"]}, {"e_o", entry}});
}

void playOpeningLabel(ZClip& effect) {
    // The start label wins over the loop label; the next test is for clips with neither.
    const Key label = effect.getIsExistLabel(kStartLabel) ? kStartLabel : kLoopLabel;
    if (effect.getIsExistLabel(label)) effect.gotoPlayLabel(label.str());
}

}  // namespace quorin::EffectRecord
