#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;

namespace quorin {

/// The ink of one character: how much of each pixel it covers.
struct Glyph {
    /// From the pen, which stands on the baseline, to the top-left pixel.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

/// One font in one style, with the glyphs that it has drawn lately.
///
/// Outlines are not hinted, so every length grows evenly with the size: a layout holds at any scale.
class Face {
public:
    /// A glyph is drawn for this many positions of the pen between two pixels.
    static constexpr int kPhases = 4;
    static constexpr double kMaxSize = 2048;

    /// A character of this face. Index 0 is the box that stands for one it lacks.
    struct Character {
        uint32_t index = 0;
        /// At size 1.
        double advance = 0;
    };
    /// A bold or italic that the face does not have itself is imitated.
    struct Style {
        double size = 12;
        bool bold = false;
        bool italic = false;
    };

    /// Face number `index` of a font file. These throw when there is no scalable one.
    static std::unique_ptr<Face> fromFile(const std::string& path, int index);
    static std::unique_ptr<Face> fromBytes(std::shared_ptr<const std::string> bytes, int index);
    Face(const Face&) = delete;
    ~Face();

    std::string family() const;
    bool isBold() const;
    bool isItalic() const;
    /// The number of faces in its file.
    int siblings() const;

    /// Above and below the baseline, at size 1.
    double ascent() const;
    double descent() const;

    Character character(char32_t code);
    double advance(Character character, const Style& style) const;
    /// Good until the next call. A glyph that the font cannot draw has no ink.
    const Glyph& glyph(uint32_t index, const Style& style, int phase);

private:
    Face() = default;
    void checkOpened(int status) const;
    Glyph draw(uint32_t index, const Style& style, int phase);

    FT_FaceRec_* face_ = nullptr;
    std::shared_ptr<const std::string> bytes_;
    std::unordered_map<char32_t, Character> characters_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    size_t glyphBytes_ = 0;
};

}  // namespace quorin
