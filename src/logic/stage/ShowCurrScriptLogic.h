#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The stage switcher, through which every scene change goes.
class ShowCurrScriptLogic : public EventDispatcher {
public:
    /// The old scene is being torn down.
    static constexpr Key EVENT_TURN_STAGE = "EVENT_TURN_STAGE";

    static Ref<ShowCurrScriptLogic> instance;
    static Ref<ShowCurrScriptLogic> getInstance();

    /// False from the teardown until the entry of the new stage has ended.
    bool isEffectFin = false;
    /// The scene was started from the designer tool.
    bool isDebug = false;

    void construct();
    void dispose() override;

    /// Opens the scene of a saved stage record. A record that names none belongs to a new role.
    void setCurrGameStageInfo(const Value& stageInfo);
    /// Switches to a scene or a battlefield. With `isSave` the role comes back there at its next login.
    void parse(const MaybeText& sceneID, const MaybeText& warID, bool isDisposeAll = true,
               bool isSave = false);

    /// Where the role is: {sceneID, warID}, and what fights keep with that. Absent for a new role.
    Value currGameStageInfo;
    /// Saves the current stage record through the player record.
    void saveCurrGameStageInfo();
    /// Fills the live values of the running fight, or the stored ones, into a fight-data record of the
    /// player's side: health, power and running buffers. Other records are left alone.
    void formatFightData(const Value& fightData);
};

}  // namespace quorin
