/*
 * Records a path of lines and curves and turns it into coloured triangles on demand. The drawing
 * methods only extend the path and mark it stale; bounds, hit tests and rendering ask for the
 * triangles, which are then cut once and kept. Ending a fill fixes its triangles in the mesh, and
 * the next fill is appended behind them.
 */
#include "platform/display/Shape.h"

#include "platform/display/Triangles.h"
#include "platform/geometry/Outline.h"
#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

const auto kClass = defineClass<Shape, DisplayObject>("display.Shape")
                        .constructor<>()
                        .method("beginFill", &Shape::beginFill, {0xFFFFFF, 1})
                        .method("endFill", &Shape::endFill)
                        .method("clear", &Shape::clear)
                        .method("moveTo", &Shape::moveTo)
                        .method("lineTo", &Shape::lineTo)
                        .method("curveTo", &Shape::curveTo)
                        .method("cubicCurveTo", &Shape::cubicCurveTo)
                        .method("drawRect", &Shape::drawRect);

}  // namespace

struct Shape::Drawing {
    struct Fill {
        uint32_t color;
        double alpha;
        /// How many vertices the fills before it have.
        size_t start;
    };

    Outline& edit() {
        // Each change of the path has to go through here, or the old triangles would go on
        // showing.
        isStale = true;
        return path;
    }

    /// The open fill is cut into triangles only when they are needed, not at every step of its path.
    const Triangles& triangles() {
        // The flag is lowered even without a fill, since such a path adds nothing to the mesh.
        if (!std::exchange(isStale, false) || !fill) return mesh;

        // Drops the open fill's former triangles and keeps those of ended fills. Each vertex is
        // used by exactly one index, so `start` fits both lists: with 6 from earlier fills and 9
        // from this one, both shrink to 6 and are filled again.
        mesh.vertices.resize(fill->start);
        mesh.indices.resize(fill->start);
        for (const Point corner : path.triangles())
            mesh.indices.push_back(mesh.addVertex(corner, {}, fill->color, fill->alpha));
        return mesh;
    }

    std::optional<Fill> fill;
    Outline path;
    Triangles mesh;
    bool isStale = false;
};

Shape::Shape() : drawing_(std::make_unique<Drawing>()) {}
// Defined here, where `Drawing` is a complete type that the pointer can delete.
Shape::~Shape() = default;

void Shape::beginFill(uint32_t color, double alpha) {
    endFill();
    // The vertex count is right only after `endFill`, which has cut the fill before it.
    drawing_->fill = Drawing::Fill{color & 0xFFFFFF, givenOr(alpha, 1), drawing_->mesh.vertices.size()};
}

void Shape::endFill() {
    // Called for its effect: the pending path must be cut while its fill is still there to give
    // the colour.
    drawing_->triangles();
    drawing_->fill.reset();
    // The pen outlives the path, so the next fill goes on from the same point without the steps
    // made before it.
    const Point pen = drawing_->path.pen();
    drawing_->path = {};
    drawing_->path.moveTo(pen);
}

// Replaces the fill, the path and the mesh together, so the pen's place is forgotten as well.
void Shape::clear() {
    *drawing_ = {};
}

void Shape::moveTo(double x, double y) {
    drawing_->edit().moveTo({x, y});
}

void Shape::lineTo(double x, double y) {
    drawing_->edit().lineTo({x, y});
}

void Shape::curveTo(double controlX, double controlY, double x, double y) {
    drawing_->edit().curveTo({controlX, controlY}, {x, y});
}

void Shape::cubicCurveTo(double control1X, double control1Y, double control2X, double control2Y, double x,
                         double y) {
    drawing_->edit().cubicCurveTo({control1X, control1Y}, {control2X, control2Y}, {x, y});
}

void Shape::drawRect(double x, double y, double width, double height) {
    moveTo(x, y);
    lineTo(x + width, y);
    lineTo(x + width, y + height);
    lineTo(x, y + height);
    // Leaves the pen at the rectangle's first corner, where a following `lineTo` starts.
    moveTo(x, y);
}

Rect Shape::boundsUnder(const Matrix& matrix) const {
    // May cut the open fill first: the method is const, but the drawing behind the pointer is not.
    // With no triangles the base class gives the bounds.
    return drawing_->triangles().boundsUnder(matrix).value_or(DisplayObject::boundsUnder(matrix));
}

bool Shape::covers(Point local) const {
    return drawing_->triangles().covers(local);
}

void Shape::render(Painter& painter) {
    drawing_->triangles().draw(painter);
}

}  // namespace quorin
