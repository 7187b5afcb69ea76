#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The player's whole persistent state.
class RoleInfo : public EventDispatcher {
public:
    /// The keys of the bag's and the equipment's records.
    static constexpr Key propKey = "prop";
    static constexpr Key equipKey = "equip";

    static Ref<RoleInfo> instance;
    static Ref<RoleInfo> getInstance();

    double startTime() const;
    /// Both are 1 while no role is loaded.
    int roleId() const;
    int job() const;

    void saveProp(double delay = 100);
    void saveEquip(double delay = 100);

    /// The first row of that id in the monster table, or null. The id may hold a placeholder.
    Value getMosterData(std::string_view id) const;
    /// The soul entries: the first rows of the monster ids that begin with "b_".
    Value getAllSoulArr();
    /// The soul entry of that model, or null.
    Value getGidDataFramoModel(std::string_view model);

    /// The server's version of each versioned record, by stored name; absent until the login.
    Value serVerData;
    /// The soul store; its `soulArr` lists the souls that the player owns.
    Value soulObj;
    /// The item and equipment tables, by id.
    Value prop;
    Value wuqi;

private:
    Value allSoulArr_;
};

}  // namespace quorin
