#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The registry of missions: which are taken, and how far each has come.
class MissionLogic : public Object {
public:
    static Ref<MissionLogic> instance;
    static Ref<MissionLogic> getInstance();
    void dispose() override;

    /// Collects the missions that start by themselves, then calls `finRet`.
    void initAutoStartMission(const Function& finRet);
    void addMission(std::string_view id, bool isStart = false);
};

}  // namespace quorin
