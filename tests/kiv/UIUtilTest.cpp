/*
 * Checks how UIUtil keeps the open screens, lets them go by stage type, and fades them out and in
 * around a story. The list uiCatch and the flag isHiddenAllUI are static, so they hold for screens
 * registered earlier and for those built later. A plain Quad gets the default treatment, while
 * OwnHiding answers for itself through two methods.
 */
#include "kiv/UIUtil.h"

#include "KivTest.h"
#include "kiv/UIRoleInfo.h"
#include "platform/display/Quad.h"
#include "runtime/ClassInfo.h"
#include "tooles/util/Lifecycle.h"

namespace quorin::test {
namespace {

/// A screen that hides itself and stays for fights, as the engine's fight HUD does.
class OwnHiding : public Quad {
public:
    void construct() { Quad::construct(10, 10); }
    // False means that the screen refuses to go when the type changes. A change of scene does not
    // ask.
    bool disposeUiType(const Value&) { return false; }
    void hidden() { ++hides; }
    int hides = 0;
};

// Registers the two methods under their names, so that they can be found on an object known only
// as a display object.
const auto kOwnHiding = defineClass<OwnHiding, Quad>("test.OwnHiding")
                            .method("disposeUiType", &OwnHiding::disposeUiType)
                            .method("hidden", &OwnHiding::hidden);

using UIUtilTest = KivTest;

TEST_F(UIUtilTest, KeepsEachScreenOnceAndLetsThemGoByType) {
    const auto plain = root->addNew<Quad>(10, 10);
    const auto fightHud = root->addNew<OwnHiding>();
    const auto heroPanel = UIRoleInfo::getInstance();
    UIUtil::showUICatch(plain);
    UIUtil::showUICatch(plain);
    UIUtil::showUICatch(fightHud);
    // Removing a screen that was never registered changes nothing. The three left are the Quad,
    // counted once despite two calls, the fight HUD, and the hero panel, which registered itself.
    UIUtil::removeUICatch(Value(make<Quad>(1, 1)));
    EXPECT_EQ(UIUtil::uiCatch.size(), 3);

    UIUtil::disposeUI("4");
    EXPECT_TRUE(plain->isDisposed());
    EXPECT_FALSE(fightHud->isDisposed());
    EXPECT_FALSE(heroPanel->isDisposed());
    EXPECT_EQ(UIUtil::uiCatch.size(), 2);

    // A scene change disposes of every screen still listed and uses up its own registration, hence
    // the 0 below.
    Util::turnStage();
    EXPECT_TRUE(fightHud->isDisposed());
    EXPECT_TRUE(heroPanel->isDisposed());
    EXPECT_THAT(UIUtil::uiCatch, IsEmpty());
    EXPECT_EQ(Util::turnStageObjLen(), 0);

    // The next registration joins the scene change again.
    UIUtil::showUICatch(root->addNew<Quad>(10, 10));
    EXPECT_EQ(Util::turnStageObjLen(), 1);
}

TEST_F(UIUtilTest, FadesScreensOutDuringAStoryAndBackWhenControlReturns) {
    const auto plain = root->addNew<Quad>(10, 10);
    const auto fightHud = root->addNew<OwnHiding>();
    UIUtil::showUICatch(plain);
    UIUtil::showUICatch(fightHud);
    EXPECT_FALSE(UIUtil::showUI(plain));

    UIUtil::hiddenAllUI();
    advance(200);
    const double halfWay = plain->alpha();
    EXPECT_GT(halfWay, 0);
    EXPECT_LT(halfWay, 1);
    // A second call in the middle of a fade must not start it over or bring the screen back. A
    // screen with its own hidden() is told again, so its count reaches 2.
    UIUtil::hiddenAllUI();
    advance(500);
    EXPECT_EQ(plain->alpha(), 0);
    EXPECT_FALSE(plain->touchable());
    EXPECT_EQ(fightHud->hides, 2);

    UIUtil::showAllUI();
    advance(500);
    EXPECT_EQ(plain->alpha(), 1);
    EXPECT_TRUE(plain->touchable());
    EXPECT_FALSE(UIUtil::isHiddenAllUI);
    // Only what the registry faded out comes back: the fight HUD shows itself.
    EXPECT_FALSE(UIUtil::showUI(fightHud));
}

TEST_F(UIUtilTest, OneScreenComesBackWhileTheOthersStayHidden) {
    const auto hud = root->addNew<Quad>(10, 10);
    const auto other = root->addNew<Quad>(10, 10);
    UIUtil::showUICatch(hud);
    UIUtil::showUICatch(other);
    UIUtil::hiddenAllUI();
    advance(500);

    // True says that the screen was hidden and is coming back. The flag stays set, because the
    // rest remain hidden.
    EXPECT_TRUE(UIUtil::showUI(hud));
    advance(500);
    EXPECT_EQ(hud->alpha(), 1);
    EXPECT_EQ(other->alpha(), 0);
    EXPECT_TRUE(UIUtil::isHiddenAllUI);
}

TEST_F(UIUtilTest, AHudBuiltDuringAStoryStartsHiddenAndComesBackWithTheRest) {
    // Nothing is registered yet, so only the flag can tell the later panel to start hidden. The
    // 1500 ms give its own show() time to raise the alpha if it were going to.
    UIUtil::hiddenAllUI();
    const auto heroPanel = UIRoleInfo::getInstance();
    heroPanel->show();
    advance(1500);
    EXPECT_EQ(heroPanel->alpha(), 0);
    UIUtil::showAllUI();
    advance(500);
    EXPECT_EQ(heroPanel->alpha(), 1);
}

}  // namespace
}  // namespace quorin::test
