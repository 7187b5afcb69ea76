#pragma once

#include <vector>

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace quorin {

class Event;
class ZGameSprite;
class ZProp;

/// Turns the drop list of a kill into props in the world: one bag for the items and coins, loose items, soul
/// fragments and item orbs. It keeps the props that it made, for the pick-up by walking over them and by the
/// attack key. It shows drops; the fight's settlement grants them.
class ShowPropLogic : public Object {
public:
    static constexpr std::string_view kItemTable = "daojubiao.jobj";
    static constexpr std::string_view kEquipTable = "wuqizhuangbeibiao.jobj";
    /// The id of a drop record that stands for a soul fragment.
    static constexpr std::string_view kSoulFragment = "魂石碎片";

    /// Made at first use; it lives for the whole run.
    static inline Ref<ShowPropLogic> instance;
    static Ref<ShowPropLogic> getInstance();

    /// Takes the entries out of `propArr` as it handles them; the rest go into the bag.
    static void show(const Ref<ZGameSprite>& actor, const Value& propArr, int coin = 0);
    /// True only for the player's hero standing on an item that the attack key picks up; it takes the item.
    static bool check(const Ref<ZGameSprite>& actor);
    /// Disposes every prop that it made; the manager itself stays.
    void dispose() override;

    /// The props not yet picked up by a check.
    std::vector<Ref<ZProp>> propCatch;
    /// The coins of the bags that have not opened yet.
    int coinsInBags() const;

private:
    void route(const Ref<ZGameSprite>& zg, const Value& arr, int coin);
    /// Whether it queued anything.
    bool routeOne(const Ref<ZGameSprite>& zg, const Value& arr, int index, const Value& items);
    /// The record stays for the bag, with its table row; the row's model is queued. True.
    bool holdForBag(const Value& record, const Value& row);
    void queueLoose(const Ref<ZGameSprite>& zg, const Value& row, const Value& record);
    void queueSoulFragment(const Ref<ZGameSprite>& zg, const Value& record);
    void makeBag(const Ref<ZGameSprite>& zg, const Value& arr, int coin);
    void looseRet(const Value& lib, const Value& carried);
    void listenToPlayer();
    void moveHandle(const Event& event);
    bool pickByKey(const Ref<ZGameSprite>& actor);
};

}  // namespace quorin
