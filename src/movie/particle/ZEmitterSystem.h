#pragma once

#include "movie/IDisplay.h"
#include "platform/display/Sprite.h"

namespace quorin {

/// Holds a particle emitter that a designer has configured.
class ZEmitterSystem : public Sprite, public IDisplay {
public:
    /// What follows "粒子_" in `name` chooses the configuration.
    void construct(const Value& libObj, std::string_view name);
    void start();
    void stop();

    int img_depth() const override { return depth_; }
    void setImg_depth(int depth) override { depth_ = depth; }

    /// The options of the layer item that it shows.
    Value op;

private:
    int depth_ = 0;
};

}  // namespace quorin
