#pragma once

#include "platform/display/Sprite.h"
#include "runtime/Function.h"

namespace quorin {

/// A speech bubble around one text, with an optional name plate and a tail, placed by the point of its
/// tail. It loads its library itself; a text given before that arrives waits for it.
class TalkBubble : public Sprite {
public:
    void construct(bool isShowCorner = true);
    /// Lays the text out, then calls `showFin(arguments...)`. Direction 1 puts the tail on the left.
    void showText(std::string_view text, double maxW, const MaybeText& name = {}, int direction = 1,
                  const Function& showFin = nullptr, const Value& arguments = nullptr);
    /// Drops a text that still waits for the library.
    void hidden();
    bool isLoadFin() const;
    /// The last text given.
    const std::string& text() const { return text_; }
    void dispose() override;

private:
    std::string text_;
};

}  // namespace quorin
