#pragma once

#include <optional>

#include "clip/Library.h"
#include "clip/Timeline.h"
#include "clip/Track.h"

namespace quorin::pack {

/// One layer of a clip's source: what it shows, and its keyframes with the frames between them.
class Layer {
public:
    /// `within` is the clip or the label that the layer belongs to.
    Layer(Library& library, const Timeline& timeline, const Node& source, Span within);

    /// Over the whole clip.
    Track track(int frameCount) const;
    /// What it covers on a frame; nothing when it shows nothing.
    std::optional<Rect> boundsAt(int frame) const;
    /// Its keys as they stand on a frame; missing when it shows nothing.
    Node sourceAt(int frame) const;
    /// The instance name on a frame, or "".
    std::string nameAt(int frame) const;

private:
    /// What a keyframe shows. In-betweens blend the numbers.
    struct Look {
        Node source;
        Shown shown;
        Value extras;
        Point at;
        /// The point of what is shown that stands `at`, and about which it turns.
        Point pivot;
        Point scale{1, 1};
        double turn = 0;
        double skew = 0;
        double alpha = 1;
    };
    struct Keyframe {
        int frame;
        std::optional<Look> look;
        /// How it is reached.
        Transition curve;
    };

    Look lookOf(const Node& source) const;
    void chooseShown(Look& look) const;
    Value textRecord(const Node& source, Point size) const;
    void place(Look& look) const;
    std::optional<Look> lookAt(int frame) const;
    static Matrix matrixOf(const Look& look);

    Library& library_;
    Span visible_;
    std::vector<Keyframe> keyframes_;
};

}  // namespace quorin::pack
