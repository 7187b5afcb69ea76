#pragma once

#include "movie/IDisplay.h"
#include "platform/display/Sprite3D.h"

namespace quorin {

/// Holds the display of a layer whose item is placed in three dimensions.
class ZSprite3D : public Sprite3D, public IDisplay {
public:
    /// Takes the place of what it held before.
    void addIDisplay(const Ref<DisplayObject>& d);
    void play();
    void stop();

    int img_depth() const override { return held_ ? IDisplay::of(held_)->img_depth() : 0; }
    void setImg_depth(int /*depth*/) override {}

private:
    Ref<DisplayObject> held_;
};

}  // namespace quorin
