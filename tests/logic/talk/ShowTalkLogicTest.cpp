/*
 * Plays talks through ShowTalkLogic and checks which entries are chosen, how jumps and stories end
 * a talk, and what rewards do. Each line built by line() calls the shared function "听" with its
 * own name, so `heard` is the order of the lines played, while `tips` collects the announcements.
 * A test usually puts entries in place with giveTalks(), starts a talk at `npc` and taps until
 * isTalking is false. Others hand lines straight to showTalkArr(), or ask StartShowTalkLogic where
 * a jump leads.
 */
#include <gmock/gmock.h>

#include "game/role/RoleInfo.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/story/StoryLogic.h"
#include "logic/talk/ShowTalkLogic.h"
#include "logic/talk/StartShowTalkLogic.h"
#include "platform/display/Sprite.h"
#include "platform/input/Input.h"
#include "platform/storage/File.h"
#include "runtime/Random.h"
#include "runtime/codec/Json.h"
#include "support/engine/EngineTest.h"
#include "support/engine/FakeServer.h"
#include "support/engine/SampleContent.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

/// An NPC without a world, as in a house: its talks play as narration tips, and each line reports itself
/// through the shared function "听".
class ShowTalkLogicTest : public EngineTest {
public:
    ShowTalkLogicTest() : EngineTest(1280, 720) {
        useSampleContent();
        allowErrors("没有找到Sound");
        allowErrors("声音没有找到");
        Util::httpConnect = server;
        const auto role = RoleInfo::getInstance();
        role->receUserLevelInfo(json::parse(R"({"1": [{"exp": 100}], "2": [{"exp": 400}]})"));
        role->setValue(json::parse(R"({"roleId": 7, "job": 1, "roleName": "阿灰", "gold": 1000})"));
        Util::pluginObj.set("听", Function([this](const std::string& what) { heard.push_back(what); }));
        Util::pluginObj.set("uiTip", Function([this](const std::string& text) { tips.push_back(text); }));
        npc = root->addNew<Sprite>();
        npc->name = "甲";
        // The sprite passed to startTalk() is also the "d" of this record, which ties it to the id
        // 甲. The record has to be in place before initLoad(), which is given the same one.
        ShowStageLogic::getInstance()->initShowNPC =
            Value::record({{"甲", Value::record({{"id", "甲"}, {"name", "甲"}, {"d", npc}})}});
        ShowTalkLogic::getInstance()->initLoad({}, ShowStageLogic::instance->initShowNPC);
    }

    /// A narration line that reports `what` when it plays.
    static Value line(std::string_view what, std::string_view params = {}) {
        // Parameters are joined by semicolons with the report first: line("赏", "经验:30;钱:25") gives
        // "插件:听 赏;经验:30;钱:25".
        std::string all = fmt::format("插件:听 {}", what);
        if (!params.empty()) all += ";" + std::string(params);
        return Value::record({{"cont", what}, {"isKeep", 1}, {"params", all}});
    }
    // Writes into the record it is given. The default argument makes a new record for every call,
    // but a caller that uses one record for several entries must pass copies, or they would all
    // end up with the last id.
    static Value entry(std::string_view id, Value fields = Value::record()) {
        fields.set("dId", id);
        fields.set("arr", Value::list({line(id)}));
        return fields;
    }
    /// The lines that every job hears from 甲.
    static void giveTalks(const Value& entries) {
        // Filling the JSON cache under the path of the talk file makes these entries the ones the
        // talk finds there.
        ZAssetManager::getInstance()->readJsonCatch.set("res/demovmserver/talk/0_talk_jia.jobj", entries);
    }
    /// Taps through the dialogue box until the talk is over.
    static void tapThrough() {
        // The limit of 30 taps turns a talk that never ends into a failed expectation instead of
        // an endless loop.
        for (int taps = 0; taps < 30 && ShowTalkLogic::instance->isTalking; ++taps) {
            advance(300);
            Input::tap({640, 360});
        }
        advance(300);
        EXPECT_FALSE(ShowTalkLogic::instance->isTalking);
    }
    /// Talks once, to the end.
    void talk() {
        ShowTalkLogic::getInstance()->startTalk(npc);
        tapThrough();
    }

    const Ref<FakeServer> server = make<FakeServer>();
    Ref<Sprite> npc;
    std::vector<std::string> heard;
    std::vector<std::string> tips;
};

