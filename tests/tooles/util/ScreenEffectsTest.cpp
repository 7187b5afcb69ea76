/*
 * Steps time by hand to check teleport fades, which run one after another, and the fading of
 * displays as the UI type changes; the last case checks the calls forwarded to published hooks.
 * Opacity is sampled half way through a fade and after its end, so the waits passed to advance are
 * tied to the length of the effects.
 */
#include "tooles/util/ScreenEffects.h"

#include "game/actor/ZGameSprite.h"
#include "runtime/codec/Json.h"
#include "support/engine/EngineTest.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/State.h"
#include "tooles/util/UIType.h"

namespace quorin {
namespace {

class TeleportTest : public test::EngineTest {
protected:
    // No sound library is loaded.
    TeleportTest() { allowErrors("没有找到"); }
    Ref<ZGameSprite> addActor() { return root->addNew<ZGameSprite>(); }
};

TEST_F(TeleportTest, PlayOneAtATimeAndSkipActorsThatHaveGone) {
    const auto leaving = addActor();
    const auto gone = addActor();
    const auto arriving = addActor();
    Util::chuansong(leaving);
    Util::chuansong(gone);
    // The flag marks an arrival: the actor turns transparent at once and waits for its turn to
    // fade in, while the others fade out.
    Util::chuansong(arriving, true);
    // Removed while still queued, so its turn must take no time and must not dispose it.
    gone->removeFromParent();

    // Half the opacity after 250 ms means that a fade lasts 500 ms. At 750 ms the first is over,
    // the removed actor has been skipped, and the arrival is half way.
    advance(250);
    EXPECT_NEAR(leaving->alpha(), 0.5, 0.05);
    EXPECT_EQ(arriving->alpha(), 0);
    advance(500);
    EXPECT_TRUE(leaving->isDisposed());
    EXPECT_NEAR(arriving->alpha(), 0.5, 0.1);
    advance(500);
    EXPECT_EQ(arriving->alpha(), 1);
    EXPECT_FALSE(arriving->isDisposed());
    EXPECT_FALSE(gone->isDisposed());
}

TEST_F(TeleportTest, OneThatASceneChangeCutsShortHoldsUpNoLaterOne) {
    Util::chuansong(addActor());
    Util::chuansong(addActor());
    // The change comes during the first fade, with the second still waiting.
    advance(100);
    Util::turnStage();

    const auto hero = addActor();
    Util::chuansong(hero, true);
    // Enough for one fade of 500 ms, but only if nothing from the previous scene is still ahead in
    // the queue.
    advance(550);
    EXPECT_EQ(hero->alpha(), 1);
}

using UITypeTest = test::EngineTest;

TEST_F(UITypeTest, DisplaysFadeWithTheUiAndGetTheirTouchabilityBack) {
    const auto button = root->addNew<Sprite>();
    const auto label = root->addNew<Sprite>();
    // Untouchable before it is added, so showing the UI again must restore false here and true for
    // the button.
    label->setTouchable(false);
    Util::addUIDisplay(button);
    Util::addUIDisplay(label);
    int changes = 0;
    Util::addUITypeModifyListener([&] { ++changes; });

    // The empty type and no type count as one change between them, and leave the UI hidden.
    Util::setCurrUIType("");
    Util::setCurrUIType(std::nullopt);
    EXPECT_EQ(changes, 1);
    // Touch goes at once, while the opacity takes a second to fade: 500 ms gives 0.5.
    EXPECT_FALSE(button->touchable());
    advance(500);
    EXPECT_NEAR(button->alpha(), 0.5, 0.05);

    // Added while the UI is hidden, it is hidden straight away without a fade.
    const auto late = root->addNew<Sprite>();
    Util::addUIDisplay(late);
    EXPECT_FALSE(late->visible() || late->touchable() || late->alpha() > 0);

    Util::setCurrUIType("1");
    EXPECT_TRUE(button->touchable() && late->touchable() && late->visible());
    EXPECT_FALSE(label->touchable());
    // Long enough for a full fade, as the late display starts from 0 and the button from 0.5.
    advance(1100);
    EXPECT_EQ(button->alpha(), 1);
    EXPECT_EQ(late->alpha(), 1);
}

TEST_F(UITypeTest, ARemovedDisplayOrADisposedClipFadesNoFurther) {
    const auto panel = root->addNew<Sprite>();
    const auto clip = root->addNew<ZClip>();
    Util::addUIDisplay(panel);
    Util::addUIDisplay(clip);
    Util::setCurrUIType(std::nullopt);
    advance(500);

    // Taken out half way through the fade, the panel keeps the opacity it had, even when the UI
    // returns.
    Util::removeUIDisplay(panel);
    clip->dispose();
    Util::setCurrUIType("1");
    advance(1100);
    EXPECT_NEAR(panel->alpha(), 0.5, 0.05);
    EXPECT_FALSE(clip->visible());
}

using ForwardingTest = test::GameTest;

TEST_F(ForwardingTest, HooksAnswerTheirDefaultsUntilPublishedAndWhenTheyFail) {
    // Run twice, without hooks and with hooks that throw, since callers must get the same answers
    // in both cases.
    const auto expectDefaults = [] {
        Util::showTip("tip");
        Util::zalert("alert");
        Util::showLoadingLabel("label");
        EXPECT_TRUE(Util::addFightInfo("coin", 1).isNull());
        EXPECT_FALSE(Util::checkIsHold());
    };
    const auto publish = [](const Function& function) {
        for (const char* name : {"uiTip", "zalert", "showLoadingLabel", "addFightInfo", "checkIsHold"}) {
            Util::pluginObj.set(name, function);
        }
    };
    expectDefaults();

    publish([] { fail("broken"); });
    expectDefaults();
    // The error is reported under the name of the hook that raised it.
    EXPECT_TRUE(takeError("zalertErr:broken"));
    EXPECT_TRUE(takeError("addFightInfoErr:broken"));

    std::string calls;
    publish([&](Args arguments) {
        calls += json::stringify(std::vector(arguments.begin(), arguments.end()));
        return true;
    });
    Util::showTip("tip");
    Util::zalert("alert");
    EXPECT_TRUE(Util::addFightInfo("coin", 5));
    EXPECT_TRUE(Util::checkIsHold());
    // Shows what the helpers add to the caller's arguments: a tip gains 2000 and 0, an alert gains
    // 4 and four nulls. The other two pass on just what they were given.
    EXPECT_EQ(calls, R"(["tip",2000,0]["alert",4,null,null,null,null]["coin",5][])");
}

}  // namespace
}  // namespace quorin
