#pragma once

#include <string>
#include <vector>

#include "platform/geometry/Point.h"
#include "runtime/Object.h"

namespace quorin {

class DisplayObject;
class Event;
class Quad;
class TalkBubble;
class Tween;
class ZClip;
class ZGameSprite;
class ZWorld;

/// Directs the colosseum: the fight stage, staged as a show with a host who comments in a bubble, a cheering
/// crowd and two lower gates through which the hero and the challengers walk in, and the lobby behind it,
/// where monsters of a designer list brawl on the back lane. One object serves the whole run; its state is
/// rebuilt at every entry from the arena progress tags of the role record. Its source files are in
/// colosseum/, one for each section below.
class ColosseumHall : public Object {
public:
    /// The fight stage, and the lobby, by scene id and battlefield id alike.
    static constexpr std::string_view kFightStage = "竞技场";
    static constexpr std::string_view kLobby = "竞技场ico";

    static Ref<ColosseumHall> instance;
    static Ref<ColosseumHall> getInstance();

    void construct();

    // ---- Stage hooks and the entry (colosseum/Entry.cpp) ----

    /// The loading step of every stage: queues the summoner and the contract monster, or the lobby's
    /// brawlers.
    void colosseumCheck(const Value& stageObj);
    /// The start function of every stage.
    void initFun();
    /// The scene change drops the host and the near background.
    void turnStage();
    /// The hero fell in the fight stage: a failure sound and a loss of reputation.
    void userDie();

    /// Rounds won in this run, the run's tier, and the tier record (null without one).
    int roundNum = 0;
    int arenaNum = 0;
    Value currJO;
    /// The round being fought, with its entry fee `money`; null outside a round.
    Value currFO;
    /// The contract fight's soul record; null in a tier run.
    Value soul;
    /// The hero fell in a bout that he did not pay to fight again, or left one by the pause screen's retreat,
    /// or won a contract fight and tamed the partner named here: the lobby says so as he comes back.
    bool hasFallen = false;
    bool hasLeft = false;
    std::string tamedName;
    /// The commentary step, 0 to 5.
    int talkType = 0;
    /// The intro was skipped; challengers are loading, or loaded; the fight is set up; the hero has control.
    bool isSkip = false;
    bool isLoading = false;
    bool isLoadMosterFin = false;
    bool isFightInit = false;
    bool isFightStart = false;
    /// The challenger libraries loaded in this run, each once.
    std::vector<std::string> mosterCatch;

    Ref<ZClip> host;
    /// The host's speech bubble, and its anchor in the world's top layer.
    Ref<TalkBubble> htb;
    Point tp;
    Ref<DisplayObject> nearBg;
    /// The gate in use: "左下门" or "右下门".
    std::string openStr;
    Ref<ZGameSprite> zhaohuanMoster;

    // ---- The commentary (colosseum/Commentary.cpp) ----

    /// The next step of the commentary, at the end of each tap wait.
    void talkNext();
    /// Jumps from any intro step to the fight setup; once per intro.
    void skipLogic();
    /// The host's text in his bubble.
    void hostText(std::string_view text);

    // ---- Walking in and the fight (colosseum/Fight.cpp) ----

    /// A fighter walks in through the gate in use; null is the hero.
    void startMove(const Ref<ZGameSprite>& fighter = nullptr, int index = -1);
    void moveFin(const Ref<ZGameSprite>& fighter, int index);
    /// The challengers' libraries are loading; they come out at the gate once all are there.
    void loadMosterProgress(double p);
    void fightInit();
    void fightStart();
    void dieHandle(const Event& event);
    void delayCheckClear();
    void fightFin();
    /// The round is over: the hero taunts, the fight state is saved and the next step follows.
    void restart();
    void fightComplete();
    void delayCompleteCamera();
    void completeTunStage();
    /// The summoner's clip calls this at the moment of summoning.
    void zhaohuan(const Value& clip);
    /// Releases the challenger libraries that no remaining round needs.
    void checkClearCatch();

    // ---- The lobby brawl (colosseum/Lobby.cpp) ----

    void delayCheckRecreate();
    void createMoster(const Value& record);
    /// The monster records chosen for this lobby visit.
    Value mostarData = Value::list();

    /// Round words 1 to 10; empty beyond.
    static std::string roundWord(int round);
    static std::string roundWordEnglish(int round);

private:
    // colosseum/Entry.cpp
    void enterFight();
    void enterContract(const Ref<ZWorld>& world, const Ref<ZGameSprite>& hero);
    void openBubble(std::string_view text);

    // colosseum/Commentary.cpp
    void tierStep();
    void contractStep();
    void prepareRound();
    void loadRound();
    void roundComment();
    void cameraToHost(double time);
    void cameraToGate(std::string_view gate);
    void hostLabel(std::string_view label, double after = 0);
    void tapWait(double timeout, double delay);
    void startSummoning();
    /// The round's challengers get their monster records; false, with the host saying why, when one is
    /// missing.
    bool fillChallengers(const Value& round);
    void queueChallengers(const Value& round);

    // colosseum/Fight.cpp
    void placeChallengers(bool isSkipping);
    void lineUp(const Ref<ZWorld>& world);
    void joinHandle(const Event& event);
    void heroLabelHandle(const Event& event);
    void closing();
    void cancelWalkIns();

    // colosseum/Lobby.cpp
    void lobbyCheck();
    void lobbyInit();
    /// Tells a hero who fell in a bout, as he comes back into the hall; tips told together follow each other.
    void tellHall(std::string_view tip);
    void hallStartHandle(const Event& event);
    void lobbyJoin(const Event& event);
    void lobbyHit(const Event& event);
    void lobbyMove(const Event& event);
    void lobbyDie(const Event& event);
    void makeBrawler(const Value& record, double x, bool isJumpLine);

    Ref<Tween> bgTween_;
    Ref<Tween> bubbleTween_;
    Ref<Tween> coverTween_;
    Ref<Quad> cover_;
    /// What the lobby is to tell once it has come in.
    std::vector<std::string> hallTips_;
    /// The game-clock timers of walk-ins and gate calls, cancelled at the fight start.
    std::vector<int> walkTimers_;
    /// The pending victory check, the pending refill.
    int clearTimer_ = 0;
    int recreateTimer_ = 0;
    bool isListeningJoins_ = false;
    /// The lobby's monster ids, read once in the run.
    Value lobbyIds_;
    bool isLobby_ = false;
};

}  // namespace quorin
