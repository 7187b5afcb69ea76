/*
 * Checks the text field that draws a text block through the GPU, and the input built on it that
 * adds caret, selection, clipboard and composition. The field tests compare its picture with one
 * painted by the block itself and watch the texture memory. The input tests send taps, keys and
 * typed text through Input, as a player would, then read the text, the caret or single pixels.
 */
#include "platform/font/TextField.h"

#include "platform/display/NativeStage.h"
#include "platform/display/Sprite.h"
#include "platform/font/TextInput.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/RootTexture.h"
#include "platform/input/Clipboard.h"
#include "platform/input/Input.h"
#include "support/GameTest.h"
#include "support/Pixels.h"

namespace quorin::test {
namespace {

constexpr uint32_t kPaper = 0xFFF4EAD5;
constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kShift{.shift = true};

using TextFieldTest = GameTest;

TEST_F(TextFieldTest, ShowsChineseTextAlsoAfterTheContextIsLost) {
    const auto field =
        make<TextField>("", TextFormat{.font = "微软雅黑", .size = 24, .color = 0x302010, .leading = 6});
    field->setWordWrap(true);
    field->setWidth(420);
    field->setHtmlText(
        "<p align='center'><font size='34'><b>灰谷传说</b></font></p>"
        "山风吹过「灰谷」，带来了<font color='#C02020'>火龙</font>苏醒的消息。The old smith whispers: "
        "<i>“快走吧，孩子！”</i> <u>接受任务</u> → 获得 1,250 金币<br><font size='13'>小字也要清楚 Small "
        "print 0123456789</font>");
    field->setFilters({make<RasterGlow>(0xFFFFFF, 1, 4, 4, 4)});
    field->setPosition(10.4, 9.7);

    const auto expected = make<Picture>(440, 210, kPaper);
    // The field stands at (10.4, 9.7) but is expected on whole pixels, at (10, 10), so that the
    // text stays sharp.
    field->block().paint(*expected, {10, 10});
    const auto picture = paint(field, 440, 210, kPaper);
    savePng(picture, "chinese-text");
    EXPECT_GT(countPixels(picture, 0xFFC02020, 30), 100);
    EXPECT_THAT(picture, looksLike(expected, 2));

    // The texture is gone with the context and has to be made again from the text.
    GpuContext::loseAndRestore();
    EXPECT_THAT(paint(field, 440, 210, kPaper), looksLike(picture));
}

TEST_F(TextFieldTest, RasterisesOnlyWhenDrawnAndSharplyAtAnyScale) {
    const size_t memory = RootTexture::totalMemory();
    const auto field = make<TextField>("灰", TextFormat{.size = 12});
    field->setText("灰谷");
    // Neither making the field nor changing its text takes texture memory; only drawing does.
    EXPECT_EQ(RootTexture::totalMemory(), memory);
    paint(field, 8, 8);

    field->setScale(4);
    // Two characters of 12 and the gutters make 24 + 4 = 28 before scaling.
    EXPECT_DOUBLE_EQ(field->width(), 4 * 28);
    const auto sharp = field->block().rasterize(4);
    paint(field, 8, 8);
    EXPECT_THAT(paint(field, sharp->width(), sharp->height()), looksLike(sharp, 2));

    // An empty text must also clear away the picture of the old one.
    field->setMember("text", "");
    EXPECT_TRUE(paint(field, 64, 64)->contentBounds().isEmpty());
    field->setMember("text", "谷");
    EXPECT_FALSE(paint(field, 64, 64)->contentBounds().isEmpty());
    field->dispose();
    settle();
    EXPECT_EQ(RootTexture::totalMemory(), memory);
}

TEST_F(TextFieldTest, TheWheelScrollsALongText) {
    const auto log = make<TextField>();
    log->setText(std::string(50, '\n'));
    NativeStage::instance()->addChild(log);
    // The wheel goes to what lies under the pointer, so the pointer is placed first.
    Input::hover({10, 10});
    Input::wheel(-2);
    // Each step of the wheel scrolls three lines.
    EXPECT_EQ(log->block().scrollLine(), 6);
}

class TextInputTest : public GameTest {
protected:
    // Gives every test an input that already has the focus. Its width of 124 leaves 120 between
    // the gutters, room for six Chinese characters, and the second that passes at the end keeps
    // this tap apart from the touches of the tests.
    TextInputTest() {
        input->setDefaultTextFormat({.size = 20});
        input->setWidth(124);
        input->setHeight(30);
        input->background = input->border = true;
        input->addEventListener(Event::CHANGE, [this] { ++changes; });
        NativeStage::instance()->addChild(input);
        Input::tap({120, 15});
        advance(1000);
    }

    // Painted at the input's own size, so that pixel positions are positions inside it.
    Ref<Picture> look() const { return paint(input, 124, 30); }

