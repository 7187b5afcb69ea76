#pragma once

#include "movie/IDisplay.h"
#include "platform/display/Sprite3D.h"

namespace quorin {

/// Tilts one display of a clip's layer in depth, and answers to the clip in that display's place.
class ZSprite3D : public Sprite3D, public IDisplay {
public:
    void construct();
    void dispose() override;

    /// Holds `d` in place of whatever it held.
    void addIDisplay(const Ref<DisplayObject>& d);
    /// These two reach the held display when it is a clip.
    void play();
    void stop();

    int img_depth() const override;
    void setImg_depth(int /*depth*/) override {}
    Text displayLibName() const override;

private:
    Ref<DisplayObject> held_;
};

}  // namespace quorin
