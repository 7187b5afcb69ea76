#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

class Event;
class Quad;
class Tween;
class ZGameSprite;

/// The small health bar over a fighter that is not the hero: green over the player's side, red over any
/// other, fully visible at each change of health and gone 2 s later. It measures 200 by 15 (times
/// `powerScale`) in the fighter's parent, whatever the fighter's own scale.
class ZMosterHP : public Sprite {
public:
    void construct(const Ref<ZGameSprite>& fighter);
    /// Shows the health over the maximum, and fades out again.
    void flush();
    void dispose() override;

    const Ref<Quad>& fill() const { return fill_; }

private:
    void addedHandle(const Event& event);
    void setUp();
    void place();
    void goneHandle(const Event& event);

    Ref<ZGameSprite> fighter_;
    Ref<Quad> back_;
    Ref<Quad> fill_;
    Ref<Tween> fade_;
    bool isGone_ = false;
};

}  // namespace quorin
