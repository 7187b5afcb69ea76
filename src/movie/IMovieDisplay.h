#pragma once

#include <optional>
#include <string>

#include "platform/display/DisplayObject.h"

namespace quorin {

/// The common face of frame clips and skeleton clips, for callers that play either by label. Hold the clip as
/// a `Ref<DisplayObject>`, which also gives its name, place, size, scale and disposal. Frames count from 0.
class IMovieDisplay {
public:
    /// Null when the display is of another kind.
    static IMovieDisplay* of(const Ref<DisplayObject>& display) {
        return dynamic_cast<IMovieDisplay*>(display.get());
    }

    virtual void play() = 0;
    virtual void stop(bool isStopChild = true) = 0;
    /// Mirrors it horizontally.
    virtual void turnDirection(bool isForce = false) = 0;

    /// The name of its clip record or skeleton entry.
    virtual const std::string& mcName() const = 0;
    virtual int totalFrame() const = 0;
    virtual int currentFrame() const = 0;
    virtual void gotoPlay(int frame) = 0;
    virtual void gotoStop(int frame, bool isStopChild = true) = 0;
    virtual void nextFrame(bool isStop = true) = 0;
    virtual void prevFrame() = 0;

    /// Gives the label's record, or null. To a frame clip `option` means "play on to the clip's end" and is
    /// off unless given; to a skeleton clip it means "loop" and is on unless given. The label is taken by
    /// value because callers pass members that the jump itself overwrites.
    virtual Value gotoPlayLabel(std::string label, std::optional<bool> option = {}, bool reverse = false) = 0;
    virtual Value gotoStopLabel(std::string label, bool isStopChild = true) = 0;
    /// "" while no label plays.
    virtual const std::string& getCurrLabel() const = 0;
    virtual Value getCurrLabelObj() const = 0;
    /// The label records by name.
    virtual Value getLabels() const = 0;
    virtual Value getLabelObj(Key label) const = 0;

protected:
    ~IMovieDisplay() = default;
};

}  // namespace quorin
