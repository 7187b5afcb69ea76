/*
 * Runs rich text through the field as a reader meets it: markup is set and painted, links are
 * tapped, and the outcome is read from pixels, child boxes and recorded calls. Link hooks and the
 * browser write into one shared list, which is emptied before each tap, so its content belongs to
 * the latest tap. Pictures are asked for by an event that the fixture answers with plain green
 * boxes.
 */
#include <gmock/gmock.h>

#include "game/text/TextHook.h"
#include "game/text/ZTextField.h"
#include "platform/display/Quad.h"
#include "platform/input/Input.h"
#include "platform/input/System.h"
#include "runtime/codec/Xml.h"
#include "support/Pixels.h"
#include "support/engine/Assets.h"
#include "support/engine/Clips.h"
#include "support/engine/EngineTest.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;

// Painted pixels carry their alpha in the top byte, so the opaque form is needed here, unlike in
// the markup's colours.
constexpr uint32_t kRed = 0xFFFF0000;

class RichTextTest : public EngineTest {
protected:
    RichTextTest() : EngineTest(420, 420) {
        scriptObj.set("open", Function([this](const std::string& page) { calls.push_back(page); }));
        // This hook takes the element before the argument written in the markup and puts its own
        // text into it.
        scriptObj.set("number",
                      Function([](Xml& element, const std::string& n) { element.setText("第" + n); }));
        // The comma records the address first and then gives true as the browser's answer.
        System::setBrowser([this](const std::string& address) { return calls.push_back(address), true; });
        root->addNew<Quad>(420, 420, 0xF0E0C0);
        field =
            root->addNew<ZTextField>("", 24, TextStyle{.color = 0x421A04, .w = 400, .scriptObj = scriptObj});
        field->addEventListener(ZTextField::EVENT_DISPLAY_IMG, [](const Event&, const Value& box) {
            // One script name fails on purpose, to show that the error is reported and the layout
            // still goes on.
            if (box["script"] == "broken") fail("no such picture");
            box["dc"].as<Sprite>()->addNew<Quad>(box["w"].toNumber(), box["h"].toNumber(), 0x30A050);
        });
    }

    // Only the field is painted, not the coloured sheet behind it, so the bounds of the picture's
    // content are those of the field's own ink.
    Ref<Picture> show(std::string_view markup) {
        field->setText(markup);
        return paint(field, 420, 420);
    }

    bool fires(Point at) {
        calls.clear();
        Input::tap(at);
        return !calls.empty();
    }

    // The field shares this record instead of a copy: functions set after the field was made are
    // still found by its markup.
    const Value scriptObj = Value::record();
    Ref<ZTextField> field;
    std::vector<std::string> calls;
};

TEST_F(RichTextTest, ALinkIsTappableOnEveryLineItWrapsOver) {
    // These are 49 characters of 24, with about 16 to a line of 400, so the link spills into a
    // fourth line.
    const std::string longText =
        "这是一条很长的链接它会折到第二行然后又折到第三行接着继续往下走直到第四行才终于停下来结束了这一段话";
    // The links start mid-line or at the line's start, hold a nested tag or breaks, or stand
    // centred beside a second link. That one names a hook the record does not have and has the
    // plain text colour, so tapping it must record nothing.
    const std::string links[] = {
        "前面的字<a color='#ff0000' onclick='open(3)'>" + longText + "</a>后面的字",
        "<a color='#ff0000' onclick='open(3)'>" + longText + "</a>",
        "前面的字<a color='#ff0000' onclick='open(3)'>首<b>" + longText + "</b></a>",
        "<a color='#ff0000' onclick='open(3)'>一行<br/>两行<br/></a>后面的字",
        "<div align='center'><a color='#ff0000' onclick='open(3)'>目录</a>和<a onclick='none'>别的</a></div>",
    };
    for (const std::string& markup : links) {
        SCOPED_TRACE(markup);
        const auto picture = show(markup);
        int linkPixels = 0;
        for (int y = 0; y < 200; y += 3) {
            for (int x = 0; x < 400; x += 3) {
                const uint32_t pixel = picture->pixel(x, y);
                // Only pixels of the pure link or text colour are tapped; blended edges and empty
                // ground belong to neither clearly.
                if (pixel != kRed && pixel != 0xFF421A04) continue;
                linkPixels += pixel == kRed;
                ASSERT_EQ(fires({x + 0.5, y + 0.5}), pixel == kRed) << x << ", " << y;
            }
        }
        // Without this count the loop would also pass on a picture that shows no link at all.
        EXPECT_GT(linkPixels, 5);
    }

    show("<a href='https://example.org/?a=1&amp;b=2' onclick='open(3)'>官网</a>");
    ASSERT_TRUE(fires({10, 10}));
    // When a link has both, the address wins and the hook is not called; the entity in it is
    // decoded.
    EXPECT_THAT(calls, ElementsAre("https://example.org/?a=1&b=2"));
}

TEST_F(RichTextTest, HooksTakeTheirArgumentsAsWrittenAndSurviveAChangeOfText) {
    // Empty arguments are dropped, and quotes come off only when they enclose the whole argument:
    // the blank before 'b' keeps both the blank and the quotes.
    EXPECT_THAT(TextHook::parse(" show (3,,'a', 'b')").argas, ElementsAre("3", "a", " 'b'"));
    EXPECT_EQ(TextHook::parse(" show (3)").name, "show");
    EXPECT_EQ(TextHook::parse("show").name, "show");

    const auto expected = show("<div>第7</div>");
    // The hook's attribute works in either spelling of its case, an unknown hook leaves its
    // element empty, and the content of next is not drawn.
    EXPECT_THAT(show("<div onInit='number(7)'/><div oninit='missing'/><next>略</next>"), looksLike(expected));

    show("<a onclick=\"open('邮件')\">打开</a>");
    field->setColor(0x0000FF);
    ASSERT_TRUE(fires({10, 10}));
    EXPECT_THAT(calls, ElementsAre("邮件"));
}

