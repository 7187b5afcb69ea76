#pragma once

#include "runtime/Object.h"

namespace quorin {

class ZGameSprite;

/// A trail of flames that an actor leaves at its feet while it is on.
class FireEffectLogic : public Object {
public:
    void construct(const Ref<ZGameSprite>& actor, double timeScale = 1);
    void start();
    void stop();
    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale) { timeScale_ = scale; }
    void dispose() override;

private:
    double timeScale_ = 1;
};

}  // namespace quorin
