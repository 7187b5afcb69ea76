#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/skeleton/Pose.h"
#include "platform/tween/Transition.h"
#include "runtime/Value.h"

namespace quorin {

/// One number of a skeleton's pose.
struct PoseProperty {
    bool operator==(const PoseProperty&) const = default;

    /// Of the bone or the slot.
    int index = 0;
    std::variant<double BonePose::*, double SlotLook::*> field;
};

/// The course of one number through an animation.
struct Timeline {
    struct Keyframe {
        double time = 0;
        double value = 0;
        /// The way to the next key; null holds the value until then.
        Transition curve = nullptr;
    };

    /// The first key's value before it, and the last one's after it.
    double valueAt(double time) const;

    PoseProperty property;
    /// At least one, in the order of time.
    std::vector<Keyframe> keys;
};

/// Which attachment a slot shows through an animation.
struct AttachmentTimeline {
    struct Keyframe {
        double time = 0;
        /// Empty for none.
        std::string name;
    };

    const std::string& nameAt(double time) const;

    int slot = 0;
    /// At least one, in the order of time.
    std::vector<Keyframe> keys;
};

/// A named movement of a skeleton. Times are seconds.
struct Animation {
    /// A moment that listeners are told of, such as a footfall.
    struct Cue {
        double time = 0;
        /// The record as it stands in the file.
        Value data;
    };

    std::string name;
    double duration = 0;
    std::vector<Timeline> timelines;
    std::vector<AttachmentTimeline> attachmentTimelines;
    /// In the order of time.
    std::vector<Cue> cues;
};

/// Times that are sums of frame lengths fall a hair short of the key that they mean.
inline constexpr double kKeyTimeTolerance = 1e-9;

}  // namespace quorin
