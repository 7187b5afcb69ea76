/*
 * Binds a Cairo surface and context to a picture's own pixel memory, so that painting needs no
 * copy; the picture must outlive the canvas and keep its pixels until then.
 */
#include "platform/picture/CairoCanvas.h"

#include "platform/picture/Picture.h"

#include <cairo.h>

namespace quorin {

CairoCanvas::CairoCanvas(Picture& picture)
    : surface_(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture.row(0)),
                                                   CAIRO_FORMAT_ARGB32, picture.width(), picture.height(),
                                                   picture.width() * 4)),
      context_(cairo_create(surface_)) {}

CairoCanvas::~CairoCanvas() {
    cairo_destroy(context_);
    // Finishing cuts the surface off from the pixels, even if some other reference to it remains.
    cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
}

bool CairoCanvas::transform(const Matrix& matrix) {
    if (!matrix.isInvertible() || !std::isfinite(matrix.tx + matrix.ty)) return false;
    const cairo_matrix_t same{matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty};
    cairo_transform(context_, &same);
    return true;
}

}  // namespace quorin
