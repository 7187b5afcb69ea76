#include "movie/display/ZImage.h"

#include "runtime/Guard.h"
#include "tooles/util/Lifecycle.h"

namespace quorin {

void ZImage::construct(const Ref<Texture>& texture) {
    Image::construct(texture);
    Util::addTurnStageDispose(this);
}

void ZImage::dispose() {
    notBuilt("ZImage::dispose");
    Util::removeTurnStageDispose(this);
    Image::dispose();
}

void ZImage::setTransformationMatrix(const Matrix& matrix) {
    if (catchMatrix_ == matrix) return;

    catchMatrix_ = matrix;
    Image::setTransformationMatrix(matrix);
}

void ZImage::setDisplayLinkName(std::string_view, const Value&) {
    notBuilt("ZImage::setDisplayLinkName");
}

}  // namespace quorin
