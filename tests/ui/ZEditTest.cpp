/*
 * Checks the text edits, whose fields live on the native stage above the scene, for position,
 * focus, text limits and cleanup. The fixture shifts the viewport down by 40, so scene and native
 * coordinates differ and a missed conversion shows. The tests reach the native fields through
 * `input` or through overlay(), which counts the native stage's children and so relies on no
 * others being there.
 */
#include "ui/edit/ZEdit.h"

#include "UITest.h"
#include "platform/display/NativeStage.h"
#include "platform/storage/Settings.h"
#include "tooles/util/Lifecycle.h"
#include "ui/edit/ZStageEdit.h"

namespace quorin::test {
namespace {

class ZEditTest : public UITest {
public:
    /// Letterboxed, 40 from the top.
    ZEditTest() { screen->setViewport({0, 40, 1024, 768}); }

    static Ref<TextField> overlay(int index) {
        return NativeStage::instance()->getChildAt(index).as<TextField>();
    }
};

TEST_F(ZEditTest, FollowsItsBoxAndTakesComposedText) {
    const auto holder = root->addNew<Sprite>();
    const auto edit = holder->addNew<ZEdit>();
    edit->setBox({100, 200, 300, 60});
    edit->setTip("名字");
    edit->setRestrict("一-龥 A-Z");
    edit->setMaxChars(3);
    advance(20);
    // The box's y of 200 becomes 240 on the native stage through the viewport's offset of 40.
    EXPECT_THAT(edit->input->bounds(), isNear(Rect{100, 240, 300, 60}));
    EXPECT_EQ(edit->defaultTextFormat().size, 45);

    Input::tap({150, 260});
    EXPECT_FALSE(overlay(1)->visible());
    NativeStage::instance()->setFocus(nullptr);
    EXPECT_TRUE(overlay(1)->visible());

    Input::tap({150, 260});
    Input::compose("hui", 3);
    holder->setX(50);
    advance(20);
    // Text still being composed is shown although the restriction has no small letters; the limits
    // are applied to what is typed.
    EXPECT_EQ(edit->input->block().text(), "hui");
    Input::typeText("灰a烬AB");
    // The small a is refused, 灰, 烬 and A fill the three places, and B is one too many.
    EXPECT_EQ(edit->text(), "灰烬A");
    EXPECT_EQ(overlay(1)->x(), 150);

    holder->dispose();
    EXPECT_EQ(NativeStage::instance()->numChildren(), 0);
}

TEST_F(ZEditTest, OnAPhoneTheViewRisesAndComesBackEvenAcrossASceneChange) {
    Settings::current().device = DeviceProfile::Android;
    const auto edit = root->addNew<ZEdit>();
    edit->setBox({100, 600, 300, 60});
    NativeStage::instance()->setFocus(edit->input);
    Input::openSoftKeyboard();
    advance(600);
    // Without the keyboard the field would stand at 40 + 600 = 640.
    EXPECT_NEAR(edit->input->y(), 75, kRounding);

    edit->dispose();
    Util::turnStage();
    advance(600);
    EXPECT_EQ(screen->viewport().y, 40);
}

TEST_F(ZEditTest, ABareEditKeepsItsTextAndLimitsOffTheStage) {
    const auto edit = make<ZStageEdit>();
    edit->setMaxChars(3);
    for (int stay = 0; stay < 2; ++stay) {
        root->addChild(edit);
        EXPECT_EQ(overlay(0)->defaultTextFormat().size, 35);
        Input::tap({95, 60});
        Input::typeText("ab");
        edit->removeFromParent();
        EXPECT_EQ(NativeStage::instance()->numChildren(), 0);
    }
    // The second stay appends to the kept "ab", and the limit set before the first stay cuts
    // "abab" to three characters.
    EXPECT_EQ(edit->text(), "aba");
}

}  // namespace
}  // namespace quorin::test
