#include "kiv/mail/UIShowBook.h"

#include <cmath>
#include <map>
#include <regex>

#include "KivTest.h"
#include "flipbook/ZBookClip.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "platform/display/NativeStage.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Stage.h"
#include "ui/edit/ZEdit.h"

namespace quorin::test {
namespace {

class ReaderTest : public KivTest {
public:
    explicit ReaderTest(double width = 1280, double height = 720) : KivTest(width, height) {}
    Ref<UIShowBook> opened(const Value& content) {
        const auto reader = UIShowBook::getInstance();
        reader->show(content);
        EXPECT_TRUE(advanceUntil([&] { return reader->ui() != nullptr || reader->isDispose(); }));
        advance(1000);
        return reader;
    }
    static Ref<ZBookClip> bookOf(const Ref<UIShowBook>& reader) {
        return findChild<ZBookClip>(reader->ui(), "zbook");
    }
};

TEST_F(ReaderTest, ALetterIsItsOwnTextLaidOutIntoIndentedPages) {
    allowErrors("zbook/");
    std::string letter = "守灯人的信\n\n";
    for (int i = 0; i < 40; ++i) letter += "灰谷的灯火一夜未熄，老猎人守在门口，等你回来。\n";
    const auto reader = opened(letter);
    keep("reader-letter");
    ASSERT_TRUE(reader->ui());
    EXPECT_FALSE(reader->isBookFile());
    const Value pages = reader->book()["arr"];
    ASSERT_GT(pages.size(), 2);
    EXPECT_EQ(bookOf(reader)->maxPaper(), pages.size());
    EXPECT_EQ(reader->book()["lend"], 14);
    const auto faces = bookOf(reader)->getCurrPaperArr();
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(findChild<ZTextField>(faces[1], "页码_txt")->text(), fmt::format("2/{}", pages.size()));

    bool isClosing = false;
    bool isClosed = false;
    reader->addEventListener(UIShowBook::EVENT_CLOSE_START, Function([&] { isClosing = true; }));
    reader->addEventListener(Util::EVENT_CLOSE, Function([&] { isClosed = true; }));
    // A second show while it is open changes nothing.
    reader->show("别的信");
    EXPECT_EQ(reader->book()["arr"].size(), pages.size());
    reader->close();
    EXPECT_TRUE(isClosing);
    advance(1500);
    EXPECT_TRUE(isClosed);
    EXPECT_EQ(UIShowBook::instance, nullptr);
}

// The keeper's letter, which the item in the bag names by its Chinese title: its text lies in the item
// table's book sheet, which is installed under the title's pinyin. It sends the hero to the smith for the
// cheap enhancement, which raises a piece's level and with it his figures, by the word of the smith's own
// answer: a word such as sharpening led a newcomer to refining, which takes most of his gold for a few
// points.
TEST_F(ReaderTest, ALetterNamedInTheBookTableShowsItsText) {
    const auto reader = opened("守灯人的信");
    ASSERT_TRUE(reader->ui());
    EXPECT_FALSE(reader->isBookFile());
    const Value pages = reader->book()["arr"];
    ASSERT_GT(pages.size(), 0);
    EXPECT_THAT(pages[0].str(), ::testing::HasSubstr("无明之城的灯还亮着"));
    EXPECT_THAT(pages[pages.size() - 1].str(), ::testing::HasSubstr("守灯人"));
    std::string text;
    for (const Value& page : pages.items()) text += page.str();
    EXPECT_THAT(text, ::testing::HasSubstr("教你强化"));
    EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("磨")));
    keep("reader-keepers-letter");
}

TEST_F(ReaderTest, TwoQuickTapsZoomInAndALetterShowsNoJumpPanel) {
    allowErrors("zbook/");
    const auto reader = opened("一封短信");
    const Point page = bookOf(reader)->getCurrPaperArr()[1]->getBounds(nullptr).center();
    for (int i = 0; i < 2; ++i) {
        Input::tap(page);
        advance(150);
    }
    advance(1200);
    EXPECT_TRUE(reader->isZoomed());
    EXPECT_GT(reader->ui()->scaleX(), 1);
    // A tap at the top of a zoomed letter: a letter has no pages to jump to.
    Input::tap({page.x, 50});
    advance(1200);
    EXPECT_EQ(Util::findDisplayByName(reader->ui(), "跳转_mc"), nullptr);
}

