#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

class Tween;
class ZClip;

/// A map icon of the stage in the map HUD's strip: a clip of its own library that bounces when pressed and
/// jumps to its target.
class IcoButton : public Sprite {
public:
    /// `o` is the icon's row: {model, name, to, s, con}.
    void construct(const Value& o);
    void dispose() override;

    Ref<ZClip> zm;
    Value o;
    Ref<Tween> t;

private:
    void clickHandle(const Event& event);
};

}  // namespace quorin