    const Ref<TextInput> input = make<TextInput>();
    int changes = 0;
};

TEST_F(TextInputTest, EditsWithKeysAndTheClipboard) {
    Input::typeText("灰谷ash");
    Input::pressKey(KeyCode::BACKSPACE);
    Input::pressKey(KeyCode::HOME);
    Input::pressKey(KeyCode::RIGHT, kShift);
    Input::pressKey('X', kCtrl);
    Input::pressKey(KeyCode::END);
    Input::pressKey('V', kCtrl);
    Input::pressKey(KeyCode::DELETE);
    EXPECT_EQ(input->text(), "谷as灰");
    // Typing, the backspace, the cut and the paste count once each. Delete at the end of the text
    // changes nothing and raises no event.
    EXPECT_EQ(changes, 4);

    input->setMember("maxChars", 3);
    input->setMember("restrict", "0-9");
    Clipboard::setText("第12\n345页");
    Input::pressKey('A', kCtrl);
    Input::pressKey('V', kCtrl);
    // The break and the Chinese characters are filtered out and the digits end at the limit. All
    // four old characters are selected, so their room is free.
    EXPECT_EQ(input->text(), "123");
}

TEST_F(TextInputTest, TouchesPlaceTheCaretAndSelect) {
    input->setText("一二 ab cd");
    Input::touchBegin({20, 15});
    // The first character spans 2 to 22, and 20 is past its middle, so the caret goes behind it.
    EXPECT_EQ(input->caretIndex(), 1);
    // The drag leaves the input to the left and below; the caret follows to 0 and selects one
    // character.
    Input::touchMove({-30, 90});
    Input::touchEnd({-30, 90});
    EXPECT_EQ(input->selectionEnd() - input->selectionBegin(), 1);
    EXPECT_THAT(look(), hasPixel(12, 5, 0xFFA7CBFF));

    const Point inWord = input->block().charBounds(4).topLeft();
    Input::tap(inWord);
    // The second tap in the same place selects the word "ab", which the typed sign then replaces.
    Input::tap(inWord);
    Input::typeText("!");
    EXPECT_EQ(input->text(), "一二 ! cd");
}

TEST_F(TextInputTest, ACompositionShowsButCountsOnlyOnceChosen) {
    int enters = 0;
    input->addEventListener(KeyEvent::KEY_DOWN,
                            [&](const KeyEvent& e) { enters += e.keyCode == KeyCode::ENTER; });
    input->setRestrict("一-龥");
    Input::typeText("灰");
    // The pattern refuses Latin letters, yet a composition shows them, because only the chosen
    // text is checked. While it lasts, backspace and enter belong to it: the text stays and
    // listeners hear no key.
    Input::compose("gu", 2);
    Input::pressKey(KeyCode::BACKSPACE);
    Input::pressKey(KeyCode::ENTER);
    EXPECT_EQ(input->text(), "灰");
    EXPECT_EQ(input->block().text(), "灰gu");
    EXPECT_EQ(enters, 0);
    EXPECT_THAT(look(), hasPixel(30, 24, 0xFF000000));
    savePng(look(), "composition");

    Input::typeText("谷");
    Input::pressKey(KeyCode::ENTER);
    EXPECT_EQ(enters, 1);
    Input::compose("ren", 1);
    // A tap elsewhere drops the unfinished composition and keeps what was chosen before.
    Input::tap({300, 300});
    EXPECT_EQ(input->block().text(), "灰谷");
}

TEST_F(TextInputTest, APasswordIsNeitherShownNorCopied) {
    input->setDisplayAsPassword(true);
    Clipboard::setText("before");
    Input::typeText("密码 1");
    Input::pressKey('A', kCtrl);
    Input::pressKey('C', kCtrl);
    // Cutting is refused as a whole: neither the clipboard nor the text changes.
    Input::pressKey('X', kCtrl);
    EXPECT_EQ(input->block().text(), "****");
    EXPECT_EQ(input->text(), "密码 1");
    EXPECT_EQ(Clipboard::text(), "before");
}

TEST_F(TextInputTest, TheCaretBlinksAndStaysInView) {
    Input::typeText("一二三四五六七八九十");
    // Ten characters need 200 where 120 fit, so the text scrolls until the caret stands at the
    // right edge, 124 - 2 = 122.
    EXPECT_THAT(look(), hasPixel(122, 3, 0xFF000000));
    advance(600);
    EXPECT_THAT(look(), hasPixel(122, 3, 0xFFFFFFFF));
    Input::pressKey(KeyCode::HOME);
    // A key press shows the caret at once, although it was in the dark half of its blinking, and
    // the text scrolls back to the left gutter.
    EXPECT_THAT(look(), hasPixel(2, 3, 0xFF000000));
}

TEST_F(TextInputTest, TypingStaysInTheFieldUntilItGivesUpTheFocus) {
    std::vector<int> heard;
    NativeStage::instance()->addEventListener(KeyEvent::KEY_DOWN,
                                              [&](const KeyEvent& e) { heard.push_back(e.keyCode); });
    Input::pressKey('A');
    Input::pressKey(KeyCode::BACK);

    input->setEditable(false);
    Input::tap({10, 10});
    Input::typeText("x");
    Input::pressKey('D');
    // The 'A' went to the field alone, while BACK passes on to the stage. Once the input cannot be
    // edited, a tap no longer makes it take keys, so 'D' is heard too.
    EXPECT_THAT(heard, testing::ElementsAre(KeyCode::BACK, 'D'));
    EXPECT_EQ(input->text(), "");

    // Nothing but the stage and this test holds it: its own listeners form no cycle.
    input->removeFromParent();
    settle();
    EXPECT_EQ(input->refCount(), 1);
}

}  // namespace
}  // namespace quorin::test
