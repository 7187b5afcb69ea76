#pragma once

#include <string>
#include <vector>

#include "runtime/Object.h"

namespace quorin {

/// Gives a new role what the designers' table 游戏初始化 lists for its job, and sends it to its first scene.
/// Nothing records that it has run but the stage record, which that scene change saves.
class GameInitLogic : public Object {
public:
    static Ref<GameInitLogic> instance;
    static Ref<GameInitLogic> getInstance();
    void dispose() override;

    void show();

private:
    void loadRet(const Value& table);
    void grantItems(const Value& prop);
    void grantEquipment(const Value& equip);

    /// The items and the equipment of the last grant.
    std::vector<std::string> addItemArr_;
    std::vector<std::string> addEquipArr_;
};

}  // namespace quorin
