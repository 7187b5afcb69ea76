#pragma once

#include <string>
#include <vector>

#include "game/connserver/vmserver/VMServer.h"

/// How the local server decides, before a fight, what each monster will drop. A monster entry is a record
/// {monsterId, num}. Its `propObj` maps each of its reward packages to a list with an element for each of the
/// `num` monsters: the drop rows that it drew, or null.
namespace quorin::vmserver {

inline constexpr std::string_view kMonsterTable = "guaiwuNPCbiao.jobj";
inline constexpr std::string_view kFightUIType = "4";

/// One roll of rewards. It loads one drop table at a time, and releases them all at its end.
class GetFightPropLogic : public Object {
public:
    struct WorkItem {
        /// The packages that are still to roll, and the entry that receives them.
        std::vector<std::string> arr;
        Value mo;
    };
    using WorkList = std::vector<WorkItem>;

    static void parse(WorkList work, const Function& finRet);

private:
    void rollNext();
    void propGroupRet(const Value& table, const std::string& package);
    void finish();

    WorkList work_;
    std::vector<Value> loadedTables_;
    Function finRet_;
};

/// Answers "getMosterData" with the entries of the groups `mosters` and their rewards.
struct GetMosterData {
    static void parse(const Continuation& cs);
};

/// Completes the script of a fight with its id, its monsters and their rewards, and sends it.
struct GetFightJsonLogic {
    static void start(const Value& script, const Continuation& cs);
    /// Appends a work item for the entry `mo`, if its monster row names any package for the hero's job.
    static void addPropArr(const Value& data, GetFightPropLogic::WorkList& work, const Value& mo);
};

}  // namespace quorin::vmserver
