/*
 * Runs stories through `StoryLogic`, the host that reaches the plugin by way of the shared
 * function table `Util::pluginObj`. Stories come either as files found by id or as row arrays
 * given to `init` and `start`. Callbacks collect in `heard`, rows that ran are counted from the
 * debug log, and `finEvents` counts the host's end-state events. Other tests turn to the plugin's
 * own parts: its icon, its stored marks and the list of models to load ahead.
 */
#include <gmock/gmock.h>

#include "game/plugin/story/GamePluginStory.h"
#include "game/plugin/story/ZGamePlugin.h"
#include "game/plugin/story/manager/StoryManager.h"
#include "game/role/RoleInfo.h"
#include "game/talk/Skip.h"
#include "logic/story/StoryLogic.h"
#include "platform/display/Image.h"
#include "platform/storage/File.h"
#include "platform/storage/Folders.h"
#include "platform/time/Clock.h"
#include "runtime/codec/Json.h"
#include "support/engine/Assets.h"
#include "support/engine/EngineTest.h"
#include "support/runner/Folders.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

/// The story plugin loaded into the shared function table, with the host that reaches it through there.
class StoryPluginTest : public EngineTest {
public:
    StoryPluginTest() {
        Util::isStoryDebug = true;
        installFileHooks();
        plugin->init({}, Util::pluginObj);
        host->addEventListener(StoryLogic::EVENT_FIN_STATE_MODIFY, [this] { ++finEvents; });
    }

    /// A story file of the hero's job, or of a content variant's folder.
    static void storyFile(std::string_view id, std::string_view rows, std::string_view folder = "1") {
        // The file name is the id in pinyin: 序章 in folder `1` becomes `juqing/1/jq_xuzhang.jobj`.
        writeCacheFile(Util::tablePath(fmt::format("juqing/{}/jq_{}.jobj", folder, PinYinUtil::toPinyin(id))),
                       rows);
    }
    // Each call of the returned function adds the name to `heard`, which thus shows the order,
    // repeats and callbacks that never came.
    Function counter(std::string name) {
        return [this, name] { heard.push_back(name); };
    }
    // The closing quote is part of the pattern, so a count of `job` leaves out rows noted `job
    // only`. The count needs the debug flag that the constructor sets.
    static int runs(std::string_view note) { return logged(fmt::format(R"("note":"{}")", note)); }

    const Ref<ZGamePlugin> plugin = make<ZGamePlugin>();
    const Ref<StoryLogic> host = StoryLogic::getInstance();
    std::vector<std::string> heard;
    int finEvents = 0;
};

TEST_F(StoryPluginTest, AStoryIdRunsOncePerStageVisitUnlessTheGuardIsOff) {
    storyFile("序章", R"([{"note":"a"}])");
    host->showStoryId("序章", counter("first"));
    // The refused start does not call back at all: `second` never reaches `heard`.
    host->showStoryId("序章", counter("second"));
    EXPECT_THAT(heard, ElementsAre("first"));
    EXPECT_EQ(runs("a"), 1);
    EXPECT_EQ(logged("剧情ID:序章已经运行过了，本次运行逻辑取消"), 1);

    host->showStoryId("序章", counter("unguarded"), {}, false);
    EXPECT_THAT(heard, ElementsAre("first", "unguarded"));
    // Ends the stage visit and with it the guard on ids that ran. `first`, `unguarded` and the
    // start below make the 3 runs counted at the end.
    host->disposeAll();
    host->showStoryId("序章", counter("next visit"));
    EXPECT_THAT(heard, ElementsAre("first", "unguarded", "next visit"));
    EXPECT_EQ(runs("a"), 3);
}

TEST_F(StoryPluginTest, AStoryIdWithoutAFileCallsBackAtOnceAndCountsAsPlayed) {
    host->showStoryId("无此剧情", counter("missing"));
    host->showStoryId("无此剧情", counter("again"));
    EXPECT_THAT(heard, ElementsAre("missing"));
}