TEST_F(ShowTalkLogicTest, EntriesTakeTurnsWithTheHighestOrderFirstAndWithNewlyUnlockedOnesAhead) {
    // The condition "调试模式" is not met here, since it depends on Util::isShowStats, so "锁" must
    // stay out of both rounds.
    giveTalks(Value::list({entry("A"), entry("B"), entry("C"), entry("先", Value::record({{"order", 5}})),
                           entry("锁", Value::record({{"con", "调试模式"}}))}));
    for (int i = 0; i < 8; ++i) talk();
    ASSERT_EQ(heard.size(), 8U);
    // "先" opens each round of four, and each round plays every other entry once.
    EXPECT_EQ(heard[0], "先");
    EXPECT_EQ(heard[4], "先");
    // The rounds fill places 0 to 3 and 4 to 7 with "先" at the head of each, so the other three
    // start at 1 and 5. They are sorted because their order within a round is not fixed.
    for (const int round : {1, 5}) {
        std::vector<std::string> rest(heard.begin() + round, heard.begin() + round + 3);
        std::ranges::sort(rest);
        EXPECT_THAT(rest, ElementsAre("A", "B", "C"));
    }
    EXPECT_THAT(heard, ::testing::Not(::testing::Contains("锁")));
}

TEST_F(ShowTalkLogicTest, GatedEntriesPlayInFileOrderAndOneJustUnlockedComesNext) {
    const Value always = Value::record({{"con", "召唤兽存在"}});
    // entry() writes the id and the lines into the record, so A and B each need a copy of
    // `always`.
    giveTalks(Value::list({entry("A", always.shallowCopy()), entry("B", always.shallowCopy()),
                           entry("C", Value::record({{"con", "调试模式"}}))}));
    talk();
    // Meets the condition of C between the first talk and the second. C then comes ahead of B,
    // whose turn it was, and the order goes on with B and back to A.
    Util::isShowStats = true;
    talk();
    talk();
    talk();
    EXPECT_THAT(heard, ElementsAre("A", "C", "B", "A"));
}

TEST_F(ShowTalkLogicTest, AJumpReachesAnEntryThatNoApproachChoosesButNeverARandomOne) {
    // The condition "0" is never met, so an approach finds just "日常", and the other two can be
    // reached by a jump at most.
    giveTalks(Value::list({entry("日常"), entry("暗号", Value::record({{"con", "0"}})),
                           entry("随机", Value::record({{"rand", "1"}, {"con", "0"}}))}));
    talk();
    talk();
    EXPECT_THAT(heard, ElementsAre("日常", "日常"));

    const auto talks = ShowTalkLogic::getInstance();
    talks->startTalk(npc);
    // Startalk has already played the line of "日常" when the jump comes, which is why it is heard a
    // third time before "暗号".
    talks->gotoTalkID("暗号");
    tapThrough();
    EXPECT_THAT(heard, ElementsAre("日常", "日常", "日常", "暗号"));

    int ends = 0;
    // Added after the earlier talks are over, so `ends` counts the end of this one alone.
    talks->addEventListener(ShowTalkLogic::EVENT_TALK_END, [&] { ++ends; });
    talks->startTalk(npc);
    talks->gotoTalkID("随机");
    EXPECT_FALSE(talks->isTalking);
    EXPECT_EQ(ends, 1);
}

TEST_F(ShowTalkLogicTest, AStoryRefusedAsAlreadyPlayedEndsTheTalkAndDropsItsFinish) {
    const auto talks = ShowTalkLogic::getInstance();
    int finishes = 0;
    const Function finish([&] { ++finishes; });
    // A story without a file ends at once, and is counted as played in this visit.
    talks->gotoStoryID("没有的剧情", finish);
    EXPECT_EQ(finishes, 1);

    // Puts a talk in progress, so that the refused story has one to end.
    talks->showTalkArr(Value::list({line("等")}));
    ASSERT_TRUE(talks->isTalking);
    talks->gotoStoryID("没有的剧情", finish);
    EXPECT_FALSE(talks->isTalking);
    EXPECT_EQ(finishes, 1);
    // Leaves time for a finish that was merely put off; it must not come later either.
    advance(5000);
    EXPECT_EQ(finishes, 1);
}