TEST_F(ReaderTest, ABookFileReadsItsPagesFromPageFilesAndOpensAgainWhereItWasLeft) {
    // The sample chronicle: 57 pages, kept 50 to a page file.
    const auto reader = opened("huiguzhi");
    ASSERT_TRUE(reader->isBookFile());
    EXPECT_EQ(reader->book()["len"], 57);
    EXPECT_EQ(reader->book()["fyNum"], 50);
    const auto book = bookOf(reader);
    EXPECT_EQ(book->maxPaper(), 57);
    // Page 51 is the first of the second page file.
    book->setCurrPaper(51);
    advance(2000);
    EXPECT_EQ(book->currPage(), 26);
    const auto faces = book->getCurrPaperArr();
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(findChild<ZTextField>(faces[0], "页码_txt")->text(), "51/57");
    const auto text = findChild<ZTextField>(faces[0], "文本_tf");
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->text().empty());
    reader->close();
    advance(1000);
    ASSERT_EQ(UIShowBook::instance, nullptr);

    const auto again = opened("huiguzhi");
    advance(500);
    EXPECT_EQ(bookOf(again)->currPage(), 26);
}

// The chronicle is read as a story: no sentence of it stands twice, as in text strung from stock phrases.
TEST_F(ReaderTest, NoSentenceOfTheChronicleStandsTwice) {
    std::vector<std::string> pages;
    int files = 0;
    for (const int file : {1, 2}) {
        ZAssetManager::load(fmt::format("p_{}.jobj", file), "other/huiguzhi.zbook_pages",
                            Function([&](const Value& list) {
                                ++files;
                                for (const Value& page : list.items()) pages.push_back(page.str());
                            }));
    }
    ASSERT_TRUE(advanceUntil([&] { return files == 2; }));
    ASSERT_EQ(pages.size(), 57u);
    std::map<std::string, int> seen;
    const auto replaced = [](std::string text, std::string_view from, std::string_view to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    for (const std::string& page : pages) {
        std::string text = replaced(std::regex_replace(page, std::regex("<[^>]*>"), ""), "　", "");
        text = replaced(replaced(text, "！", "。"), "？", "。");
        for (const std::string& sentence : text::split(text, "。")) {
            if (!sentence.empty()) ++seen[sentence];
        }
    }
    for (const auto& [sentence, count] : seen) EXPECT_EQ(count, 1) << sentence;
}

TEST_F(ReaderTest, TheReaderBringsTheSoundsOfItsPageTurns) {
    ASSERT_TRUE(ZAssetManager::getInstance()->getLibObj("SoundLib").isAbsent());
    opened("huiguzhi");
    EXPECT_TRUE(ZAssetManager::getInstance()->getLibObj("SoundLib").isPresent());
}

TEST_F(ReaderTest, TheJumpPanelOfAZoomedBookGoesToATypedPageAndNoFurtherThanTheLast) {
    const auto reader = opened("huiguzhi");
    const auto book = bookOf(reader);
    const Point page = book->getCurrPaperArr()[1]->getBounds(nullptr).center();
    Input::tap(page);
    advance(100);
    Input::tap(page);
    advance(1200);
    ASSERT_TRUE(reader->isZoomed());
    // A tap at the top of the zoomed book shows the panel.
    Input::tap({page.x, Util::stageH * 0.1});
    advance(1200);
    const auto panel = Util::findDisplayByName(reader->ui(), "跳转_mc");
    ASSERT_TRUE(panel);
    EXPECT_DOUBLE_EQ(panel->alpha(), 1);
    Ref<ZEdit> input;
    for (const auto& child : panel.as<Sprite>()->children()) {
        if (const auto edit = child.as<ZEdit>()) input = edit;
    }
    ASSERT_TRUE(input);
    NativeStage::instance()->setFocus(input->input);
    Input::typeText("99");
    Input::pressKey(13);
    advance(2500);
    EXPECT_EQ(book->currPage(), 29);
    EXPECT_EQ(panel->parent(), nullptr);

    // A text that is no number opens the first spread.
    Input::tap({page.x, Util::stageH * 0.1});
    advance(1200);
    ASSERT_EQ(panel->parent(), reader->ui());
    NativeStage::instance()->setFocus(input->input);
    for (int i = 0; i < 2; ++i) Input::pressKey(KeyCode::BACKSPACE);
    Input::typeText("第三");
    EXPECT_EQ(input->text(), "第三");
    Input::pressKey(13);
    advance(2500);
    EXPECT_EQ(book->currPage(), 1);
}

/// The reader on a 4:3 display.
class ReaderSquareTest : public ReaderTest {
public:
    ReaderSquareTest() : ReaderTest(1024, 768) {}
};

TEST_F(ReaderSquareTest, FitsAFourByThreeDisplay) {
    const auto reader = opened("huiguzhi");
    keep("reader-book-4x3");
    const Rect close = Util::findDisplayByName(reader->ui(), "close_btn_弹动")->getBounds(nullptr);
    EXPECT_LE(close.right(), 1024);
}

TEST(ReaderText, IndentsEveryLineThatIsNotBlank) {
    EXPECT_EQ(UIShowBook::indented("一\n\n  \n二"), "\u3000\u3000一\n\n  \n\u3000\u3000二");
}

/// The reader in the desktop window, whose shape is not that of the design, so that the layout rests at a
/// scale below 1.
class ReaderWindowTest : public ReaderTest {
public:
    ReaderWindowTest() : ReaderTest(1091, 639) {}

    /// The text area of a face, on the stage.
    static Rect textOn(const Ref<DisplayObject>& face) {
        const Rect area = areaRect(face.as<ZClip>()->getCurrAreaById(Value("文本")));
        const Point topLeft = face->localToGlobal({area.x, area.y});
        const Point bottomRight = face->localToGlobal({area.right(), area.bottom()});
        return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    }
};

TEST_F(ReaderWindowTest, AZoomShowsBothFacesWholeInTheMiddleAndGoesBackToWhereTheBookRested) {
    const auto reader = opened("huiguzhi");
    const auto layout = reader->ui();
    const double rest = layout->scaleX();
    ASSERT_LT(rest, 1);
    const auto faces = bookOf(reader)->getCurrPaperArr();
    ASSERT_EQ(faces.size(), 2u);
    const Rect before = textOn(faces[1]);
    const double restingMiddle = (textOn(faces[0]).left() + before.right()) / 2;
    const auto doubleTap = [&] {
        const Point page = faces[1]->getBounds(nullptr).center();
        Input::tap(page);
        advance(100);
        Input::tap(page);
        advance(1200);
    };

    doubleTap();
    ASSERT_TRUE(reader->isZoomed());
    const Rect left = textOn(faces[0]);
    const Rect right = textOn(faces[1]);
    EXPECT_GT(right.width, before.width * 1.2);
    EXPECT_GE(left.left(), 0);
    EXPECT_LE(right.right(), Util::stageW);
    EXPECT_GE(left.top(), 0);
    EXPECT_LE(right.bottom(), Util::stageH);
    // The book grows about the middle where it rested, give or take the pixel that its place is rounded to.
    EXPECT_NEAR((left.left() + right.right()) / 2, restingMiddle, 1);
    EXPECT_NEAR(restingMiddle, Util::stageW / 2, 1);

    doubleTap();
    EXPECT_FALSE(reader->isZoomed());
    EXPECT_DOUBLE_EQ(layout->scaleX(), rest);
    const Rect after = textOn(faces[1]);
    EXPECT_NEAR(after.x, before.x, 0.01);
    EXPECT_NEAR(after.width, before.width, 0.01);
}

}  // namespace
}  // namespace quorin::test
