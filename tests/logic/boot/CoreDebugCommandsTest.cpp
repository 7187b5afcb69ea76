/*
 * Runs debug commands by name, as typed text with one parameter string, and checks their effect on
 * actors, cached files, saved marks and the log. The core library has to be initialised first,
 * since that supplies the commands and the help pages; the fixture's constructor sees to it.
 */
#include <gmock/gmock.h>

#include "game/debug/DebugUDP.h"
#include "game/role/RoleInfo.h"
#include "logic/storage/SaveLogicToTmp.h"
#include "platform/storage/File.h"
#include "plugins/CoreGameLib.h"
#include "support/engine/Actors.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using ::testing::HasSubstr;

class CoreDebugCommands : public ActorTest {
public:
    CoreDebugCommands() { CoreGameLib::getInstance()->init(nullptr, Value::record()); }

    static void run(std::string_view command, std::string_view parameter = {}) {
        const std::string name(command);
        DebugUDP::getInstance()->runCommend(name, parameter);
    }

    static bool exists(std::string_view path) {
        return File(Util::tmpDirectoryPath + "/" + std::string(path)).exists();
    }
};

TEST_F(CoreDebugCommands, ChangeTheHealthOfTheActorNamedFirstOrElseTheHeros) {
    const auto hero = addFighter();
    const auto rat = addFighter(ActorClip::standard(), 600);
    rat->name = "rat";
    RoleInfo::getInstance()->setUser(hero);

    run("modifyhp", "rat -30");
    EXPECT_EQ(rat->hp, 70);
    EXPECT_EQ(hero->hp, 100);
    run("modifyhp", "-20");
    EXPECT_EQ(hero->hp, 80);
    // A name that matches no actor must not fall back to the hero, or a misspelt name would
    // quietly hurt him; his 80 stays.
    run("modifyhp", "nobody -20");
    EXPECT_EQ(hero->hp, 80);

    run("disposemoster", "rat");
    EXPECT_TRUE(rat->isDisposed());
}

TEST_F(CoreDebugCommands, RemovePushedFilesWithTheirFoldersAndKeepUpdatedOnes) {
    writeCacheFile("res/ui/abc.zmc", "clip");
    writeCacheFile("res/ui/abc/0.png", "picture");
    writeCacheFile("res/other/b.zbook", "book");
    writeCacheFile("res/other/b.zbook_pages/p_1.jobj", "page");
    writeCacheFile("res/ui/kept.zmc", "updated");
    // A file marked del was pushed and goes, along with the folder unpacked beside it: abc.zmc
    // takes abc, while b.zbook takes b.zbook_pages. A mark that is a record describes an updated
    // file, which stays.
    const Value marks = Value::record({{"res/ui/abc.zmc", "del"},
                                       {"res/other/b.zbook", "del"},
                                       {"res/ui/kept.zmc", Value::record({{"size", 7}})}});
    SaveLogicToTmp::getInstance()->save("downloadConfig", marks);
    SaveLogicToTmp::getInstance()->save("version", "1.2");

    run("synclocaldata");
    for (const char* gone :
         {"res/ui/abc.zmc", "res/ui/abc", "res/other/b.zbook", "res/other/b.zbook_pages"}) {
        EXPECT_FALSE(exists(gone)) << gone;
    }
    EXPECT_TRUE(exists("res/ui/kept.zmc"));
    // The saved version is cleared, but the marks themselves stay in downloadConfig after the
    // files have gone.
    EXPECT_TRUE(SaveLogicToTmp::getInstance()->getObject("version").isNull());
    EXPECT_EQ(SaveLogicToTmp::getInstance()->getObject("downloadConfig")["res/ui/abc.zmc"], "del");
    EXPECT_GE(logged("删除目录:"), 2);
}

TEST_F(CoreDebugCommands, OfferTheTestScenesAndHelpForEveryKeyOfTheTable) {
    // An ASSERT, because the lookups at 0 and 20 below rely on this size.
    ASSERT_EQ(Util::testParameterArr.size(), 21);
    EXPECT_EQ(Util::testParameterArr[0], "com.velkor.quorin.test.TestFilter");
    EXPECT_EQ(Util::testParameterArr[20], "com.velkor.quorin.test.TestZParticle");

    // Added after the library was initialised, so the page must be built from the table as it is
    // when fun is called. A key without help is still listed, with a note that its documentation
    // is missing.
    Util::pluginObj.set("zzUndocumented", Function([] {}));
    const Value page = Util::doc["plugins"];
    page["fun"].asFunction()();
    EXPECT_THAT(page["doc"].str(),
                HasSubstr("<b>zzUndocumented</b></font><div style='margin:10px'>缺少文档"));
    EXPECT_THAT(Util::doc["excel_delay"].str(), HasSubstr("进入镜头"));
    EXPECT_EQ(Util::classdoc["getContralType"]["ret"], "int");
    EXPECT_EQ(Util::classdoc["vampireEffect"]["parameterArr"].size(), 10);
}

TEST_F(CoreDebugCommands, TellWhetherTheStoryHoldsTheControl) {
    run("checkHold");
    EXPECT_EQ(logged("当前为非Hold状态"), 1);
}

}  // namespace
}  // namespace quorin::test
