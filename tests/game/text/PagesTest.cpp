/*
 * Checks how markup is cut into pages for a fixed box, how a page places its pieces, and how a
 * field turns from page to page. The cutting is compared as strings, and the layout is read from
 * the children of a shown page or from its painted pixels. One page object serves a whole test,
 * since showing new markup replaces the pieces of the last.
 */
#include <gmock/gmock.h>

#include "game/text/HtmlImg.h"
#include "game/text/HtmlPage.h"
#include "game/text/HtmlPageGpu.h"
#include "game/text/ZTextField.h"
#include "platform/display/Quad.h"
#include "runtime/Strings.h"
#include "support/Pixels.h"
#include "support/engine/Assets.h"
#include "support/engine/Clips.h"
#include "support/engine/EngineTest.h"

namespace quorin::test {
namespace {

using Pages = std::vector<std::string>;

class PagesTest : public EngineTest {
protected:
    // The bar is twice as wide as high, so a fitted picture can be told from a stretched one.
    PagesTest() : EngineTest(960, 320) {
        provideLibrary("图标", "ui",
                       ClipLibrary("tubiao")
                           .picture("bar", 40, 20, 0x30A050)
                           .clip("旗", ClipRecord().layer({keyframe("bar")})));
    }

    // Every sentence carries its own number from 1 up, so a lost, doubled or swapped one breaks
    // the comparison of strings.
    static std::string prose(int sentences) {
        std::string text;
        for (int i = 0; i < sentences; ++i) text += fmt::format("第{}天，我们沿着河谷向北走。", i + 1);
        return text;
    }

    /// The places of a page's pieces.
    std::vector<Rect> piecesOf(const std::string& markup) {
        // The pieces exist only once the page is shown; their places are relative to the page.
        page->show(markup, style, root);
        std::vector<Rect> pieces;
        for (const auto& piece : page->children()) {
            pieces.push_back({piece->x(), piece->y(), piece->width(), piece->height()});
        }
        return pieces;
    }

