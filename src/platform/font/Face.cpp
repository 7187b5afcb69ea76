/*
 * Opens fonts with FreeType, measures their characters and draws glyphs as one byte of coverage
 * per pixel. Measurements are kept per character for the life of the face, and drawn glyphs in a
 * cache of limited size, which glyph consults before it calls draw. Both load in the font's own
 * units and scale afterwards, so that advances and shapes grow alike. draw alters the outline in
 * the face's single glyph slot, so its steps must run in order: scale, thicken, slant, shift,
 * measure, render.
 */
#include "platform/font/Face.h"

#include "runtime/Error.h"
#include "runtime/Number.h"

#include <freetype/freetype.h>
#include <freetype/ftadvanc.h>
#include <freetype/ftoutln.h>

#include <algorithm>

namespace quorin {
namespace {

constexpr size_t kGlyphCacheBytes = 8 << 20;
/// FreeType counts in 64ths of a pixel.
constexpr int kFractions = 64;
// The imitated bold thickens level strokes less, because Chinese characters stack so many of them.
constexpr double kBoldAcross = 1.0 / 28;
constexpr double kBoldUpward = 1.0 / 56;
// In 16.16 fixed point 0x3600 is about 0.21, so a point 100 units above the baseline moves 21 to
// the right and the baseline itself stays put.
constexpr FT_Matrix kSlant{0x10000, 0x3600, 0, 0x10000};
/// No sound glyph is this many times larger than its font's square.
constexpr int kMaxGlyphSpan = 4;

FT_Library library() {
    // Made on first use and not released, so a face can still be closed late in the program's
    // exit.
    static const FT_Library instance = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) fail("cannot start FreeType");
        return made;
    }();
    return instance;
}

FT_Pos toFractions(double size) {
    // Rounds to the nearest 64th: size 12 becomes 768. The result lies between 1 and 2048 * 64 =
    // 131072, a range that the key in glyph() counts on.
    return std::max(1, toInt(std::min(size, Face::kMaxSize) * kFractions + 0.5));
}

}  // namespace

std::unique_ptr<Face> Face::fromFile(const std::string& path, int index) {
    std::unique_ptr<Face> face(new Face);
    face->checkOpened(FT_New_Face(library(), path.c_str(), index, &face->face_));
    return face;
}

std::unique_ptr<Face> Face::fromBytes(std::shared_ptr<const std::string> bytes, int index) {
    std::unique_ptr<Face> face(new Face);
    // FreeType reads from this buffer for as long as the face is open and does not copy it, so the
    // face has to share ownership.
    face->bytes_ = bytes;
    face->checkOpened(FT_New_Memory_Face(library(), reinterpret_cast<const FT_Byte*>(bytes->data()),
                                         bytes->size(), index, &face->face_));
    return face;
}

void Face::checkOpened(int status) const {
    if (status != 0) fail("not a font, or a damaged one (FreeType error {})", status);
    // The face is already open at this point. The throw destroys the caller's unique_ptr, and with
    // it closes the face.
    if (!FT_IS_SCALABLE(face_) || face_->units_per_EM == 0) fail("the font has no outlines");
}

Face::~Face() {
    // This runs before the members are destroyed, so the bytes are still there while FreeType
    // closes the face.
    if (face_) FT_Done_Face(face_);
}

std::string Face::family() const {
    return face_->family_name ? face_->family_name : "";
}

bool Face::isBold() const {
    return face_->style_flags & FT_STYLE_FLAG_BOLD;
}

bool Face::isItalic() const {
    return face_->style_flags & FT_STYLE_FLAG_ITALIC;
}

int Face::siblings() const {
    return static_cast<int>(face_->num_faces);
}

double Face::ascent() const {
    return std::abs(face_->ascender) / double(face_->units_per_EM);
}

double Face::descent() const {
    // FreeType gives depths below the baseline as negative numbers; callers get a plain distance.
    return std::abs(face_->descender) / double(face_->units_per_EM);
}

Face::Character Face::character(char32_t code) {
    const auto [entry, isNew] = characters_.try_emplace(code);
    if (isNew) {
        // Index 0 means that the font lacks the character. That answer is kept too, so the font is
        // asked once per character.
        const uint32_t index = FT_Get_Char_Index(face_, code);
        FT_Fixed advance = 0;
        FT_Get_Advance(face_, index, FT_LOAD_NO_SCALE, &advance);
        entry->second = {index, advance / double(face_->units_per_EM)};
    }
    return entry->second;
}

