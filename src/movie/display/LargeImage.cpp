/*
 * Builds one picture from image tiles, one for each piece that the library returns for a name, and
 * flattens them together. Construction and later changes of picture both go through setObject,
 * which drops the old tiles before it lays new ones. The entry made by addTurnStageDispose during
 * construction is taken back in dispose.
 */
#include "movie/display/LargeImage.h"

#include "platform/display/Image.h"
#include "runtime/ClassInfo.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Lifecycle.h"

namespace quorin {
namespace {

const auto kClass = withDisplayLink(defineClass<LargeImage, ZSprite>("movie.display.LargeImage"))
                        .constructor<Value, std::string, bool>({{}, {}, true})
                        .field("op", &LargeImage::op)
                        .property("libObj", &LargeImage::libObj)
                        .property("libName", &LargeImage::libName)
                        .method("setObject", &LargeImage::setObject);

}  // namespace

void LargeImage::construct(const Value& libObj, std::string_view libName, bool set_blendMode) {
    set_blendMode_ = set_blendMode;
    Util::addTurnStageDispose(this);
    setObject(libObj, libName);
}

void LargeImage::dispose() {
    Util::removeTurnStageDispose(this);
    removeFromParent();
    removeChildren(true);
    ZSprite::dispose();
}

void LargeImage::setObject(const Value& libObj, std::string_view libName) {
    // Compares only the library object and the name, so pieces altered inside the same library
    // under the same name do not cause a rebuild.
    if (libObj.same(libObj_) && libName_ == libName) return;

    libObj_ = libObj;
    libName_ = Text(libName);
    unflatten();
    removeChildren(true);

    // Piece offsets are divided by the library's scale: at scale 2, a piece at x = 300 is placed
    // at 150. A missing scale counts as 1.
    const double libScale = libObj_.opt("scale").numberOr(1);
    for (const TexturePiece& piece : Util::getTextureArrByName(libObj_, libName_)) {
        const auto tile = addNew<Image>(piece.t);
        tile->setTouchable(false);
        tile->smoothing = false;
        tile->setPosition(piece.x / libScale, piece.y / libScale);
    }

    if (set_blendMode_ && libObj_.opt("jpgGroup").opt(libName_)) {
        // Only NONE is turned back to AUTO, so another blend mode set from outside survives a
        // change to a picture that is not in jpgGroup.
        setBlendMode(BlendMode::NONE);
    } else if (set_blendMode_ && blendMode() == BlendMode::NONE) {
        setBlendMode(BlendMode::AUTO);
    }
    flatten();
}

void LargeImage::setTransformationMatrix(const Matrix& matrix) {
    if (std::exchange(lastMatrix_, matrix) != matrix) ZSprite::setTransformationMatrix(matrix);
}

}  // namespace quorin
