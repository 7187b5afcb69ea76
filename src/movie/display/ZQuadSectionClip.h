#pragma once

#include "movie/display/ZQuadSection.h"
#include "platform/display/Sprite.h"

namespace quorin {

class ZClip;

/// A circular wipe of any display, which it holds as its only child and whose place it takes.
class ZQuadSectionClip : public Sprite, public IQuadSection {
public:
    void construct(const Ref<DisplayObject>& d);

    /// The display, if it is a clip.
    Ref<ZClip> mc() const;
    double ratio() const override;
    void setRatio(double ratio) override;
};

}  // namespace quorin
