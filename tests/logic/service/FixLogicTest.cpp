#include <gmock/gmock.h>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "logic/service/FixLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/talk/ShowTalkLogic.h"
#include "logic/talk/TalkSelectLogic.h"
#include "platform/input/Input.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/SampleContent.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// The smith of the sample game before a hero whose armour broke three times in this stage.
class FixLogicTest : public ActorTest {
public:
    FixLogicTest() {
        useSampleContent();
        allowErrors("没有找到Sound");
        allowErrors("声音没有找到");
        hero = addActor(ActorClip::standard(), 300);
        smith = addActor(ActorClip::standard(), 500);
        const auto role = RoleInfo::getInstance();
        role->setValue(json::parse(R"({"roleId": 7, "job": 1, "roleName": "阿灰", "gold": 30})"));
        role->setUser(hero);
        hero->setBatiNum(40);
        hero->setBatiDisableNum(3);
        hero->batiNum = 1;
        ShowTalkLogic::getInstance()->currTalkObj = Value::record({{"d", smith}});
        ShowCurrScriptLogic::getInstance()->currGameStageInfo =
            Value::record({{"fightObj", Value::record({{"batiDisableNum", 3}})}});
    }

    /// Starts the service with a talk listening for "close".
    void start() {
        const auto service = FixLogic::getInstance()->start().as<FixLogic>();
        ASSERT_TRUE(service);
        service->addEventListener(Util::EVENT_CLOSE, Function([this] { ++closes; }));
    }
    static void tapAnywhere() {
        advance(600);
        Input::tap({640, 360});
        advance(100);
    }
    /// Taps the option row that shows `name`.
    void choose(std::string_view name) {
        ASSERT_TRUE(advanceUntil([] { return TalkSelectLogic::isShow(); }));
        advance(1000);
        const auto field = findText(root, name);
        ASSERT_TRUE(field) << name;
        Input::tap(field->getBounds(nullptr).center());
        advance(1200);
    }
    static Ref<DisplayObject> findText(const Ref<DisplayObject>& d, std::string_view text) {
        if (const auto field = d.as<ZTextField>(); field && field->text() == text) return d;
        const auto sprite = d.as<Sprite>();
        if (!sprite) return nullptr;
        for (const auto& child : sprite->children()) {
            if (const auto found = findText(child, text)) return found;
        }
        return nullptr;
    }
    static int brokenInRecord() {
        return ShowCurrScriptLogic::instance->getFightObj("batiDisableNum").intOr(-1);
    }

    Ref<ZGameSprite> hero;
    Ref<ZGameSprite> smith;
    int closes = 0;
};

TEST_F(FixLogicTest, PayingForThreeBreaksEmptiesThePurseAndRefillsTheArmourAfterThreeLights) {
    start();
    EXPECT_EQ(FixLogic::instance->money, 30);
    EXPECT_THAT(FixLogic::instance->talkStr, ::testing::HasSubstr("<font color='#ff0000'>30</font>"));
    tapAnywhere();
    choose("修理");
    EXPECT_EQ(RoleInfo::getInstance()->gold(), 0);
    ASSERT_TRUE(advanceUntil([] { return FixLogic::instance->showNum == 3; }, 10000));
    ASSERT_TRUE(advanceUntil([] { return brokenInRecord() == 0; }, 10000));
    EXPECT_EQ(hero->batiDisableNum(), 0);
    EXPECT_EQ(hero->batiNum, hero->batiCeiling());
    EXPECT_EQ(closes, 0);
    tapAnywhere();
    EXPECT_EQ(closes, 1);
}

TEST_F(FixLogicTest, DecliningOrTooLittleGoldChangesNothingAndEachTalkHearsCloseOnce) {
    start();
    tapAnywhere();
    choose("算了");
    EXPECT_EQ(closes, 1);

    // A second talk with the same smith: the first one's listener has been dropped.
    RoleInfo::getInstance()->modifyGold(-1, false);
    start();
    tapAnywhere();
    choose("修理");
    EXPECT_EQ(closes, 1) << "the refusal waits for a tap";
    tapAnywhere();
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(RoleInfo::getInstance()->gold(), 29);
    EXPECT_EQ(brokenInRecord(), 3);
    EXPECT_EQ(hero->batiDisableNum(), 3);
}

TEST_F(FixLogicTest, NothingBrokenIsNotOffered) {
    ShowCurrScriptLogic::instance->setFightObj("batiDisableNum", 0);
    start();
    EXPECT_EQ(FixLogic::instance->money, 0);
    tapAnywhere();
    EXPECT_FALSE(TalkSelectLogic::isShow());
    EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace quorin::test
