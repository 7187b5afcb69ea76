#pragma once

#include "runtime/Object.h"

namespace quorin {

class ZGameSprite;

/// Projects an actor's shadow by the scene's lights.
class ShadowLogic : public Object {
public:
    void construct(const Ref<ZGameSprite>& actor);
    void flushShadowPosition();
    void setVisible(bool visible);
};

}  // namespace quorin
