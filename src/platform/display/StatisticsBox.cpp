#include "platform/display/StatisticsBox.h"

#include "platform/display/Quad.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/RootTexture.h"
#include "platform/input/System.h"

namespace quorin {
namespace {

constexpr double kRefreshSeconds = 0.5;
constexpr double kMegabyte = 1024 * 1024;

constexpr int kColumns = 10;
constexpr int kLines = 4;
constexpr int kGlyphWidth = 3;
constexpr int kGlyphHeight = 5;
/// The side of a dot, in points.
constexpr double kDot = 2;

/// Each octal figure is a row of three dots, from the top down.
constexpr std::string_view kLetters = "0123456789.ADEFGMPRSUW";
constexpr int kGlyphs[] = {075557, 026227, 071747, 071717, 055711, 074717, 074757, 071111,
                           075757, 075717, 000002, 025755, 065556, 074647, 074644, 034553,
                           057755, 065644, 065655, 034216, 055557, 055775};
static_assert(std::size(kGlyphs) == kLetters.size());

/// The top-left corner of a letter.
Point cell(int column, int line) {
    return Point{1.0 + column * (kGlyphWidth + 1), 1.0 + line * (kGlyphHeight + 1)} * kDot;
}

}  // namespace

void StatisticsBox::construct() {
    refresh(0);
}

void StatisticsBox::countFrame(double seconds) {
    ++frames_;
    seconds_ += seconds;
    if (seconds_ < kRefreshSeconds) return;

    refresh(frames_ / seconds_);
    frames_ = 0;
    seconds_ = 0;
}

void StatisticsBox::refresh(double framesPerSecond) {
    clear();
    const Point size = cell(kColumns, kLines);
    addQuad(*make<Quad>(size.x, size.y, 0x000000), 0.75);

    writeLine(0, fmt::format("FPS{:7.0f}", framesPerSecond));
    writeLine(1, fmt::format("MEM{:7.1f}", System::privateMemory() / kMegabyte));
    writeLine(2, fmt::format("GPU{:7.1f}", static_cast<double>(RootTexture::totalMemory()) / kMegabyte));
    writeLine(3, fmt::format("DRAWS{:5}", Painter::instance().statistics().drawCalls));
}

void StatisticsBox::writeLine(int line, std::string_view text) {
    const auto dot = make<Quad>(kDot, kDot);
    for (int column = 0; column < std::min<int>(kColumns, std::ssize(text)); ++column) {
        const size_t letter = kLetters.find(text[column]);
        if (letter == std::string_view::npos) continue;

        constexpr int kDots = kGlyphWidth * kGlyphHeight;
        for (int i = 0; i < kDots; ++i) {
            if (!(kGlyphs[letter] >> (kDots - 1 - i) & 1)) continue;
            const auto [row, across] = std::div(i, kGlyphWidth);
            dot->setPosition(cell(column, line) + Point{across * kDot, row * kDot});
            addQuad(*dot);
        }
    }
}

}  // namespace quorin
