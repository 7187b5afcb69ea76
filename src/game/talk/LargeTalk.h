#pragma once

#include <string>
#include <vector>

#include <optional>

#include "platform/geometry/Rect.h"
#include "platform/time/Timer.h"
#include "runtime/Event.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {

class DisplayObject;
class Quad;
class Sprite;
class TextField;
class Tween;
class ZClip;
class ZTextField;
class ZUI;

/// The portrait dialogue box at the bottom of the screen: a speaker's portrait, name plate and typed line.
/// One box serves the whole game, one line at a time.
class LargeTalk : public EventDispatcher {
public:
    /// The box has typed its whole text.
    static constexpr Key EVENT_TEXT_SHOW_FIN = "EVENT_TEXT_SHOW_FIN";

    /// The open box, or null.
    static Ref<LargeTalk> instance;
    static Ref<LargeTalk> getInstance();

    /// Shows the line {cont, face, faceP, name, tmodel}; `nextFun()` once the player taps past it.
    /// `largeTalkType` 1 hands the line to the portrait dialogue over the scene.
    void show(const Value& line, const Value& npcRecord = {}, const Function& nextFun = {},
              int largeTalkType = 0);
    /// The same box with a new text; null shows a blank.
    void showText(const Value& text);
    /// Fades the box's mask in, or out.
    void showMask();
    void hiddenMask();
    /// Taps and keys off, the box slides down, then it is disposed.
    void close();
    void dispose() override;

    /// The first area of that id in the clip or in the clips inside it, in the clip's units; empty when none.
    static Rect areaOf(const Ref<ZClip>& clip, std::string_view id);

    /// The first display of that name at any depth below `container`: the named parts of a clip lie in the
    /// frame inside it.
    static Ref<DisplayObject> partNamed(const Ref<Sprite>& container, std::string_view name);

    /// The box is open.
    bool isShowing = false;
    /// While false a tap on a finished line does nothing; every line sets it again.
    bool touchable = true;

private:
    struct Shown {
        Value to;
        Value npcObj;
        Function nextFun;
    };

    void loadRet(const Value& libObj);
    void slideInFin();
    /// Lays the game's layer over "talkui", which the box's layout may have moved.
    void alignOverlay();
    void startShowContent();
    void faceRet(const Value& libObj);
    void placePortrait(const Value& libObj);
    /// A skeleton of the library's first entry when it has skeletons, else its root clip; playing.
    static Ref<DisplayObject> makePortrait(const Value& libObj);
    void placeName(const std::string& name);
    void startText();
    /// The text area as the side of the line places it, in the units of "talkui".
    Rect textArea() const;
    void startPictureText(const std::string& text);
    void pictureTextShown();
    void startTyping(const std::string& html);
    /// Lays the window's text field over the text area, where the box now stands.
    void placeNativeText();
    void dropNativeText();
    void thread();
    void contFin();
    void touchNext();
    void touchHandle(const Event& event);
    void keyHandle(const Event& event);
    void listenForInput(bool on);
    void closeStep();
    std::string portraitLibName() const;
    /// The line's speaker, else the NPC's; "-1" names none.
    std::string shownName() const;

    Shown current_;
    Value to_;
    Value npcObj_;
    Function nextFun_;
    int largeTalkType_ = 0;
    std::string tmodel_;
    std::string faceSuffix_;
    std::string faceP_ = "1";
    std::optional<Shown> queued_;
    bool isClosing_ = false;
    bool isRising_ = false;
    bool isLoading_ = false;
    bool isListening_ = false;
    ZSetTimeout::Id autoClose_ = 0;
    Timer::Id typewriter_ = 0;
    std::string html_;
    int textLength_ = 0;
    int count_ = 0;

    Ref<Quad> mask_;
    /// The box, and over it what the game writes and the portrait.
    Ref<Sprite> box_;
    Ref<Sprite> overlay_;
    double boxH_ = 0;
    Ref<ZUI> ui_;
    Ref<ZClip> talkui_;
    Ref<ZClip> head_;
    Ref<ZClip> next_;
    Ref<DisplayObject> portrait_;
    bool isSkeletonPortrait_ = false;
    std::string portraitLib_;
    Ref<ZTextField> nameTf_;
    /// A plain line is typed into a text field of the window, over the game.
    Ref<TextField> nativeTf_;
    /// A line with pictures is set whole into the box.
    Ref<ZTextField> imgTf_;
    Ref<Tween> slide_;
    Ref<Tween> maskTween_;
    Ref<Tween> nameTween_;
    std::vector<Value> faceLibs_;
    Value layoutLib_;
    double nameX_ = 0;
    double contX_ = 0;
    double nextX_ = 0;
};

}  // namespace quorin
