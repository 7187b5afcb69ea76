#pragma once

#include <optional>

#include "clip/Events.h"
#include "clip/Layer.h"
#include "clip/Rig.h"

namespace quorin::pack {

/// Makes the record of one clip.
class Clip {
public:
    /// Milliseconds.
    static constexpr double kUsualFrameTime = 33;

    /// A list stands for the clip's layers, and a name for its only layer.
    Clip(Library& library, const Node& source);

    const Value& record() const { return record_; }
    /// What its first frame covers.
    Rect bounds() const { return bounds_.value_or(Rect{}); }

private:
    void addLayers();
    void addLayer(const Node& source, Span within);
    void addLayout(const Node& source, const std::string& name);
    void addFigure();
    void addPart(const Rig& rig, int index, const std::vector<Rig::Pose>& poses);
    void addTrack(const Track& track);
    void addLabelsAndEvents();
    void addSettings();
    void cover(const Rect& area);

    Library& library_;
    Node source_;
    Timeline timeline_;
    Value record_;
    Events events_;
    std::optional<Rect> bounds_;
    /// The children on the first frame so far.
    int childCount_ = 0;
};

/// What a label and its clip say together. A label that has a `body` or `border` of its own goes without
/// the clip's.
Node withClipBoxes(const Node& clip, const Label& label);

}  // namespace quorin::pack
