#pragma once

#include "movie/IDisplay.h"
#include "platform/display/Shape.h"

namespace quorin {

/// A vector drawing, as a clip's layer shows it.
class ZShap : public Shape, public IDisplay {
public:
    void construct();

    int img_depth() const override { return depth_; }
    void setImg_depth(int depth) override { depth_ = depth; }

    /// The options of the layer item that it shows.
    Value op;

private:
    int depth_ = 0;
};

}  // namespace quorin
