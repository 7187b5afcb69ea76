#pragma once

#include <optional>
#include <string>

#include "platform/display/Sprite.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {

class Quad;
class Tween;
class ZClip;

/// The portrait dialogue over a live scene: the speaker's large portrait stands on the bottom edge of the
/// screen, left or right, with a speech box beside it that holds the name and the whole line at once. Only
/// the speaker's side shows; a line from the other side fades this one out.
class LargeTalk2 : public Sprite {
public:
    /// The dialogue on screen, or null. The dialogue box disposes it with itself.
    static Ref<LargeTalk2> instance;
    static Ref<LargeTalk2> getInstance();

    void construct();

    /// Shows the line {cont, name, face, faceP, tmodel}; `nextFun()` once the player taps past it.
    void show(const Value& to, const Value& npcObj = {}, const Function& nextFun = {});
    /// Fades the whole dialogue out, then disposes it.
    void close();
    void dispose() override;

    /// The left and the right speech box of the line shown; the option list lifts them while it shows.
    Ref<ZClip> talkl;
    Ref<ZClip> talkr;
    /// Game-clock ms at which the present line began to take taps.
    double showTime = 0;

private:
    /// One side of the dialogue: its portrait, the library that portrait came from, and its box.
    struct Side {
        Ref<DisplayObject> face;
        Value faceLib;
        Ref<Tween> faceFade;
        Ref<Tween> boxFade;
    };

    void layoutRet();
    void loadFaceRet(const Value& libObj);
    void showSide(Side& side, Ref<ZClip>& box, Side& other, const Ref<ZClip>& otherBox, bool isRight,
                  const Value& libObj);
    Ref<ZClip> makeBox(const Value& layout, bool isRight) const;
    void touchHandle(const Event& event);
    void keyHandle(const Event& event);
    void listenForKeys(bool on);
    void touchNext();
    void fadeAll(double alpha, const Function& onComplete);

    Ref<Quad> mask_;
    Side left_;
    Side right_;
    Ref<Tween> fade_;
    Value to_;
    Function nextFun_;
    std::string tmodel_;
    std::string faceSuffix_;
    bool isRight_ = false;
    bool isListeningForKeys_ = false;
    bool isLayoutLoading_ = false;
    std::optional<Value> waitingFace_;
    ZSetTimeout::Id autoClose_ = 0;
};

}  // namespace quorin
