#pragma once

#include "logic/guide/GuideOverlay.h"

namespace quorin {

class Sprite;

/// "Qianghua yindao": the guide to enhancement. It opens the casting screen, points at the upgrade button of
/// the first row and taps it for the player, then leaves the screen to the player; the screen's close ends
/// the guide.
class QHYD : public GuideOverlay {
public:
    static Ref<QHYD> instance;
    static Ref<QHYD> getInstance();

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
