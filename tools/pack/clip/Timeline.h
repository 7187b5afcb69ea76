#pragma once

#include <string>
#include <vector>

#include "platform/tween/Transition.h"
#include "source/Node.h"

namespace quorin::pack {

/// The frames from `begin` up to, but without, `end`.
struct Span {
    int count() const { return end - begin; }
    bool contains(int frame) const { return frame >= begin && frame < end; }
    Span first() const { return {begin, begin + 1}; }

    int begin = 0;
    int end = 0;
};

struct Label {
    std::string name;
    Span span;
    /// With what it takes from the label that it is `like`.
    Node source;
};

/// How long a clip is and where its labels lie.
class Timeline {
public:
    explicit Timeline(const Node& clip);

    Span whole() const { return whole_; }
    const std::vector<Label>& labels() const { return labels_; }

    /// A frame of the clip, written as a number counted from the start of `within`, as a label, or as
    /// "label+3". It may be the frame just after `within`, which gives the last in-betweens their goal.
    int frameAt(const Node& address, Span within) const;
    /// "3", "3-5", "3-" or a label.
    Span spanAt(const Node& address, Span within) const;

    /// The label as the engine reads it.
    Value recordOf(const Label& label) const;

private:
    const Label* find(std::string_view name) const;

    std::vector<Label> labels_;
    Span whole_;
};

/// The curve that `ease` names. "hold" stays at the start until the end is reached.
Transition curveOf(const Node& ease, std::string_view usual);

}  // namespace quorin::pack
