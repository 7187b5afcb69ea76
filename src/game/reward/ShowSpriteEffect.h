#pragma once

#include "game/reward/OrbHost.h"

namespace quorin {

class Sprite;

/// The host of the light orbs that capture sequences and combat magic send to a display: they call their
/// owner back on arrival and grant nothing.
class ShowSpriteEffect : public OrbHost {
public:
    static constexpr std::string_view kBatchName = "sprite_effect_root";

    static Ref<ShowSpriteEffect> instance;
    static Ref<ShowSpriteEffect> getInstance();

    ShowSpriteEffect();

    /// `num` orbs from `p` of `rootSP`; each calls `finRet(argas...)` when it reaches `followD`.
    void show(const Ref<Sprite>& rootSP, Point p, uint32_t color, const Ref<DisplayObject>& followD,
              const Function& finRet, const Value& argas = {}, int num = 1, double scale = 1,
              int randType = 1);
    void dispose() override;

private:
    static inline std::vector<Ref<MeshBatch>> pool_;
};

}  // namespace quorin