TEST_F(StoryPluginTest, AContentVariantsFileHidesTheJobsOwn) {
    storyFile("序章", R"([{"note":"job"}])");
    storyFile("支线", R"([{"note":"job only"}])");
    storyFile("序章", R"([{"note":"variant"}])", "hexie");
    Util::skewtype = "hexie";
    // The folder is chosen file by file: 序章 exists in `hexie` and is taken from there, 支线 does not
    // and falls back to the job's folder.
    host->showStoryId("序章");
    host->showStoryId("支线");
    EXPECT_EQ(runs("variant"), 1);
    EXPECT_EQ(runs("job"), 0);
    EXPECT_EQ(runs("job only"), 1);
}

TEST_F(StoryPluginTest, AStartByIdSoonAfterASkipThatEndedAStoryIsForced) {
    const struct {
        double msAfter;
        bool isForced;
    } cases[] = {{99, true}, {100, false}};
    for (const auto& c : cases) {
        // Reset in each round, or the `true` of the 99 ms case would still stand in the 100 ms
        // case. The window is open at 99 ms and shut at 100.
        Skip::forceStory = false;
        Skip::forceEndTime = Clock::now() - c.msAfter;
        host->showStoryId("无此剧情", {}, {}, false);
        EXPECT_EQ(Skip::forceStory, c.isForced) << c.msAfter;
    }
}

TEST_F(StoryPluginTest, ARunningStoryHoldsAndItsEndReleasesAndForgetsIt) {
    const Value arr = json::parse(R"([{"note":"a","delay":"点击"},{"note":"b"}])");
    const Value mission = json::parse(R"({"id":"m1","childId":"0","storyId":"序章"})");
    // The mission's `storyId` is what `storyIsPlaying` is asked for below, as the rows here carry
    // no id.
    const Value manager = host->init(arr, mission);
    EXPECT_TRUE(manager.as<StoryManager>());
    EXPECT_FALSE(host->checkIsFin());
    EXPECT_FALSE(host->checkIsHold());
    EXPECT_TRUE(host->storyIsPlaying("序章"));

    EXPECT_TRUE(host->start(arr, counter("end"), {}));
    EXPECT_TRUE(host->checkIsHold(manager));
    // Takes the place of the tap: row `b` has no wait, so the story's end comes within this call.
    manager.as<StoryManager>()->nextCG();
    EXPECT_THAT(heard, ElementsAre("end"));
    EXPECT_FALSE(host->checkIsHold());
    EXPECT_TRUE(host->checkIsFin());
    EXPECT_FALSE(host->storyIsPlaying("序章"));
    EXPECT_GE(finEvents, 1);
}

TEST_F(StoryPluginTest, ASecondInitDisposesTheFirstManagerOfTheArray) {
    const Value arr = json::parse(R"([{"note":"a","delay":"点击"}])");
    const auto first = host->init(arr).as<StoryManager>();
    const auto second = host->init(arr).as<StoryManager>();
    EXPECT_TRUE(first->isDisposed());
    EXPECT_FALSE(second->isDisposed());
    // Only a manager that holds in its init pass starts on that path.
    EXPECT_FALSE(host->start(json::parse("[]"), {}, {}, true));
    EXPECT_TRUE(host->start(arr, {}, {}, true));
    // The manager has been started by now, so another start on this path is refused.
    EXPECT_FALSE(host->start(arr, {}, {}, true));
}

TEST_F(StoryPluginTest, AStartWithoutInitMakesItsOwnManager) {
    const Value arr = json::parse(R"([{"note":"a"}])");
    EXPECT_TRUE(host->start(arr, counter("end"), Value::list()));
    EXPECT_THAT(heard, ElementsAre("end"));
    EXPECT_EQ(runs("a"), 1);
    // Such a story is never the host's.
    EXPECT_TRUE(host->checkIsFin());
}

