#pragma once

#include <string>
#include <vector>

#include "kiv/kit/Screen.h"

namespace quorin {

class DiamondBuyItem;
class Event;
class ZClip;

/// The older recharge and exchange screen, with goods of its own instead of designer tables: diamond packs
/// for real money, gold for diamonds and potions and soul items for diamonds, each section a grid of tiles.
class UIBuyDiamond : public kit::Screen {
public:
    static Ref<UIBuyDiamond> instance;
    static Ref<UIBuyDiamond> getInstance();

    void construct();
    void show(const Value& section = "充值");
    void close() override;
    void dispose() override;

    const std::vector<Ref<DiamondBuyItem>>& tiles() const { return tiles_; }
    std::string section;

protected:
    void build() override;
    void forget() override;

private:
    void tabHandle(const Event& event);
    /// Selects the tab of `section`, which shows it.
    void selectSection();
    void showSection(const std::string& name);
    void clearTiles();

    Ref<ZClip> cont_;
    Ref<Sprite> box_;
    std::vector<Ref<DiamondBuyItem>> tiles_;
};

}  // namespace quorin