double Face::advance(Character character, const Style& style) const {
    // Imitated bold widens the strokes, so the pen must go further by the same amount: one pixel
    // at size 28. Marks without an advance keep none, or they would push the following text along.
    const bool isThickened = style.bold && !isBold() && character.advance > 0;
    return (character.advance + (isThickened ? kBoldAcross : 0)) * style.size;
}

const Glyph& Face::glyph(uint32_t index, const Style& style, int phase) {
    // From the top: 32 bits of index, the size from bit 8 up, two bits of phase, then bold and
    // italic. Size 12 in bold at phase 1 gives 768 << 8 | 4 | 2 in the lower half. The phase must
    // stay below kPhases = 4, or it would run into the size.
    const uint64_t key = uint64_t(index) << 32 | toFractions(style.size) << 8 | phase << 2 | style.bold << 1 |
                         uint64_t(style.italic);
    if (const auto kept = glyphs_.find(key); kept != glyphs_.end()) return kept->second;

    // Starting afresh costs a screenful of glyphs, once in a long while.
    if (glyphBytes_ > kGlyphCacheBytes) {
        glyphs_.clear();
        glyphBytes_ = 0;
    }
    // An empty result is stored as well, so a glyph that cannot be drawn is not tried at every
    // use.
    const Glyph& fresh = glyphs_[key] = draw(index, style, phase);
    glyphBytes_ += sizeof(Glyph) + fresh.coverage.size();
    return fresh;
}

Glyph Face::draw(uint32_t index, const Style& style, int phase) {
    const FT_Pos size = toFractions(style.size);
    // Outlines are loaded in the font's own units and scaled here: FreeType would round the size.
    if (FT_Load_Glyph(face_, index, FT_LOAD_NO_SCALE) != 0) return {};
    if (face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return {};
    FT_Outline* const outline = &face_->glyph->outline;
    // For size 12 and 1000 units per em this is 768 / 1000 in 16.16 fixed point, which takes an em
    // of 1000 units to 768 64ths, or 12 pixels.
    const FT_Fixed scale = FT_DivFix(size, face_->units_per_EM);
    const FT_Matrix toSize{scale, 0, 0, scale};
    FT_Outline_Transform(outline, &toSize);

    if (style.bold && !isBold()) {
        FT_Outline_EmboldenXY(outline, toInt(size * kBoldAcross), toInt(size * kBoldUpward));
    }
    if (style.italic && !isItalic()) FT_Outline_Transform(outline, &kSlant);
    // Phase 1 moves the outline by 16 64ths, a quarter of a pixel.
    FT_Outline_Translate(outline, phase * kFractions / kPhases, 0);

    FT_BBox box;
    FT_Outline_Get_CBox(outline, &box);
    const FT_Pos span = std::max(box.xMax - box.xMin, box.yMax - box.yMin);
    // A blank has no extent and needs no bitmap. The upper bound, 48 pixels at size 12, keeps a
    // damaged outline from asking for a huge one.
    if (span == 0 || span > kMaxGlyphSpan * size) return {};

    const auto floorOf = [](FT_Pos length) { return static_cast<int>(length >> 6); };
    const int bottom = floorOf(box.yMin);
    // The box is rounded outwards to whole pixels. FreeType counts upwards and Glyph downwards,
    // hence the minus signs: yMax 500 gives top -8, yMin -70 gives bottom -2, and the height is
    // 10.
    Glyph glyph{.left = floorOf(box.xMin), .top = -floorOf(box.yMax + kFractions - 1)};
    glyph.width = floorOf(box.xMax + kFractions - 1) - glyph.left;
    glyph.height = -glyph.top - bottom;
    glyph.coverage.resize(size_t(glyph.width) * glyph.height);

    // A positive pitch puts the top row first, and a pitch equal to the width leaves no padding,
    // as the size of coverage assumes.
    const FT_Bitmap target{.rows = unsigned(glyph.height),
                           .width = unsigned(glyph.width),
                           .pitch = glyph.width,
                           .buffer = glyph.coverage.data(),
                           .num_grays = 256,
                           .pixel_mode = FT_PIXEL_MODE_GRAY};
    // The bitmap's lower left corner is the origin for rendering, so the outline is moved there by
    // whole pixels, which preserves its phase.
    FT_Outline_Translate(outline, FT_Pos(-glyph.left) * kFractions, FT_Pos(-bottom) * kFractions);
    if (FT_Outline_Get_Bitmap(library(), outline, &target) != 0) return {};
    return glyph;
}

}  // namespace quorin
