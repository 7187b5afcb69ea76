#pragma once

#include "platform/display/MeshBatch.h"
#include "platform/display/Quad.h"

namespace quorin {

/// Many pictures drawn as one untouchable display: the base of particles, dust and hit texts.
class ZQuadBatch : public MeshBatch {
public:
    ZQuadBatch() { MeshBatch::setTouchable(false); }

    void reset() { clear(); }
    /// Appends a copy at the alpha `al`, placed by `m` or else by its own transformation.
    void addImage(const Ref<Quad>& img, double al = 1, const std::optional<Matrix>& m = {}) {
        addQuad(*img, al, m);
    }
    void addQuadBatch(const Ref<MeshBatch>& qb, double al = 1, const std::optional<Matrix>& m = {}) {
        addBatch(*qb, al, m);
    }
};

}  // namespace quorin
