#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The box-reward finish of a fight: it grants the gold of the stage's timed reward row, draws the reward
/// boxes, hands the result to the settlement screen published as "战斗结算", opens the boxes as that screen
/// asks, and leaves the stage through its exit once the screen is done.
class FightFinLogic : public EventDispatcher {
public:
    /// At the end of every finish that runs.
    static constexpr Key EVENT_FIGHT_FIN = "EVENT_FIGHT_FIN";

    static inline Ref<FightFinLogic> instance;
    static Ref<FightFinLogic> getInstance();
    void construct();
    void dispose() override;

    /// Runs the finish of type `type` (1 is won), once per stage.
    void show(int type);
    /// The screen's callback: 2 opens the next box and hands it to `ret` of `obj`; any other type goes on.
    void fightFinRet(int type = 1, const Value& obj = {});
    /// Closes the finish's loading mask and forgets the stage's mission state.
    void clearMissionCatch();
    /// The finish is acknowledged: the player may go on.
    void receFromServer();

    int type = 0;
    /// The boxes drawn, handed out one for each box opened.
    Value catchOpen = Value::list();
    bool isShowFightFin = false;
    bool isSendFin = false;
    bool isFightFinContinue = false;
    bool isFlushEquip = false;

private:
    /// One box reward of the stage's pools; null when nothing is drawn. `isBuy` grants it.
    Value getBoxReward(bool isBuy);
    /// The parameters of the timed reward row that a fight of `t` ms earns.
    Value chooseRewardRow(double t) const;
    void fightFinContinue();
    void turnstageHandle();
};

}  // namespace quorin
