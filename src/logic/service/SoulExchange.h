#pragma once

#include "logic/service/NpcService.h"

namespace quorin {

/// The dark mage's soul exchange: ten boss-soul items of one grade and a price in gold buy a partner of the
/// matching quality, one whose souls the player has met in fights but of which no soul record is held yet.
class SoulExchange : public NpcService {
public:
    static Ref<SoulExchange> instance;
    static Ref<SoulExchange> getInstance();

    /// Offers the grades that the bag can pay for; gives this object, which sends "close" once the talk may
    /// go on.
    Value start();
    void dispose() override;

    /// The chosen grade: the partner's quality, the price in gold and the item that pays.
    int q = 0;
    int expend = 0;
    std::string expendType;

private:
    std::string_view selectID() const override { return "吃饭"; }
    void gradeRet(const Value& option);
    void accept() override;
    /// The first soul met in fights of quality `q` of which the player holds no record.
    MaybeText findSoul() const;
    void summonShow();
};

}  // namespace quorin
