#include "movie/display/ZRenderTexture.h"

#include "runtime/Guard.h"

namespace quorin {

void ZRenderTexture::construct(double width, double height) {
    notBuilt("ZRenderTexture::construct");
    RenderTexture::construct(width, height);
}

}  // namespace quorin
