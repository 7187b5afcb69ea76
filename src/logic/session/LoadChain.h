#pragma once

#include <deque>

#include "runtime/Object.h"

namespace quorin {

class PluginSteps;

/// The road from a role that has been entered to its first scene: its records are brought in step with the
/// server, the player record and its tables are loaded, open orders settled and the plugins' steps run. Each
/// step waits for the one before. Once disposed, the chain ignores whatever still reports back.
class LoadChain : public Object {
public:
    /// `serverVersions` maps the stored names of the role's records to their versions on the server.
    void start(const Value& serverVersions);
    void dispose() override;

private:
    struct Step {
        /// Empty to leave the overlay's label as it is.
        std::string_view label;
        void (*run)(LoadChain& chain, const Function& done);
    };
    /// A table that the installer prepares, and what prepares the raw one that came with the game.
    struct PreparedTable {
        std::string_view fileName;
        Value (*prepare)(const Value& raw);
        void (*install)(const Value& table);
    };

    static const Step kSteps[];

    void syncNextKey();
    void next();
    void loadTable(const PreparedTable& table, int loadType);
    void queueProgress(double share);
    void skillTableRet(const Value& table);
    void fightRecordRet();
    void ordersRet(const Value& reply);
    void stageRecordRet(const Value& record);
    void handOver();

    /// The stored names that are still to be compared with the server's.
    std::deque<std::string> keysToSync_;
    size_t nextStep_ = 0;
    Ref<PluginSteps> pluginSteps_;
};

}  // namespace quorin
