/*
 * Writes a text as a row of child displays, one for each character that has a glyph, scaled to the
 * height of an area. Setting a different text disposes the old glyphs, places new ones from left
 * to right, and then puts the whole row at the area's left or right edge. Each glyph comes from
 * the library's textures, else its clips, else the default font.
 */
#include "game/text/ZImgTextField.h"

#include "movie/clip/ZClip.h"
#include "platform/display/Image.h"
#include "platform/font/TextBlock.h"
#include "platform/picture/Picture.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Pictures.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr double kSpaceWidth = 10;
constexpr double kFallbackSize = 50;
constexpr uint32_t kFallbackGlow = 0xFFFFFF;

const auto kClass = defineClass<ZImgTextField, Sprite>("game.ZImgTextField")
                        .constructor<Value, Value, std::string>({{}, {}, "_"})
                        .property("text", &ZImgTextField::text, &ZImgTextField::setText)
                        .field("letterSpacing", &ZImgTextField::letterSpacing)
                        .field("align", &ZImgTextField::align);

/// For a character that the library lacks; null for one without ink. The texture goes with the image.
Ref<Image> glyphFromFont(const std::string& character) {
    TextBlock block(character, {.font = Util::defFontName, .size = kFallbackSize});
    block.setFilters({make<RasterGlow>(kFallbackGlow)});
    // Cropped before `setText` scales by height, so that the visible glyph, not the empty space
    // around it, fills the area.
    const auto picture = Util::cutEmptyImage(block.rasterize());
    return picture ? make<Image>(Texture::fromPicture(*picture)) : nullptr;
}

}  // namespace

void ZImgTextField::construct(const Value& ao, const Value& libObj, std::string_view prefix) {
    ao_ = ao;
    libObj_ = libObj.isPresent() ? libObj : ZAssetManager::getInstance()->getLibObj("effect");
    prefix_ = prefix;
    setTouchable(false);
    setPosition(fromValue<Point>(ao));
    Util::addTurnStageDispose(this);
}

void ZImgTextField::dispose() {
    Util::removeTurnStageDispose(this);
    Sprite::dispose();
}

void ZImgTextField::setText(const Value& text) {
    const std::string str = text.str();
    // An equal text is not laid out again, so a new `letterSpacing` or `align` waits for a
    // different one.
    if (isDisposed() || str == text_) return;

    text_ = str;
    Util::clearDisposeDisplay(this);
    double cursor = 0;
    for (size_t end = 0; end < str.size();) {
        const size_t begin = end;
        // Moves `end` past one whole character, however many bytes it takes, so that `substr`
        // below never cuts one in two.
        if (text::nextCodePoint(str, end) == ' ') {
            cursor += kSpaceWidth + letterSpacing;
        } else if (const auto glyph = makeGlyph(str.substr(begin, end - begin))) {
            const double height = glyph->height();
            // A glyph 50 high in an area 30 high is scaled by 0.6. One without height keeps its
            // scale, which avoids a division by zero. The cursor moves on by the width after
            // scaling.
            if (height > 0) glyph->setScale(ao_["h"].toNumber() / height);
            glyph->setX(cursor);
            addChild(glyph);
            cursor += glyph->width() + letterSpacing;
        }
    }

    setPivot(0, 0);
    // Back to the area's own corner first, as an earlier text may have shifted the field. With x
    // 100, w 200 and a row 80 wide, "right" gives 100 + 200 - 80 = 220.
    setPosition(fromValue<Point>(ao_));
    if (align == "right") setX(x() + ao_["w"].toNumber() - width());
}

Ref<DisplayObject> ZImgTextField::makeGlyph(const std::string& character) const {
    const std::string glyphName = prefix_ + character;
    if (const auto texture = ZAssetManager::getInstance()->getLibTexture(libObj_, glyphName)) {
        return make<Image>(texture);
    }
    // Asks for the clip's record before making a clip, so that a character unknown to the library
    // goes to the font instead.
    if (!libObj_.opt("mcObjs").opt(glyphName)) return glyphFromFont(character);

    const auto clip = make<ZClip>(libObj_, glyphName);
    if (clip->isMovie()) clip->play();
    return clip;
}

}  // namespace quorin
