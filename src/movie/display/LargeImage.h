#pragma once

#include "movie/IDisplay.h"
#include "movie/display/ZSprite.h"

namespace quorin {

/// A picture that is put together from tiles.
class LargeImage : public ZSprite, public IDisplay {
public:
    void construct(const Value& libObj, std::string_view libName, bool set_blendMode = true);
    void setObject(const Value& libObj, std::string_view libName);

    int img_depth() const override { return depth_; }
    void setImg_depth(int depth) override { depth_ = depth; }

    /// The options of the layer item that it shows.
    Value op;

private:
    int depth_ = 0;
};

}  // namespace quorin