TEST_F(StoryPluginTest, ItsIconIsMadeOnceFromTheApplicationsPicture) {
    const std::string picture = File(buildDir() + "/bin/zres/gameplugins/story.png").read();
    // The icon is looked for in the application's folder, so the built picture has to be there
    // before the first `getIco`.
    File(Folders::application()).child("zres/gameplugins/story.png").write(picture, File::Survives::Kill);
    const Value ico = Value(plugin)["getIco"]();
    ASSERT_TRUE(ico.as<Image>());
    EXPECT_EQ(ico.as<Image>()->width(), 128);
    EXPECT_TRUE(Value(plugin)["getIco"]().same(ico));
    EXPECT_EQ(Value(plugin)["getID"](), "MorvithKetheranChronicleGamePlugin");
}

TEST_F(StoryPluginTest, ForgettingEveryStoryTellsEvenWhenNoneIsThere) {
    host->storyDispose();
    EXPECT_EQ(finEvents, 1);
    EXPECT_TRUE(host->checkIsFin());
}

TEST_F(StoryPluginTest, AMarkIsStoredOnceAndOnlyWithAStoryId) {
    const auto store = SaveLogic::getInstance();
    ZGamePlugin::addKey("s1", "钱_2");
    // Taken after the first mark, to compare with the store once the repeated mark and the one
    // without a story id have been tried.
    const Value before = store->getObject("storyCatch");
    ZGamePlugin::addKey("s1", "钱_2");
    ZGamePlugin::addKey(std::nullopt, "钱_3");
    EXPECT_TRUE(ZGamePlugin::isAddKey("s1", "钱_2"));
    EXPECT_FALSE(ZGamePlugin::isAddKey(std::nullopt, "钱_2"));
    EXPECT_EQ(json::stringify(store->getObject("storyCatch")), json::stringify(before));
    ZGamePlugin::removeStoryID("s1");
    EXPECT_FALSE(ZGamePlugin::isAddKey("s1", "钱_2"));
}

TEST_F(StoryPluginTest, ThePreloadListNamesEachModelOnceInItsFolder) {
    RoleInfo::getInstance();
    const Value arr = json::parse(R"([
        {"model":"守夜人","name":"甲"},
        {"type":"物品","model":"药水"},
        {"type":"视频","model":"片头"},
        {"type":"道具","model":"木箱"},
        {"type":"特效","model":"火花","delayLoad":"1"},
        {"type":"音效","model":"钟声"},
        {"model":"{boss}"},
        {"type":"人物","name":"this","model":"守夜人"},
        {"type":"场景","model":" "}])");
    // Reads `list` right after the call, which relies on the callback running before
    // `getStoryLoadArr` returns.
    const auto listOf = [&] {
        Value list;
        GamePluginStory::getStoryLoadArr(arr, [&](const Value& l) { list = l; });
        std::vector<std::string> entries;
        for (const Value& e : list.items()) entries.push_back(e["dir"].str() + "/" + e["model"].str());
        return entries;
    };
    const std::string weapon = "other/" + std::to_string(RoleInfo::getInstance()->job()) + "_wuqi";
    // Nine rows give five models and a weapon: the video, the 道具 row, the row with `delayLoad` and
    // the blank model are left out, a name in braces stays as it is, and the hero's row `this`
    // adds the weapon of the job.
    EXPECT_THAT(listOf(), ElementsAre("person/shouyeren", "prop/yaoshui", "sound/zhongsheng", "person/{boss}",
                                      "person/shouyeren", weapon));
    // The rows themselves are changed, and the name from before the conversion is kept in
    // `srcmodel`.
    EXPECT_EQ(arr[0]["srcmodel"], "守夜人");
    // A second pass converts nothing again, and the hero's row keeps the weapon that it has.
    EXPECT_THAT(listOf(), ElementsAre("person/shouyeren", "prop/yaoshui", "sound/zhongsheng", "person/{boss}",
                                      "person/shouyeren"));
}

}  // namespace
}  // namespace quorin::test