TEST_F(RichTextTest, AnInitHookTakesTheElementOnlyWhenItHasAPlaceForIt) {
    std::vector<std::string> heard;
    scriptObj.set("note", Function([&](const Value& first, const Value& second) {
                      heard.push_back(first.str() + second.str());
                  }));
    std::vector<Value> seen;
    scriptObj.set("see", Function([&](const Value& element, const Value& number) {
                      // Both values are recorded before the failure, so a second try with other
                      // arguments would make the list longer than two.
                      seen.push_back(element);
                      seen.push_back(number);
                      fail("broken");
                  }));
    // The first hook has two parameters and two written arguments, so no element is passed. The
    // second has one argument for two parameters, and the element fills the first.
    show("<div oninit='note(甲,乙)'>正文</div><div oninit='see(1)'/>");
    EXPECT_THAT(heard, ElementsAre("甲乙")) << "the text's own arguments alone";
    ASSERT_EQ(seen.size(), 2u) << "a hook that fails is not called again";
    EXPECT_TRUE(seen[0].isPresent());
    EXPECT_EQ(seen[1], "1");
}

TEST_F(RichTextTest, PicturesLieWhereTheirLinesPutThem) {
    show(
        "<div align='right' valign='bottom'><img script='a' name='tall' width='40' height='60'/>"
        "<img script='b' name='small' width='50%'/></div>"
        "<span width='100'/><img script='broken' name='after'/>"
        "<span align='center'><img script='c' name='middle' width='20'/></span>");
    EXPECT_TRUE(takeError("EVENT_DISPLAY_IMGErr:no such picture"));
    // A width of 50% counts here as the font size of 24, not as half the field. The line is 40 +
    // 24 = 64 wide, so right alignment starts it at 336, and the smaller picture sits on the
    // bottom at 60 - 24 = 36.
    EXPECT_EQ(field->getChildByName("tall")->bounds(), (Rect{336, 0, 40, 60}));
    EXPECT_EQ(field->getChildByName("small")->bounds(), (Rect{376, 36, 24, 24}));
    // The span's width pushes the picture to 100, and the second line starts 5 below the first
    // one's height of 60.
    EXPECT_EQ(field->getChildByName("after")->position(), (Point{100, 65}));
    EXPECT_EQ(field->getChildByName("middle")->x(), 190);

    // Holding a reference keeps the replaced picture alive long enough to ask whether it was
    // disposed of.
    const auto old = field->getChildByName("tall");
    show("<title>标题</title>");
    EXPECT_TRUE(old->isDisposed());
    EXPECT_EQ(field->width(), 400);
    show("<div>靠左</div>");
    EXPECT_LT(field->width(), 60);
}

TEST_F(RichTextTest, ALibraryPictureIsStretchedOrFittedToItsBox) {
    provideLibrary("maskloading", "ui", ClipLibrary("maskloading").clip("root", ClipRecord()));
    // The cloth is drawn off the clip's origin by -5, which must not shift the ink in its box.
    provideLibrary("图标", "ui",
                   ClipLibrary("图标")
                       .picture("cloth", 20, 10)
                       .clip("旗", ClipRecord().layer({keyframe("cloth", 1, {{"x", -5}, {"y", -5}})})));
    const auto inkOf = [&](std::string_view attributes) {
        return show(fmt::format("<span width='30'/><img src='ui/图标' width='80' height='100' {}/>",
                                attributes))
            ->contentBounds();
    };
    // Stretching is the default here: 20 by 10 grows by 4 across and by 10 down. With autoScale
    // both sides grow by 4, and the 40 of height is centred at (100 - 40) / 2 = 30.
    EXPECT_EQ(inkOf("mcName='旗'"), (Rect{30, 0, 80, 100}));
    EXPECT_EQ(inkOf("mcName='cloth' autoScale='true'"), (Rect{30, 30, 80, 40}));
}

TEST_F(RichTextTest, ColoursGlowsAndBrokenMarkup) {
    // Colours here may come without a hash, but the 0x form gives no red, although a page accepts
    // it.
    EXPECT_GT(countPixels(show("<div><font color='ff0000'>红</font></div>"), kRed), 10);
    EXPECT_EQ(countPixels(show("<div><font color='0xff0000'>红</font></div>"), kRed), 0);
    EXPECT_GT(countPixels(show("<div filter='color:#ffffff,border:4;'>光</div>"), 0xFFFFFFFF), 200);
    EXPECT_EQ(countPixels(show("<div filter='type:blur'>光</div>"), kRed), 0);

    const auto escaped = show("<div>&lt;div&gt;盐 &amp; 铁</div>");
    // An unclosed tag makes the whole markup appear as literal text, the same as its escaped form.
    EXPECT_THAT(show("<div>盐 & 铁"), looksLike(escaped));

    show(
        "<title>冒险者公会来信</title>　　感谢你清除了<font color='#c02020'>灰烬谷</font>的魔物，"
        "<b>粗体</b>、<i>斜体</i>与<u>下划线</u>，还有<font size='36'>大字</font>。详情见"
        "<a color='#2040e0' onclick='open(1)'>这条会折到下一行去的很长很长的链接</a>。"
        "<div valign='center'>奖励：<img script='gold' width='48' height='48'/>× 300</div>"
        "<div filter='color:#000000,border:3'><font color='#ffd040'>描边 Outlined text</font></div>"
        "<div>第一章<span align='right'>12</span></div>");
    savePng(screenshot(), "rich_text");
}

}  // namespace
}  // namespace quorin::test
