#pragma once

#include "runtime/Event.h"

namespace quorin {

class Quad;
class Tween;
class ZUI;

/// The colosseum's tier screen and the walk into the fight stage. The screen shows one tier of the arena
/// table with its fee, its rounds and their challengers, and the day's attempts left; the challenge pays
/// the fee, or books it as a debt, and the hero runs off into the fight stage while the camera rises and the
/// screen fades to black.
class ArenaLogic : public EventDispatcher {
public:
    static Ref<ArenaLogic> instance;
    static Ref<ArenaLogic> getInstance();

    void dispose() override;

    /// Opens the tier screen; gives this object, which sends "close" when the screen closes without a
    /// challenge. With `isInit` the tier shown is the tag "arenaNum".
    Value start(bool isInit = true);
    /// The walk into the fight stage. Type 1, the contract fight of the handbook, spends no attempt.
    Value cstart(int type = 0);

    /// The tier shown, at least 1, and its record.
    int startNum = 1;
    Value currJO;
    int finArenaNum = 0;
    /// The tier list, read once.
    Value jarr;
    bool isStart = false;
    Ref<ZUI> ui;

private:
    void libRet(const Value& libObj);
    void build();
    void show();
    void fill();
    void fillRound(int slot);
    void previous();
    void next();
    void challenge();
    void close();
    /// Lets the talks waiting on the screen go on, and forgets them.
    void sendClose();
    void closeFin();
    void riseStep();
    void coverFin();

    Ref<Tween> uiTween_;
    Ref<Tween> riseTween_;
    Ref<Tween> coverTween_;
    Ref<Quad> cover_;
    /// The wall-clock timer of the deferred build.
    int buildTimer_ = 0;
    bool isClosing_ = false;
};

}  // namespace quorin
