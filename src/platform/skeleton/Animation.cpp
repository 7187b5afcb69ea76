/*
 * Looks up what a timeline holds at a given time, by binary search through its ordered keys.
 */
#include "platform/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

namespace quorin {
namespace {

/// The last key that `time` has reached, or the first.
template <class Keyframe>
auto keyAt(const std::vector<Keyframe>& keys, double time) {
    // Searching from the second key keeps the result at the first or later; an empty list would
    // break this.
    return std::upper_bound(keys.begin() + 1, keys.end(), time + kKeyTimeTolerance,
                            [](double moment, const Keyframe& key) { return moment < key.time; }) -
           1;
}

}  // namespace

double Timeline::valueAt(double time) const {
    const auto key = keyAt(keys, time);
    const auto next = key + 1;
    // The time may lie before the key, by the tolerance or ahead of the first one; holding the
    // value avoids a negative share.
    if (next == keys.end() || !key->curve || time <= key->time) return key->value;
    return std::lerp(key->value, next->value, key->curve((time - key->time) / (next->time - key->time)));
}

const std::string& AttachmentTimeline::nameAt(double time) const {
    return keyAt(keys, time)->name;
}

}  // namespace quorin
