#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/Object.h"

namespace quorin {

/// Decides which libraries survive the move to the next stage, and can load a battlefield ahead of time.
class Preload : public Object {
public:
    static Ref<Preload> instance;
    static Ref<Preload> getInstance();

    /// Battlefields may be loaded ahead.
    static bool enable;
    /// The stage switcher frees all but the held libraries at each scene change.
    static bool turnStageDisposeAll;
    /// Battlefields are loaded ahead.
    bool isPreloadStage = false;

    /// Frees every library and table that is not held, marked, named in `arr` (the file names about to be
    /// loaded) or a direct dependency of one of these.
    void clearPreload(const std::vector<std::string>& arr = {});
    /// Marks a library, given as itself or by its file name, to survive the next purge.
    void addPreload(const Value& libObj);
    /// Loads the model of the battlefield to which a portal leads.
    void loadWarID(std::string_view warID);
    /// Only forgets the marks; the instance stays in use.
    void dispose() override;

private:
    void loadTableRet(const Value& table, const Value& warID);

    MaybeText currloadWarID_;
    /// The models loaded for that battlefield.
    std::vector<std::string> loadCatch_;
    std::vector<std::string> preloadCatch_;
};

}  // namespace quorin
