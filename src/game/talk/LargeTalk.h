#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The portrait dialogue box at the bottom of the screen: a speaker's portrait, name plate and typed line.
class LargeTalk : public EventDispatcher {
public:
    /// The box has typed its whole text.
    static constexpr Key EVENT_TEXT_SHOW_FIN = "EVENT_TEXT_SHOW_FIN";

    /// The open box, or null.
    static Ref<LargeTalk> instance;
    static Ref<LargeTalk> getInstance();

    /// Shows the line {cont, face, faceP, name, tmodel}; `nextFun()` once it is closed. Mode 1 is the variant
    /// inside the stage.
    void show(const Value& line, const Value& npcRecord = {}, const Function& nextFun = {}, int mode = 0);
    /// The same box with a new text.
    void showText(std::string_view text);
    /// Fades the box's mask in, or out.
    void showMask();
    void hiddenMask();
    /// Taps and keys off, the box slides down, then it is disposed.
    void close();

    /// The box is open.
    bool isShowing = false;
    /// While false a tap on a finished line does nothing; every line sets it again.
    bool touchable = true;
};

}  // namespace quorin
