#pragma once

#include <string>
#include <vector>

#include "movie/clip/ZClip.h"

namespace quorin {

class Event;

/// A material of an advancement (jinjie) step: the item, how many the step needs and how many the bag has.
class PropIco : public ZClip {
public:
    void construct(const Value& libObj, std::string_view k, int num);

    /// The bag holds what the step needs.
    bool checkNum() const;
    /// Takes the needed pieces out of the bag, for no money.
    void useProp() const;

    std::string k;
    int num = 0;
    /// Owned, at most `num`.
    int num1 = 0;
    Value row;

private:
    void touchHandle(const Event& event);
};

/// The advance tab of the casting screen: it raises the quality of one piece of the chosen owner for gold
/// and materials.
class JinjieLogic : public Object {
public:
    static constexpr int kTopQuality = 5;

    void construct(const Ref<ZClip>& clip);
    void dispose() override;

    /// Re-reads owner and slots and redraws.
    void flush();
    int nextQuality() const { return nextQuality_; }
    int price() const { return price_; }
    const std::vector<Ref<PropIco>>& materials() const { return materials_; }

private:
    void chooseHandle(const Event& event, const Value& option);
    void drawIcon(const Ref<ZClip>& icon, const Value& record, bool hasBadge);
    void drawContent();
    void drawStat(int n, const Value& record, const Value& row, const Value& after, const Value& afterRow);
    void drawMaterials(int quality, int position);
    void advance();
    Value resolve(const Value& record) const;

    Ref<ZClip> clip_;
    Ref<ZClip> chosen_;
    std::vector<std::string> shownKeys_;
    int nextQuality_ = 0;
    Ref<Sprite> materialBox_;
    std::vector<Ref<PropIco>> materials_;
    int price_ = 0;
    Value owner_;
    std::string job_;
};

}  // namespace quorin
