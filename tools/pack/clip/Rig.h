#pragma once

#include <string>
#include <vector>

#include "clip/Timeline.h"
#include "platform/geometry/Matrix.h"

namespace quorin::pack {

/// A figure of jointed parts, and the poses that its labels move through.
class Rig {
public:
    static constexpr int kNoParent = -1;

    struct Part {
        std::string name;
        Node source;
        int parent = kNoParent;
        /// Its joint, in the parent's coordinates.
        Point at;
        /// At rest.
        double turn = 0;
        Point scale{1, 1};
    };
    /// How one part differs from its rest.
    struct Bend {
        double turn = 0;
        Point shift;
        Point scale{1, 1};
        double alpha = 1;
        /// Another picture than its own.
        Node show;
    };
    /// A bend for each part.
    using Pose = std::vector<Bend>;
    struct KeyPose {
        /// Counted from the start of the label.
        int frame;
        Pose pose;
        /// How it is reached.
        Node ease;
    };

    static constexpr std::string_view kUsualEase = "easeInOutSine";

    explicit Rig(const Node& clip);

    /// From the back to the front.
    const std::vector<Part>& parts() const { return parts_; }
    Pose rest() const { return Pose(parts_.size()); }
    /// The first stands on frame 0. Those of a label that repeats end where they began.
    std::vector<KeyPose> keyPoses(const Timeline& timeline, const Label& label) const;
    static Pose poseAt(const std::vector<KeyPose>& keys, int frame);

    /// These two take in all that the part hangs on.
    Matrix worldMatrix(const Pose& pose, int part) const;
    double worldAlpha(const Pose& pose, int part) const;

private:
    int indexOf(const Node& name) const;
    Pose poseOf(const Node& source, int depth = 0) const;

    std::vector<Part> parts_;
    Node poses_;
};

}  // namespace quorin::pack
