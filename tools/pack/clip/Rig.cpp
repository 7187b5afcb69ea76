/*
 * Poses a tree of parts and works out where each part stands. The constructor links the parts,
 * `keyPoses` turns a label's poses into a list sorted by frame, `poseAt` blends two of them, and
 * `worldMatrix` and `worldAlpha` carry the result up through the parents. A pose holds one bend
 * per part in the order of `parts_`, so an index means the same part in both.
 */
#include "clip/Rig.h"

#include <algorithm>
#include <cmath>

#include "clip/Track.h"

namespace quorin::pack {
namespace {

// A longer chain of references between poses is taken for a loop.
constexpr int kLongestLikeChain = 20;

/// An angle, [angle, x, y], or a map.
void applyBend(Rig::Bend& bend, const Node& source) {
    // Sets values and does not add to them. Whatever the form leaves out stays as it was, so a
    // bare angle keeps the shift of the pose it is based on.
    if (source.isScalar()) {
        bend.turn = source.number();
    } else if (source.isList()) {
        if (source.items().size() != 3) source.refuse("expected [angle, x, y]");
        bend.turn = source.items()[0].number();
        bend.shift = {source.items()[1].number(), source.items()[2].number()};
    } else {
        source.allowOnly("turn at scale alpha show");
        bend.turn = source["turn"].numberOr(bend.turn);
        bend.shift = source["at"].pointOr(bend.shift);
        bend.scale = source["scale"].pointOr(bend.scale);
        bend.alpha = source["alpha"].numberOr(bend.alpha);
        if (source["show"]) bend.show = source["show"];
    }
}

}  // namespace

Rig::Rig(const Node& clip) : poses_(clip["poses"]) {
    for (const auto& [name, source] : clip["parts"].entries()) {
        source.allowOnly("on at show turn scale tint name point bind");
        parts_.push_back({name.text(), source, kNoParent, source["at"].pointOr({}),
                          source["turn"].numberOr(0), source["scale"].pointOr({1, 1})});
    }
    // A second pass, so that a part may hang on one written after it.
    for (Part& part : parts_) {
        if (part.source["on"]) part.parent = indexOf(part.source["on"]);
    }
    for (const Part& part : parts_) {
        size_t steps = 0;
        for (int up = part.parent; up != kNoParent; up = parts_[up].parent) {
            // A way up with more steps than there are parts must pass one twice. `worldMatrix` and
            // `worldAlpha` rely on this check, as they climb until there is no parent.
            if (++steps > parts_.size()) part.source.refuse("\"{}\" hangs on itself", part.name);
        }
    }
}

int Rig::indexOf(const Node& name) const {
    const auto found = std::ranges::find(parts_, name.text(), &Part::name);
    if (found == parts_.end()) name.refuse("there is no part \"{}\"", name.text());
    return static_cast<int>(found - parts_.begin());
}

// A name leads to the pose written under it, and `like` gives the base that the entries then
// change; both count towards the depth. Without `like` the base is the rest pose.
Rig::Pose Rig::poseOf(const Node& source, int depth) const {
    if (depth > kLongestLikeChain) source.refuse("a pose is like itself");
    if (source.isScalar()) {
        if (!poses_[source.text()]) source.refuse("there is no pose \"{}\"", source.text());
        return poseOf(poses_[source.text()], depth + 1);
    }

    Pose pose = source["like"] ? poseOf(source["like"], depth + 1) : rest();
    for (const Node::Entry& entry : source.entries()) {
        if (!isAmong(entry.name(), "like ease")) applyBend(pose[indexOf(entry.key)], entry.value);
    }
    return pose;
}

std::vector<Rig::KeyPose> Rig::keyPoses(const Timeline& timeline, const Label& label) const {
    const Node poses = label.source["poses"];
    const Node usualEase = label.source["ease"];
    // A single pose, or none, becomes one key on frame 0 that holds for the whole label.
    if (!poses.isMap()) return {{0, poses ? poseOf(poses) : rest(), usualEase}};

    std::vector<KeyPose> keys;
    for (const auto& [address, pose] : poses.entries()) {
        // Counted from the label's start: frame 40 in a label that begins at 30 becomes 10.
        const int frame = timeline.frameAt(address, label.span) - label.span.begin;
        keys.push_back({frame, poseOf(pose), pose["ease"] ? pose["ease"] : usualEase});
    }
    // Being stable, the sort lets the later written of two poses on one frame win. `poseAt` needs
    // the order and a key on frame 0 to step back to.
    std::ranges::stable_sort(keys, {}, &KeyPose::frame);
    if (keys.empty() || keys.front().frame != 0) poses.refuse("the first pose stands on frame 0");

    const auto has = [&](std::string_view key) { return label.source[key].isOn(); };
    const bool repeats = !has("once") && !has("noLoop") && !has("next") && !has("e_label");
    // A repeating label of 20 frames gets its first pose again at frame 20, just past its end, so
    // frame 19 already leads back to frame 0.
    if (repeats && keys.back().frame < label.span.count()) {
        keys.push_back({label.span.count(), keys.front().pose, usualEase});
    }
    return keys;
}

// `frame` counts from the label's start. The next key lies strictly after it, so the division
// never meets zero. A bend's `show` is not blended and stays that of the earlier key.
Rig::Pose Rig::poseAt(const std::vector<KeyPose>& keys, int frame) {
    const auto next = std::ranges::upper_bound(keys, frame, {}, &KeyPose::frame);
    const KeyPose& last = *std::prev(next);
    if (next == keys.end()) return last.pose;

    const double share =
        curveOf(next->ease, kUsualEase)(static_cast<double>(frame - last.frame) / (next->frame - last.frame));
    Pose pose = last.pose;
    for (size_t part = 0; part < pose.size(); ++part) {
        Bend& bend = pose[part];
        const Bend& goal = next->pose[part];
        bend.turn = std::lerp(bend.turn, goal.turn, share);
        bend.shift = bend.shift.towards(goal.shift, share);
        bend.scale = bend.scale.towards(goal.scale, share);
        bend.alpha = std::clamp(std::lerp(bend.alpha, goal.alpha, share), 0.0, 1.0);
    }
    return pose;
}

// The bend comes on top of the part's rest position: shifts and turns add, scales multiply. A part
// at turn 30 bent by 15 stands at 45 before its parent's matrix is applied.
Matrix Rig::worldMatrix(const Pose& pose, int index) const {
    const Part& part = parts_[index];
    const Bend& bend = pose[index];
    const Point scale{part.scale.x * bend.scale.x, part.scale.y * bend.scale.y};
    const Matrix local = placement(part.at + bend.shift, scale, part.turn + bend.turn);
    return part.parent == kNoParent ? local : local.then(worldMatrix(pose, part.parent));
}

// Opacity multiplies up the chain: 0.5 on a parent at 0.5 gives 0.25.
double Rig::worldAlpha(const Pose& pose, int part) const {
    return part == kNoParent ? 1 : pose[part].alpha * worldAlpha(pose, parts_[part].parent);
}

}  // namespace quorin::pack
