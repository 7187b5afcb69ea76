#pragma once

#include <vector>

#include "platform/time/AnimationClock.h"
#include "runtime/Object.h"

namespace quorin {

class DisplayObject;
class Event;
class Quad;
class Tween;
class ZGameSprite;
class ZUI;

/// Directs the partner arena's fight: the chosen opponent team against the player's arena team, partners
/// only. It prepares the stage while it loads, places both teams, plays the opening camera, runs a clock of
/// three minutes, pays honour coins and score points for every opponent beaten, rates the end in stars,
/// sends the new score with the team to the server and returns to the arena hall. One object serves the run;
/// its steps act only on the partner-arena stage.
class PartnerArenaLogic : public Object, public Animatable {
public:
    static constexpr std::string_view kStage = "伙伴竞技场";
    static constexpr double fightMaxTime = 180;

    static Ref<PartnerArenaLogic> instance;
    static Ref<PartnerArenaLogic> getInstance();

    /// The player's score, NaN while unknown. It comes from the server's reply once, and then from the
    /// fights.
    static inline double score = kNaN;
    /// Earned while the score was still unknown, and sent once a reply gives it.
    static inline double pendingJf = 0;
    /// The server's reply on the player's own standing: the score, where it is still unknown. A reply
    /// without a score counts as 0; points earned meanwhile are added and sent.
    static void takeScore(const Value& reply);

    void construct();
    /// The clock's step, in seconds of the animation clock.
    void advanceTime(double time) override;

    /// The stage-load step and the stage-start function.
    void loadStep(const Value& stageObj);
    void stageStart();

    /// Seconds left.
    double fightTime = fightMaxTime;
    /// {ryb, jf, star, fightTime}; null until the first reward or the end.
    Value result;
    bool isShowResult = false;
    /// The honour coins and score points still to pay, one share for each opponent beaten.
    std::vector<int> rybShares;
    std::vector<int> jfShares;
    Ref<ZGameSprite> followed;
    Ref<ZUI> ui;

    /// Divides a total into shares for `n` opponents; the first one beaten is paid the last share, the
    /// largest.
    static std::vector<int> shares(int total, int n);
    /// The stars of a result: none while an opponent stands, else by the own fighters still standing.
    static int stars(int ownLeft, int opponentsLeft);
    /// The clock's text for so many seconds.
    static std::string clockText(double seconds);
    /// Sends the score with the arena team to the server.
    void sendRank();

private:
    void place(const Value& opponent);
    void placeOpponents(const Value& opponent, double centre);
    void placeTeam(double centre);
    void joinHandle(const Event& event);
    void dieHandle(const Event& event);
    void endCheckLater();
    void endCheck();
    void pay(const Ref<ZGameSprite>& fighter);
    void openingZoomOut();
    void openingZoomFin();
    void openingMoveFin();
    void fightStart();
    void chooseFollowed();
    void followedGone(const Event& event);
    void dragHandle();
    void panelTouch(const Event& event);
    void showResult();
    void resultFin();
    void coverFin();
    void pauseClick();
    void writeClock();
    void stopAll();
    Value ensureResult();
    void backToHall();

    Ref<Quad> cover_;
    Ref<Tween> coverTween_;
    int endTimer_ = 0;
    bool isOnClock_ = false;
    /// Status panels by fighter.
    std::vector<std::pair<Ref<DisplayObject>, Ref<ZGameSprite>>> panels_;
};

}  // namespace quorin
