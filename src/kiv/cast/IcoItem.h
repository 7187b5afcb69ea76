#pragma once

#include <string>

#include "movie/clip/ZClip.h"

namespace quorin {

class DisplayLoading;

/// One slot row of the casting screen's enhance tab: the piece worn in that slot by the selected owner, its
/// level and two stats now and after the next level, the price, and a level-up button that repeats while
/// it is held.
class IcoItem : public ZClip {
public:
    static constexpr double kRepeatMs = 100;

    void construct(const Value& libObj, int slot);
    void dispose() override;

    /// Reads owner and slot afresh and redraws.
    void flush();
    /// The slot's equipment level.
    int level() const { return level_; }
    int slot() const { return slot_; }
    int price() const { return price_; }
    const Value& record() const { return record_; }

private:
    void readOwner();
    void draw();
    void drawStats();
    void showPrice();
    void levelUp();
    void startRepeat();
    void stopRepeat();

    int slot_ = 0;
    /// A live soul record, or null for the hero.
    Value owner_;
    std::string job_;
    int cap_ = 0;
    Value record_;
    Value row_;
    int level_ = 0;
    int price_ = 0;
    /// The record stands for an item of the equipment list, which is where its change is saved.
    bool isListed_ = false;
    /// On the game clock, which the casting screen keeps running during its pause.
    int repeatTimer_ = 0;
    Ref<DisplayLoading> icoDisplay_;
};

}  // namespace quorin
