#pragma once

#include "runtime/Object.h"

namespace quorin {

class DisplayObject;

/// Keeps a speech bubble over its speaker.
class TalkBubbleLogic : public Object {
public:
    /// The margin that bubbles keep from the sides of the view.
    static inline double paddingX = 0;

    void construct(const Ref<DisplayObject>& speaker);
    void talkBubble(std::string_view cont, double maxW, const MaybeText& name, bool isKeep, int side,
                    bool isAutoPlace, double autoHiddenTime);
    void hidden();
    /// Hides every bubble on show.
    static void hiddenAll();
    bool isShowing() const;
    /// The bubbles follow another speaker from now on.
    void setZG(const Ref<DisplayObject>& speaker);
};

}  // namespace quorin