    // Percentages in the tests refer to this box: a width of 50% is written back as 150, a height
    // of 95% as 190.
    const PageStyle style{.w = 300, .h = 200, .fontSize = 24};
    const Ref<HtmlPageGpu> page = make<HtmlPageGpu>();
};

// Pages come back in a normal form: outer blanks are gone, tag names are lower case, and a tag
// open at a page break is closed there and opened again on the next page. A missing picture height
// becomes 0, and a width that is no number becomes 24, the font size. Characters too large for the
// box get a page each, and markup with an unclosed tag is kept as escaped plain text.
TEST_F(PagesTest, MarkupIsWrittenBackPageByPage) {
    const std::pair<std::string, Pages> cases[] = {
        {" \n", {}},
        {" a <B> it's </B> ", {"a<b>it's</b>"}},
        {"<next/>a<next/>b<next/><br/>", {"", "a", "b"}},
        {"<font color='#f00' size=\"20\">a<next/>b</font>",
         {"<font size='20' color='#f00'>a</font>", "<font size='20' color='#f00'>b</font>"}},
        {"<img a='1' width='50%' b='2' src='x'/>", {R"(<img src="x" width="150" height="0" b='2' a='1'/>)"}},
        {"a<br/><img width='?' height='900'/>b", {"a<br/>", R"(<img src="" width="24" height="900"/>b)"}},
        {"a<div height='95%'>b</div>", {"a", "<div height='190'>b</div>"}},
        {"<font size='500'>大字</font>", {"<font size='500'>大</font>", "<font size='500'>字</font>"}},
        {"<a href=\"'&amp;\">1 &lt; 2 &amp; 3</a>", {"<a href='&apos;&amp;'>1 &lt; 2 &amp; 3</a>"}},
        {"<b>salt & iron", {"&lt;b&gt;salt &amp; iron"}},
    };
    for (const auto& [markup, pages] : cases) EXPECT_EQ(HtmlPage::getTextFieldPageArr(markup, style), pages);
}

TEST_F(PagesTest, ALongTextLosesNothingAndEveryPageFitsItsBox) {
    const std::string text = prose(12) + "\n" + prose(20);
    // The only tag closes right at the start, so no page break falls inside it. That is why the
    // joined pages can equal the input; a tag across a break would add a closing and an opening.
    const Pages pages = page->show("<b>序</b>" + text, style, root);
    ASSERT_GT(pages.size(), 4u);
    EXPECT_EQ(text::join(pages, ""), "<b>序</b>" + text);

    for (int i = 0; i < std::ssize(pages); ++i) {
        page->showPage(i);
        EXPECT_LE(page->bounds().right(), style.w);
        EXPECT_LE(page->bounds().bottom(), style.h + 10);
        // Every page but the last must be well filled: its content has to reach below 200 - 2 * 24
        // = 152.
        if (i + 1 < std::ssize(pages)) EXPECT_GT(page->bounds().bottom(), style.h - 2 * style.fontSize);
    }
}

TEST_F(PagesTest, ParagraphsAreAlignedAndIndented) {
    auto pieces = piecesOf("<p align='center' valign='middle'>字<img width='50' height='60'/></p>");
    // The glyph and the picture are centred as one run: a glyph 24 wide would start at floor((300
    // - 50 - 24) / 2) = 113.
    EXPECT_EQ(pieces[0].x, std::floor((300 - 50 - pieces[0].width) / 2));
    EXPECT_NEAR(pieces[0].center().y, 30, 1);

    pieces = piecesOf("<text>甲<br/>乙</text><text start='false'>丙</text>");
    ASSERT_EQ(pieces.size(), 5u);
    // An indent is two characters, 2 * 24 = 48, and applies again after the line break;
    // start='false' turns it off.
    EXPECT_EQ((std::array{pieces[1].x, pieces[3].x, pieces[4].x}), (std::array{48.0, 48.0, 0.0}));
    EXPECT_EQ(pieces[3].y, pieces[1].bottom() + 10);

    pieces = piecesOf("　　甲<b>乙</b>");
    // A run that opens with two full-width spaces takes the whole width, so the bold part starts
    // at 0 again instead of beside it.
    EXPECT_EQ(pieces[0].width, 300);
    EXPECT_EQ(pieces[1].x, 0);

    piecesOf("<font color='0xff0000' size='0'>红</font>");
    EXPECT_GT(countPixels(paint(page, 30, 30), 0xFFFF0000), 10);
}

TEST_F(PagesTest, APictureIsFittedStretchedOrLeftEmpty) {
    const auto boxOf = [&](std::string_view attributes) {
        page->show(fmt::format("<img mcName='旗' height='60' {}/>", attributes), style, root);
        // The library's picture has to arrive before the paint, or the measured box could be
        // empty.
        settle();
        return paint(page, 400, 100)->contentBounds();
    };
    // The 40 by 20 bar is doubled to 80 by 40 and centred in the height of 60, hence the 10 above
    // it. The backslash in the path works like a slash.
    EXPECT_EQ(boxOf("src='ui\\图标' width='80'"), (Rect{0, 10, 80, 40}));
    // Without autoScale both sides are filled, and 150% is held to the page's width of 300.
    EXPECT_EQ(boxOf("src='ui/图标' width='150%' autoScale='false'"), (Rect{0, 0, 300, 60}));

    installFileHooks();
    EXPECT_EQ(boxOf("src='ui/lost' width='80'"), Rect());
    advance(500);
    EXPECT_TRUE(takeError("lost"));
}

TEST_F(PagesTest, AFieldTurnsItsPages) {
    const std::string markup = "<p align='center'><font size='32'><b>旅行日志</b></font></p><text>" +
                               prose(3) + "<font color='#c02020'>" + prose(4) +
                               "</font></text><p align='right'>" +
                               "<img src='ui/图标' mcName='旗' width='60' height='30'/>署名</p>" + prose(10);
    const auto bookAt = [&](double x) {
        root->addNew<Quad>(300, 300, 0xF0E0C0)->setPosition(x, 10);
        auto field = root->addNew<ZTextField>(markup, 24, TextStyle{.color = 0x421A04, .w = 300, .h = 300});
        field->setPosition(x, 10);
        return field;
    };
    // The page on show is the field's first child; it is looked up on each call, so a turn cannot
    // leave a stale one here.
    const auto shown = [](const Ref<ZTextField>& field) { return field->getChildAt(0).as<HtmlPageGpu>(); };
    const auto first = bookAt(10);
    const auto second = bookAt(330);
    const auto third = bookAt(650);
    const Pages pages = *first->paperArr();
    ASSERT_EQ(pages.size(), 3u);
    // Markup written back for one page must give that same page when it is parsed again as a text
    // of its own.
    second->setText(pages[1]);
    third->showPage(2);
    // With three pages the last index is 2, so the next call, past the end, leaves page 2 on show.
    third->showPage(3);
    EXPECT_EQ(shown(first)->currHTML, pages[0]);
    EXPECT_EQ(shown(second)->currHTML, pages[1]);
    EXPECT_EQ(shown(third)->currHTML, pages[2]);
    savePng(screenshot(), "pages");

    for (const auto& field : {first, second}) field->setPaperArr(Pages{"甲", "乙"});
    second->showPage(1);
    advance(150);
    EXPECT_EQ(shown(first)->currHTML, "甲");
    EXPECT_EQ(shown(second)->currHTML, "乙");
}

}  // namespace
}  // namespace quorin::test
