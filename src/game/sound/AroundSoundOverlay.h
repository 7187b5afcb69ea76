#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

/// A developer's view of one ambient sound pass, drawn over the game. Points are global.
class AroundSoundOverlay : public Sprite {
public:
    void construct();

    /// Empties it, and puts it on top of the display root.
    void beginPass();
    void showPoint(Point point, Point ear, double near, double far);
    void showDucking(Point ear, double bgSoundScale);

private:
    void addLabel(const std::string& text, Point at);
};

}  // namespace quorin
