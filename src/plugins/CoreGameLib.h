#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The core library: it publishes the engine's own functions in the shared function table, where plugins and
/// designer data find them by name, and installs the hooks through which the lower layers reach the rules.
class CoreGameLib : public Object {
public:
    static Ref<CoreGameLib> instance;
    static Ref<CoreGameLib> getInstance();

    /// A few keys always go into `Util::pluginObj`, whatever `table` is.
    void init(const Value& lang, const Value& table);

    /// It serves for the whole run.
    void dispose() override {}

    /// Installs a file, and gives the path at which it was written.
    static MaybeText updateExcel(const Ref<Bytes>& bytes, std::string_view fileName,
                                 const MaybeText& key = {});

    /// The table of the last `init`.
    Value pluginObj;

    // The engine functions it publishes that do more than forward a call (CoreFunctions.cpp).

    /// The roaming-boss candidates ("ev_" rows of the monster sheet) whose soul the player does not own.
    static Value getBossArr();
    /// "id:" and the current roaming boss's monster id, or null; begins a new cycle when none is held.
    static Value cycleBoss();
    /// "头像_" and the current roaming boss's model, or null.
    static Value cycleBossHead();
    /// Whether some roaming-boss candidate is left.
    static bool cycleBossCheck();
    /// The white mage's animation after a partner was revived or recruited.
    static void reviveMovie();
    /// False while a story hold or an NPC talk runs.
    static bool checkIsStorying(const Value& o = {});
    /// Lets stage-bound objects refresh as at a scene change, with `isFlush` of the stage switcher set.
    static void turnStageAction();
    /// The designer tool's way into a fight with a story under test.
    static void debugStoryCurrScript(const Value& warID, const Value& debugStoryID = {},
                                     const Value& storyArr = {});
    /// The sheet check used when no host gave one: it only reports that the sheet was read.
    static void checkExcelObj(const Value& o = {}, const Value& fileName = {}, const Value& type = {});

    /// The first rows of the roaming-boss candidates, kept for the run once filled.
    static Value bossArrCatch;

private:
    void bindEngine() const;
    void bindStages() const;
    void bindFeatures() const;
    void bindOwnFunctions() const;
    static void bindShared();
    /// The developer commands, and the help texts of the designer tool (DebugCommands.cpp).
    static void addDebugCommandsAndHelp();
};

}  // namespace quorin
