#pragma once

#include "logic/service/NpcService.h"

namespace quorin {

/// The dark mage's refresh of the roaming boss: for gold the world map's boss gives way to a tougher one with
/// a better chance of its soul, three times at most until the count is reset, and never after a soul came out
/// that day.
class HeimodaoshiTalk : public NpcService {
public:
    static Ref<HeimodaoshiTalk> instance;
    static Ref<HeimodaoshiTalk> getInstance();

    /// Makes the offer, or says why there is none; gives this object, which sends "close" once the talk may
    /// go on.
    Value start();

private:
    std::string_view selectID() const override { return "修理"; }
    void accept() override;
    /// The line of the mage when the bosses leave nothing to refresh, or none.
    MaybeText noBossLine() const;
};

}  // namespace quorin
