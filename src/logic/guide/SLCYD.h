#pragma once

#include "logic/guide/GuideOverlay.h"

namespace quorin {

class Sprite;

/// "Shiliancou yindao": the guide to the ten-draw. It opens the summon altar, points at the ten-draw button
/// and taps it for the player, then leaves the altar to the player; the altar's close ends the guide.
class SLCYD : public GuideOverlay {
public:
    static Ref<SLCYD> instance;
    static Ref<SLCYD> getInstance();

    void construct();
    /// Null on a guide that has ended.
    Value show();
    void dispose() override;

private:
    void screenReady(const Value& layout);
    void libraryArrived() override;
    void step();
    void hit() override;

    Ref<Sprite> layout_;
    int delay_ = 0;
};

}  // namespace quorin
