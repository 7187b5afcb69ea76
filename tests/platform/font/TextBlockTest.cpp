/*
 * Checks text layout, markup, formats, font lookup and the painted result, all on the CPU. Most
 * layouts use size 20, at which a Chinese character is 20 wide, so line breaks and positions
 * follow from simple sums plus a gutter of 2 on each side. What cannot be summed, such as bold,
 * slant or glow, is judged by counting pixels or by the bounds of the ink.
 */
#include "platform/font/TextBlock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/font/Fonts.h"
#include "runtime/Strings.h"
#include "support/Pixels.h"

namespace quorin::test {
namespace {

constexpr double kGutters = 2 * TextBlock::kGutter;
/// A Chinese character is exactly this wide in it.
const TextFormat kPlain{.size = 20};

std::string linesOf(const TextBlock& block) {
    std::vector<std::string> lines;
    for (int i = 0; i < block.numLines(); ++i) lines.push_back(block.lineText(i));
    return text::join(lines, "|");
}

Rect inkOf(std::string_view text, const TextFormat& format) {
    return TextBlock(text, format).rasterize()->contentBounds();
}

TEST(TextBlock, BreaksLinesAsChineseAndLatinAreRead) {
    struct Case {
        std::string text;
        double room;
        std::string lines;
    };
    // A room of 60 holds three Chinese characters. A full stop may not begin a line and an opening
    // bracket may not end one, so each takes its neighbour or itself down. Spaces hang over the
    // edge, and an overlong word is cut. "\r\n" is one break but "\r\r" two, and a final break
    // opens an empty line. A room of 1 still takes one character a line, without splitting a
    // surrogate pair.
    const Case cases[] = {
        {"一二三四五六七", 60, "一二三|四五六|七"},
        {"一二三。四五", 60, "一二|三。四|五"},
        {"一二「三」四", 60, "一二|「三」|四"},
        {"一二sword三", 70, "一二|sword|三"},
        {"the ash   valley", 75, "the ash   |valley"},
        {"well-known", 75, "well-|known"},
        {"00000000", 50, "0000|0000"},
        {"一\r\n二\r\r三\n", 60, "一\n|二\n|\n|三\n|"},
        {"一𠀀二", 1, "一|𠀀|二"},
        {"", 60, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(linesOf(TextBlock(c.text, kPlain, c.room + kGutters)), c.lines);
}

TEST(TextBlock, MeasuresLinesWithLeadingAndLetterSpacing) {
    const double lineHeight = TextBlock("一", kPlain).textHeight();
    TextBlock block("一二三四", {.size = 20, .letterSpacing = 3, .leading = 5});
    // Spacing follows the last character too: 4 * (20 + 3) = 92.
    EXPECT_DOUBLE_EQ(block.textWidth(), 92);
    // A single line counts its leading once, while the three lines below count it twice, for the
    // gaps between them.
    EXPECT_DOUBLE_EQ(block.textHeight(), lineHeight + 5);

    block.setText("一\n二\n三");
    EXPECT_DOUBLE_EQ(block.textHeight(), 3 * lineHeight + 10);
    EXPECT_DOUBLE_EQ(block.height(), block.textHeight() + kGutters);
    EXPECT_THROW(block.line(3), Error);

    block.setHtmlText("一<font size='40'>二</font>");
    // The tallest character sets the height of its line, and 40 is twice the plain size.
    EXPECT_DOUBLE_EQ(block.line(0).height(), 2 * lineHeight);
}

TEST(TextBlock, TurningAutoSizeOffFreezesTheBox) {
    TextBlock block("Ash 灰谷 0.1", {.size = 17.3});
    const double width = block.width();
    block.setAutoSize(false);
    block.setWordWrap(true);
    // The text must still fit the width measured for it, so rounding may not push its end onto a
    // second line. The odd size of 17.3 puts this to the test.
    EXPECT_EQ(block.numLines(), 1);
    block.appendText("更多");
    EXPECT_EQ(block.numLines(), 2);
    EXPECT_EQ(block.width(), width);
    EXPECT_LT(block.height(), block.textHeight());
}

TEST(TextBlock, AlignsAndIndents) {
    const auto lineStarts = [](const TextFormat& format) {
        // The room of 100 gives lines of 5, 2 and 1 characters, or 100, 40 and 20 wide. Centred,
        // the spare room is halved: (100 - 40) / 2 = 30 and (100 - 20) / 2 = 40.
        const TextBlock block("一二三四五六七\n八", format, 100 + kGutters);
        return std::vector{block.line(0).x, block.line(1).x, block.line(2).x};
    };
    EXPECT_THAT(lineStarts({.size = 20, .align = TextAlign::Center}), testing::ElementsAre(0, 30, 40));
    EXPECT_THAT(lineStarts({.size = 20, .align = TextAlign::Right}), testing::ElementsAre(0, 60, 80));
    // The indent applies to the first line of each paragraph, and the break before the last
    // character starts a new one.
    EXPECT_THAT(lineStarts({.size = 20, .indent = 40}), testing::ElementsAre(40, 0, 40));
}

TEST(TextBlock, FindsCharactersAndCaretPlacesThroughScrolling) {
    TextBlock block("一二三\n四五\n六\n七", kPlain);
    const double lineHeight = block.line(0).height();
    EXPECT_EQ(block.charBounds(5), (Rect{22, 2 + lineHeight, 20, lineHeight}));
    // The character at 5 spans 22 to 42, so its middle at 32 decides between the caret places 5
    // and 6. Points outside go to the nearest line, and the end of a line lies before its break.
    EXPECT_EQ(block.caretIndexAt({31, 30}), 5);
    EXPECT_EQ(block.caretIndexAt({33, 30}), 6);
    EXPECT_EQ(block.caretIndexAt({500, -50}), 3);
    EXPECT_EQ(block.caretIndexAt({500, 500}), block.length());

    block.setAutoSize(false);
    block.setHeight(2 * lineHeight + kGutters);
    block.setScrollLine(99);
    // Two of the four lines fit, so 2 is the last line that can stand at the top. The point below
    // then finds its first character, number 7.
    EXPECT_EQ(block.scrollLine(), 2);
    EXPECT_EQ(block.caretIndexAt({0, 5}), 7);
}

TEST(Markup, ForgivesWhateverItIsGiven) {
    // Unknown entities, and signs that open no tag, stay as text. Comments, unknown tags and stray
    // end tags vanish, and a paragraph adds a break only if another follows.
    const std::pair<std::string, std::string> cases[] = {
        {"a<BR/>b<br>c", "a\nb\nc"},
        {"<p>a</p><p align='center'>b</p>", "a\nb"},
        {"&lt;&#28784;&#x8C37;&amp;&gt; R&D; &#0;", "<灰谷&> R&D; &#0;"},
        {"hp < 5 > 3 <3 <b", "hp < 5 > 3 <3 <b"},
        {"</i><odd x=\"1\">a<!-- <b> -->b</font><font = color size='>c", "abc"},
    };
    for (const auto& [markup, shown] : cases) {
        EXPECT_EQ(text::fromUtf16(StyledText::fromMarkup(markup, {}).units()), shown);
    }
}

TEST(Markup, NestedFormatsEndWithTheirElements) {
    const auto styled =
        StyledText::fromMarkup("<font COLOR=\"#ff8000\" size='+4'>a<b><u>b</b>c</font>d", kPlain);
    // "+4" is relative to the base size: 20 + 4 = 24.
    EXPECT_EQ(styled.formatAt(0), (TextFormat{.size = 24, .color = 0xFF8000}));
    EXPECT_EQ(styled.formatAt(1),
              (TextFormat{.size = 24, .color = 0xFF8000, .bold = true, .underline = true}));
    // The end of b also closes the u left open inside it, so c has only the font's format.
    EXPECT_EQ(styled.formatAt(2), styled.formatAt(0));
    EXPECT_EQ(styled.formatAt(3), kPlain);
}

TEST(TextBlock, ColourRunsOutliveARestyleAndADeletion) {
    TextBlock block("", kPlain);
    block.setHtmlText("国<font color='#FF0000' size='9'>国</font><font color='#0000FF'>国</font>");
    // The new size reaches every run, but the colours set by markup stay and the green is ignored.
    // The end of 99 below is cut to the length of the text.
    block.setTextFormatKeepingColors({.size = 40, .color = 0x00FF00});
    block.replaceText(2, 99, "");
    const auto picture = block.rasterize();
    EXPECT_DOUBLE_EQ(block.textWidth(), 80);
    EXPECT_GT(countPixels(picture, 0xFFFF0000), 200);
    // The same character at the same size gives equal counts, which shows that the small red one
    // has grown as well.
    EXPECT_EQ(countPixels(picture, 0xFF000000), countPixels(picture, 0xFFFF0000));
    EXPECT_EQ(countPixels(picture, 0xFF0000FF) + countPixels(picture, 0xFF00FF00), 0);
}

TEST(TextFormat, ReadsADesignersRecord) {
    TextFormat format = kPlain;
    format.apply(Value::record({{"size", "x"},
                                {"leading", "4"},
                                {"color", "0xFF00"},
                                {"bold", 1},
                                {"italic", "false"},
                                {"align", "right"},
                                {"font", nullptr},
                                {"kerning", true}}));
    // An unreadable size, a null font and an unknown key leave the format as it was, while numbers
    // in strings are read and "false" means false.
    EXPECT_EQ(
        format,
        (TextFormat{.size = 20, .color = 0xFF00, .bold = true, .align = TextAlign::Right, .leading = 4}));
    EXPECT_EQ(fromValue<TextFormat>(format), format);
}

TEST(TextBlock, InkGrowsEvenlyWithTheSizeSoThatItCanBeFitted) {
    for (const std::string probe : {"观亮", "0"}) {
        // Ink grows in proportion to the size. If it were 30 high at size 36, a size of 36 * 36 /
        // 30 = 43.2 would make it 36 high.
        const double fitted = 36 * 36 / inkOf(probe, {.size = 36}).height;
        EXPECT_NEAR(inkOf(probe, {.size = fitted}).height, 36, 1) << probe;
    }
    EXPECT_TRUE(inkOf(" \t　\n", kPlain).isEmpty());
}

TEST(TextBlock, ImitatesStylesThatTheFontLacks) {
    const auto solid = [](const TextFormat& format) {
        return countPixels(TextBlock("丨", format).rasterize(), 0xFF000000);
    };
    EXPECT_GT(solid({.size = 60, .bold = true}), solid({.size = 60}) * 1.25);
    EXPECT_GT(inkOf("丨", {.size = 60, .italic = true}).width, inkOf("丨", {.size = 60}).width + 8);
    // The underline starts right at the gutter, so it also covers the empty margin beside the
    // first stroke.
    EXPECT_EQ(inkOf("一 一", {.size = 20, .underline = true}).x, TextBlock::kGutter);
    // Sizes and spacings that are no finite numbers must still give visible text.
    EXPECT_TRUE(inkOf("一", {.size = kNaN, .letterSpacing = kNaN, .leading = -kInfinity}).width > 0);
}

TEST(TextBlock, AGlowIsCutAtTheBoxWhenRasterisedButSpillsWhenPainted) {
    TextBlock block("国", kPlain);
    block.setFilters({make<RasterGlow>(0xFF0000, 1, 16, 16, 50)});
    // The box is 20 + 4 wide, doubled by the scale; the glow adds nothing.
    EXPECT_EQ(block.rasterize(2)->width(), 48);

    const auto page = make<Picture>(60, 60, 0xFFFFFFFF);
    block.paint(*page, {20, 20});
    // The box starts at x = 20, so this pixel belongs to the glow outside it, while x = 5 lies
    // beyond its reach.
    EXPECT_THAT(page, hasPixel(19, 34, 0xFFFF0000));
    EXPECT_THAT(page, hasPixel(5, 34, 0xFFFFFFFF));
}

TEST(Fonts, ARegisteredFontIsFoundByNameAndUnknownNamesMeanTheDefault) {
    EXPECT_EQ(&Fonts::find("微软雅黑", false, false), &Fonts::find("", false, false));
    EXPECT_THROW(Fonts::add("no font at all"), Error);
    // Registrations are shared by the whole process, so this needs a run in which no font has been
    // added before.
    EXPECT_THAT(Fonts::registered(), testing::IsEmpty());

    std::stringstream file;
    file << std::ifstream("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf").rdbuf();
    Fonts::add(file.str(), "微软雅黑");
    // Adding the same font again must not list it twice.
    Fonts::add(file.str(), "微软雅黑");
    EXPECT_THAT(Fonts::registered(), testing::ElementsAre(FontInfo{"微软雅黑", "regular", "embedded"}));
    EXPECT_THAT(Fonts::installed(), testing::Contains(FontInfo{"DejaVu Sans", "bold", "device"}));

    // It is monospaced, and borrows the Chinese characters that it lacks.
    const TextFormat mono{.font = "微软雅黑", .size = 20};
    EXPECT_EQ(TextBlock("i", mono).textWidth(), TextBlock("W", mono).textWidth());
    EXPECT_EQ(inkOf("谷", mono).width, inkOf("谷", kPlain).width);
    // The name is matched without regard to case, and the bold face is chosen.
    EXPECT_TRUE(Fonts::find("dejavu sans", true, false).isBold());
}

}  // namespace
}  // namespace quorin::test
