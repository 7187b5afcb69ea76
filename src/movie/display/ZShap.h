#pragma once

#include "movie/display/LayerDisplay.h"
#include "platform/display/Shape.h"

namespace quorin {

/// A vector shape that lasts until the scene changes. `Util::getDrawCanvas` fills it from clip data.
class ZShap : public Shape, public LayerDisplay {
public:
    void construct();
    void dispose() override;
};

}  // namespace quorin
