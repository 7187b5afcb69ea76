#pragma once

#include "logic/guide/GuideOverlay.h"

namespace quorin {

/// "Da ditu yindao": the guide to the world map. It points at the map HUD's enter button, which it finds
/// whether shown or not, and taps it for the player; that tap ends the guide.
class MAPYD : public GuideOverlay {
public:
    void construct();
    void dispose() override;

private:
    void libraryArrived() override;
    void look();
    void touchHandle(const TouchEvent& event) override;
    void hit() override;

    int lookTimer_ = 0;
};

}  // namespace quorin
