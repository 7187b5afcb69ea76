#pragma once

#include <vector>

#include "game/ai/ZAI.h"
#include "runtime/Object.h"

namespace quorin {

/// The attack choice of the built-in action AI: which of the listed attacks to launch and when. It saves a
/// near and a far attack for the movement to position the fighter for.
class HitAiLogic : public Object {
public:
    void construct(const Ref<ZAI>& ai);
    /// True when it launched an attack.
    bool advanceTime(double time);

    Ref<ZAI> ai;
    Ref<BasicPerson> bp;
    /// Indices into the host's attack list; -1 while none is saved.
    int ao = -1;
    int fao = -1;

private:
    bool canHit(const ZAI::AttackEntry& entry) const;
    void refreshSaved();

    std::vector<int> cdArr_;
    std::vector<int> hitArr_;
    std::vector<int> reach_;
};

}  // namespace quorin
