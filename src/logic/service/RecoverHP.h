#pragma once

#include "logic/service/NpcService.h"

namespace quorin {

/// The healer: a player below 60 % of maximum health is healed free of charge up to 70 %, by the healer's own
/// action or by orbs of healing magic.
class RecoverHP : public NpcService {
public:
    static Ref<RecoverHP> instance;
    static Ref<RecoverHP> getInstance();

    /// Heals, or says that there is no need; gives this object, which sends "close" once the talk may go on.
    Value start();
    void dispose() override;

private:
    // The healer offers nothing to choose.
    std::string_view selectID() const override { return {}; }
    void accept() override {}
    void heal(const Ref<ZGameSprite>& healer);
};

}  // namespace quorin
