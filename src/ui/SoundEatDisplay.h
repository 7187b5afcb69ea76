#pragma once

#include <vector>

#include "platform/display/Sprite.h"
#include "platform/time/AnimationClock.h"
#include "runtime/Number.h"

namespace quorin {

class Event;
class Image;
class Quad;
class SoundChannel;
class ZClip;
class ZGameSprite;
class ZUI;

/// The eating rhythm game of the inn meal: drink and meat notes fall in two columns to the beat music, and
/// the player taps the left half of the screen to drink and the right half to eat as a note reaches the hit
/// line. The score heals the player, up to half as much again as the maximum. Until its tutorial mission is
/// taken, a tutorial of three steps pauses the game at the first notes and ends in an alert.
class SoundEatDisplay : public Sprite, public Animatable {
public:
    SoundEatDisplay();
    void construct();

    /// Sets a game up over the note rows {time, arr}; ignored while a game is shown.
    void show(const Value& notes);
    /// Starts the music and the fall; the innkeeper's clip script calls it.
    void eatStart();
    void advanceTime(double time) override;
    void dispose() override;
    bool isDispose() const { return isDisposed(); }

    // The layout, taken at the first game and kept for the later ones.

    /// The x that divides the screen: drink to its left, meat to its right.
    double checkX = kNaN;
    double x1 = kNaN;
    double x2 = kNaN;
    /// The hit line, and the height above it from which notes fade in.
    double initY = kNaN;
    double showY = kNaN;
    /// How close to the line a tap is perfect, or good.
    double perfectNum = kNaN;
    double goodNum = kNaN;
    /// The fall in one rendered frame.
    double speed = kNaN;

    // The game.

    Value jarr;
    /// The score of one note, in per cent.
    double oneScore = 0;
    double score = 0;
    /// Drink and meat notes made so far.
    int ln = 0;
    int rn = 0;
    /// Past this fall the game ends.
    double checkH = 0;
    /// The notes that can be hit in this frame.
    std::vector<Ref<Image>> checkArr;
    Ref<SoundChannel> channel;
    /// A game is shown; its end runs once.
    bool isShowing = false;

    // The tutorial.

    bool isStartNewYD = false;
    /// The steps done, 0 to 3.
    int ydIndex = 0;
    Ref<Quad> ydQuad;
    /// The tip of the step, and the hand that points at its button.
    Ref<ZClip> tipZM;
    Ref<ZClip> tipZM2;
    Ref<DisplayObject> clickD;
    /// Where the music stood when the tutorial paused it.
    double stopSoundTime = 0;

    /// The falling notes, and the quad that takes every touch of the game.
    Ref<Sprite> contSP;
    Ref<Quad> q;

private:
    void buildScreen();
    /// Without its screen there is no game: the meal is called off, and paid back.
    void cannotShow();
    void takeLayout();
    void makeNotes();
    /// Meat or drink, from the two halves of a row's levels.
    bool isMeat(const Value& levels) const;
    void touchHandle(const Event& event);
    void touchBeginLogic(Point global);
    /// Shows both buttons unpressed again.
    void releaseButtons();
    void showRating(std::string_view rating, const Ref<Image>& note);
    void soundComplete();
    void end();
    void tellMeal(double healed);
    void endFin();

    void checkTutorial(const Ref<Image>& note, double y);
    void ydTouchHandle(const Event& event);
    void ydAlert();
    void ydAlertRet(int pressed);
    void missMark();
    void playMusic(double position);

    static Ref<ZGameSprite> player();
    static Ref<ZGameSprite> innkeeper();

    Ref<ZUI> ui_;
    Ref<Image> drink_;
    Ref<Image> meat_;
    bool isLaidOut_ = false;
    bool isEnded_ = false;
};

}  // namespace quorin
