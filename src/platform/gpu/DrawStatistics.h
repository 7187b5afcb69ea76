#pragma once

namespace quorin {

/// What a frame cost.
struct DrawStatistics {
    int drawCalls = 0;
    int triangles = 0;
};

}  // namespace quorin
