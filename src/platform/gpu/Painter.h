#pragma once

#include "platform/geometry/Matrix3D.h"
#include "platform/gpu/BlendMode.h"
#include "platform/gpu/DrawStatistics.h"
#include "platform/gpu/device/Target.h"
#include "runtime/Ref.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorin {

class DisplayObject;
class Filter;
class Layer;
class Picture;
class RootTexture;
class Texture;

/// A corner of a mesh.
struct Vertex {
    float x = 0;
    float y = 0;
    /// A share of the texture that the mesh is drawn with (of its region, for a sub-texture).
    float u = 0;
    float v = 0;
    uint32_t color = 0xFFFFFF;
    float alpha = 1;
};

/// Draws the display tree. A display's `render` calls `drawQuad` and `drawMesh` in its own coordinates
/// and `draw` for each child; the painter knows where, how faint and in which blend mode that is.
///
/// All that is drawn in a row from one root texture with one blend mode is a single draw call.
class Painter {
public:
    /// What a display inherits from those around it.
    struct State {
        /// From the display's coordinates to the stage's or, inside a `Space`, to its plane.
        Matrix matrix;
        double alpha = 1;
        BlendMode blendMode = BlendMode::NORMAL;
        /// From that plane to the stage; null outside any `Space`.
        const Matrix3D* projection = nullptr;

        /// Where a point of the display appears on the stage.
        Point toStage(Point local) const;
    };

    /// Changes the state until the end of the C++ scope.
    class Scope {
    public:
        Scope(Painter& painter, const Matrix& matrix, double alpha = 1, BlendMode blendMode = {});
        ~Scope() { painter_.state_ = outer_; }
        Scope(const Scope&) = delete;

    private:
        Painter& painter_;
        State outer_;
    };

    /// Until the end of the C++ scope, draws on a plane that `matrix` places in space. It is seen from
    /// `camera`, in stage coordinates; a space within another is seen by the outer one's camera.
    class Space {
    public:
        Space(Painter& painter, const Matrix3D& matrix, Vector3 camera);
        ~Space() { painter_.state_ = outer_; }
        Space(const Space&) = delete;

    private:
        Painter& painter_;
        State outer_;
        Matrix3D projection_;
    };

    static Painter& instance();

    // A frame: beginFrame, then setViewport and draw for each display tree, then endFrame.

    /// Fills the whole window with `color`; points are its pixels until `setViewport`.
    void beginFrame(uint32_t color = 0);
    /// Shows `area`, in points, in the rectangle `pixels` of the window, and draws nothing outside it.
    void setViewport(const Rect& pixels, const Rect& area);
    /// Fills the viewport.
    void clear(uint32_t color, double alpha = 1);
    void endFrame();
    /// The last frame, opaque, as the window shows it.
    Ref<Picture> readFrame();
    /// Of the last finished frame, with what was drawn into textures since the one before.
    const DrawStatistics& statistics() const { return statistics_; }

    // Drawing.

    const State& state() const { return state_; }
    /// From the display's coordinates to the pixels that are being drawn to. Depth plays no part.
    Matrix toPixels() const;

    /// Draws a display with its transformation, alpha, blend mode, mask and filter. One that is
    /// hidden, or that serves as a mask, is left out.
    void draw(DisplayObject& object);

    /// Stretches a texture, with the margins of its frame, over `rect`, tinted by `color`.
    /// Without a texture the rectangle is plain `color`.
    void drawQuad(Texture* texture, const Rect& rect, uint32_t color = 0xFFFFFF, bool smooth = true);
    /// Draws triangles, three indices to each. The frame of a trimmed texture plays no part.
    void drawMesh(Texture* texture, std::span<const Vertex> vertices, std::span<const uint32_t> indices,
                  bool smooth = true);

private:
    friend class RenderTexture;
    friend class Texture;
    class Clip;

    /// The shape of what would be drawn, as triangles on the stage.
    struct Trace {
        enum class Purpose {
            /// Of a mask: only geometry counts, whatever its alpha, masks and filters.
            shape,
            /// To know how large a layer must be: filters add their reach.
            extent,
        };

        Purpose purpose;
        std::vector<Point> corners;
    };

    /// Until the end of the C++ scope, draws somewhere else or only traces.
    class Detour {
    public:
        Detour(Painter& painter, const Target& target, const State& state, Trace* trace = nullptr);
        ~Detour();
        Detour(const Detour&) = delete;

    private:
        Painter& painter_;
        Target outerTarget_;
        State outerState_;
        Trace* outerTrace_;
    };

    using Step = void (Painter::*)(DisplayObject&);

    void setTarget(const Target& target);
    void traceMesh(std::span<const Vertex> vertices, std::span<const uint32_t> indices);
    void drawInto(RootTexture& canvas, DisplayObject& object, const Matrix& matrix, double alpha);
    Ref<Picture> read(Texture& texture);

    // Masks and filters, in PainterDisplays.cpp. The state is already the display's own.
    void drawMasked(DisplayObject& object);
    void drawThroughShape(DisplayObject& object);
    void drawThroughAlpha(DisplayObject& object);
    void drawMaskOf(DisplayObject& object);
    void drawFiltered(DisplayObject& object);
    void drawThroughFilter(DisplayObject& object, Filter& filter);
    void drawPlain(DisplayObject& object);
    std::vector<Point> trace(Trace::Purpose purpose, Step step, DisplayObject& object);
    Rect extentOf(Step step, DisplayObject& object);
    Layer drawOnLayer(Step step, DisplayObject& object, const Rect& part, double resolution = 1);
    void drawLayer(const Layer& layer, const Rect& part);

    State state_;
    Target target_;
    Trace* trace_ = nullptr;
    int detourDepth_ = 0;
    DrawStatistics statistics_;
};

}  // namespace quorin
