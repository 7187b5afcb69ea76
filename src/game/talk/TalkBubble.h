#pragma once

#include "platform/display/Sprite.h"
#include "runtime/Function.h"

namespace quorin {

class ZClip;
class ZTextField;
class ZUI;

/// A speech bubble around one text, with an optional name plate and a tail, placed by the point of its
/// tail. It loads its library itself; a text given before that arrives waits for it.
class TalkBubble : public Sprite {
public:
    /// When set, the bubble logic makes its bubbles of the class of this qualified name.
    static inline MaybeText TalkBubbleClass;

    void construct(bool isShowCorner = true);
    /// Lays the text out, then calls `showFin(arguments...)`. Direction 1 puts the body right of the tail.
    void showText(std::string_view text, double maxW, const MaybeText& name = {}, int direction = 1,
                  const Function& showFin = nullptr, const Value& arguments = nullptr);
    /// Drops a text that still waits for the library.
    void hidden();
    bool isLoadFin() const { return isLoadFin_; }
    /// The last text given.
    const std::string& text() const { return text_; }
    /// 1: the body lies right of the tail's point.
    int direction() const { return direction_; }
    /// Moves the bubble left by `num` and aims the tail at `corsorX` of the bubble's parent.
    void moveX(double num, double corsorX);
    /// Opens the bubble to the other side.
    void turnDirection();
    void dispose() override;

private:
    void loadRet(const Value& libObj);
    void layOut(bool isCallingFin);
    void sizeHandle();

    std::string text_;
    double maxW_ = 400;
    MaybeText name_;
    int direction_ = 1;
    Function showFin_;
    Value arguments_;
    bool isShowCorner_ = true;
    bool isLoadFin_ = false;
    bool isWaiting_ = false;
    Value libObj_;
    Ref<Sprite> inner_;
    Ref<ZUI> bg_;
    Ref<ZClip> jiao_;
    Ref<Sprite> plate_;
    Ref<ZUI> plateBg_;
    Ref<ZTextField> tf_;
    Ref<ZTextField> nameTf_;
};

}  // namespace quorin
