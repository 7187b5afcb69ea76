/*
 * Gathers copies of quads, meshes and other batches into runs of triangles, where a run holds
 * neighbours with the same root texture and smoothing. Everything that is added asks `runFor` for
 * its run and appends vertices already placed in the batch's own space, so later changes to the
 * source do not show. Rendering, hit tests and bounds then just walk the runs in the order they
 * were filled.
 */
#include "platform/display/MeshBatch.h"

#include <algorithm>

#include "platform/display/Image.h"
#include "platform/display/Triangles.h"
#include "platform/gpu/RootTexture.h"
#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

const auto kClass = defineClass<MeshBatch, DisplayObject>("display.MeshBatch")
                        .constructor<>()
                        .property("numTriangles", &MeshBatch::numTriangles)
                        .method("clear", &MeshBatch::clear);

double limited(double alpha) {
    // NaN fails the comparison and becomes 0 as well; 1.7 gives 1.
    return alpha > 0 ? std::min(alpha, 1.0) : 0;
}

}  // namespace

// Constructor and destructor are defined here because the vector of runs needs `Triangles` to be a
// complete type.
MeshBatch::MeshBatch() = default;
MeshBatch::~MeshBatch() = default;

void MeshBatch::dispose() {
    // Sets `usedRuns_` back to 0 before the runs go. Otherwise `runFor` would look for a last run
    // in an empty vector.
    clear();
    runs_.clear();
    DisplayObject::dispose();
}

void MeshBatch::addQuad(const Quad& quad, double alpha, const std::optional<Matrix>& matrix) {
    Texture* const texture = quad.texture().get();
    // Only an `Image` is skipped; a plain quad without a texture still adds a rectangle of its
    // colour.
    if (!texture && dynamic_cast<const Image*>(&quad)) return;

    const Matrix& placement = matrix ? *matrix : quad.transformationMatrix();
    // Trimmed margins are left out here, so that each corner pairs by index with the corner of the
    // texture's share in its root.
    const auto corners = quad.paintedRect().corners();
    const auto shares = (texture ? texture->rootShare() : Rect{}).corners();
    // The qualified call reads the quad's own tint, even where a subclass overrides `color()`.
    const uint32_t color = quad.Quad::color();

    Triangles& run = runFor(texture, quad.smoothing);
    // Taken before the corners are added, because a run may already hold other figures and the fan
    // must start at this one.
    const auto first = static_cast<uint32_t>(run.vertices.size());
    for (size_t i = 0; i < corners.size(); ++i)
        run.addVertex(placement.transformPoint(corners[i]), shares[i], color, limited(alpha));
    run.closeFan(first);
}

void MeshBatch::addBatch(const MeshBatch& batch, double alpha, const std::optional<Matrix>& matrix) {
    // Appending to a run while its own vertices are being walked would invalidate the loop's
    // iterators.
    if (&batch == this) fail("A batch cannot be added to itself");

    for (size_t i = 0; i < batch.usedRuns_; ++i)
        addTriangles(batch.runs_[i], alpha, matrix.value_or(batch.transformationMatrix()));
}

void MeshBatch::addTriangles(const Triangles& triangles, double alpha, const Matrix& matrix) {
    Texture* const texture = triangles.texture.get();
    Triangles& run = runFor(texture, triangles.smoothing);
    const auto first = static_cast<uint32_t>(run.vertices.size());
    for (const Vertex& vertex : triangles.vertices) {
        // The run is kept under the root texture, so shares of a part of it are converted to
        // shares of the whole.
        const Point share = texture ? texture->toRootShare({vertex.u, vertex.v}) : Point{};
        run.addVertex(matrix.transformPoint({vertex.x, vertex.y}), share, vertex.color,
                      limited(vertex.alpha * alpha));
    }
    // Indices count from the mesh's own first vertex. In a run that already has 8 vertices, index
    // 2 becomes 10.
    for (const uint32_t index : triangles.indices) run.indices.push_back(first + index);
}

// Only the last run is a candidate, since joining an earlier one would change what lies on top.
// Textures A, B, A therefore make three runs.
Triangles& MeshBatch::runFor(Texture* texture, bool smoothing) {
    Texture* const root = texture ? &texture->root() : nullptr;
    if (usedRuns_ > 0) {
        Triangles& last = runs_[usedRuns_ - 1];
        if (last.texture == root && last.smoothing == smoothing) return last;
    }

    // Runs emptied by `clear` are used again before the vector grows. Growing may move the runs,
    // so a reference from an earlier call must not be kept.
    if (usedRuns_ == runs_.size()) runs_.emplace_back();
    Triangles& next = runs_[usedRuns_++];
    next.texture = root;
    next.smoothing = smoothing;
    return next;
}

void MeshBatch::clear() {
    for (Triangles& run : runs_) {
        run.clear();
        // An idle run must not hold on to its texture.
        run.texture = nullptr;
    }
    usedRuns_ = 0;
}

int MeshBatch::numTriangles() const {
    size_t indices = 0;
    for (const Triangles& run : runs_) indices += run.indices.size();
    return static_cast<int>(indices / 3);
}

Rect MeshBatch::boundsUnder(const Matrix& matrix) const {
    std::optional<Rect> all;
    // Runs without bounds are passed over; if none has any, the base class decides.
    for (const Triangles& run : runs_)
        if (const auto one = run.boundsUnder(matrix)) all = all ? all->united(*one) : *one;
    return all ? *all : DisplayObject::boundsUnder(matrix);
}

bool MeshBatch::covers(Point local) const {
    return std::ranges::any_of(runs_, [&](const Triangles& run) { return run.covers(local); });
}

void MeshBatch::render(Painter& painter) {
    for (const Triangles& run : runs_) run.draw(painter);
}

}  // namespace quorin
