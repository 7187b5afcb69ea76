#pragma once

#include <vector>

#include "platform/display/DisplayObject.h"

namespace quorin {

class Quad;
class Texture;
struct Triangles;

/// Many pictures or meshes as one display, for what is too numerous to be children: particles, dust,
/// damage numbers. It keeps copies, so one image can be stamped into it again and again.
class MeshBatch : public DisplayObject {
public:
    MeshBatch();
    ~MeshBatch() override;
    void dispose() override;

    /// Appends a quad or an image as it looks now. `alpha` takes the place of its own, and so does
    /// `matrix`, when given, of its transformation.
    void addQuad(const Quad& quad, double alpha = 1, const std::optional<Matrix>& matrix = {});
    /// Appends the content of another batch in the same way.
    void addBatch(const MeshBatch& batch, double alpha = 1, const std::optional<Matrix>& matrix = {});
    /// Appends a mesh of any shape.
    void addTriangles(const Triangles& triangles, double alpha = 1, const Matrix& matrix = {});
    /// Empties it. Filling it again every frame allocates nothing.
    void clear();

    int numTriangles() const;

    Rect boundsUnder(const Matrix& matrix) const override;
    bool covers(Point local) const override;
    void render(Painter& painter) override;

private:
    Triangles& runFor(Texture* texture, bool smoothing);

    /// One for each change of root texture. Those from `usedRuns_` on are empty, and kept for their memory.
    std::vector<Triangles> runs_;
    size_t usedRuns_ = 0;
};

}  // namespace quorin