TEST_F(ShowTalkLogicTest, ATalkIdOfASharedGroupIsPlayedByTheFirstOfItsNpcsThatIsPlaced) {
    File(AssetNames::fullPath("res/demovmserver/talk/talkIDToNpc.jobj", false, true))
        .write(R"({"同乡": "乙|甲"})", File::Survives::Kill);
    // A shared group is a record with its NPCs in "idArr" and its entries in "arr", not a plain
    // list. 乙 is named first but has no record on the stage, so the talk falls to 甲.
    giveTalks(Value::record({{"idArr", Value::list({"乙", "甲"})}, {"arr", Value::list({entry("同乡")})}}));
    const auto talks = ShowTalkLogic::getInstance();
    talks->gotoTalkID("同乡");
    tapThrough();
    EXPECT_THAT(heard, ElementsAre("同乡"));
}

TEST_F(ShowTalkLogicTest, GoldIsAnnouncedOnlyWhenPaidAndExperienceWithNoOneToFlyFromIsGrantedAtOnce) {
    const auto role = RoleInfo::getInstance();
    const int gold = role->gold();
    const double exp = role->getTotalExp();
    const auto talks = ShowTalkLogic::getInstance();
    // The first line takes 100 more than the player has: with 1000 gold it asks for 1100. Nothing
    // is deducted and no tip appears, so the balance ends at 1025 through the second line alone.
    talks->showTalkArr(
        Value::list({line("罚", fmt::format("钱:{}", -(gold + 100))), line("赏", "经验:30;钱:25")}));
    EXPECT_TRUE(advanceUntil([&] { return !talks->isTalking; }));
    EXPECT_EQ(role->gold(), gold + 25);
    EXPECT_EQ(role->getTotalExp(), exp + 30);
    // The order is part of the check: gold is announced before experience, although the line names
    // experience first.
    EXPECT_THAT(tips, ElementsAre("<font color='#ffffff'>钱:</font><font color='#f0d687'>+25</font>",
                                  "<font color='#ffffff'>经验:</font><font color='#0fff03'>+30</font>"));
}

TEST_F(ShowTalkLogicTest, AFeatureThatOutlivesItsTalkNoLongerCallsBackIntoIt) {
    const auto feature = make<EventDispatcher>();
    // The function returns a dispatcher, and the talk listens for its "close" before it goes on to
    // the next line.
    Util::pluginObj.set("修理", Function([feature] { return feature; }));
    const auto talks = ShowTalkLogic::getInstance();
    const Value repair = Value::record({{"cont", "修"}, {"isKeep", 1}, {"params", "插件:修理"}});
    talks->showTalkArr(Value::list({repair, line("后")}));
    ASSERT_TRUE(feature->hasEventListener("close"));

    // Turning the stage must take the listener off. Otherwise the "close" sent below would play
    // "后" in a talk that is already over.
    ShowCurrScriptLogic::getInstance()->dispatchEventWith(ShowCurrScriptLogic::EVENT_TURN_STAGE);
    EXPECT_FALSE(feature->hasEventListener("close"));
    feature->dispatchEventWith("close");
    advance(5000);
    EXPECT_THAT(heard, ::testing::IsEmpty());
}

TEST_F(ShowTalkLogicTest, JumpTargetsPickAnAlternativeAndHandBackWhatOpensAnOptionList) {
    int goneOn = 0;
    const Function next([&] { ++goneOn; });
    // Without a target the continuation is called at once and nothing is returned. A target that
    // opens a list comes back as its two parts around the colon, and the continuation is left to
    // the caller, so `goneOn` stays at 1 to the end.
    EXPECT_TRUE(StartShowTalkLogic::checkGotoID({}, next).isAbsent());
    EXPECT_EQ(goneOn, 1);
    const Value parts = StartShowTalkLogic::checkGotoID("选项:吃饭", next);
    ASSERT_TRUE(parts.isList());
    EXPECT_EQ(parts[0].str(), "选项");
    EXPECT_EQ(parts[1].str(), "吃饭");
    // Any other word before the colon asks for a list too.
    EXPECT_EQ(StartShowTalkLogic::checkGotoID("菜单:a,b", next)[1].str(), "a,b");

    std::map<std::string, int> picked;
    // One alternative is drawn at random per call. An even draw gives about 100 of each in 200,
    // with a spread of about 7, so the bound of 60 practically never fails by chance.
    for (int i = 0; i < 200; ++i) ++picked[StartShowTalkLogic::checkGotoID("选项:一|选项:二", next)[1].str()];
    EXPECT_GT(picked["一"], 60);
    EXPECT_GT(picked["二"], 60);
    EXPECT_EQ(goneOn, 1);
}

}  // namespace
}  // namespace quorin::test
