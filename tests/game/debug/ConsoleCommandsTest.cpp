/*
 * Runs the debug console's commands by name against a test role and checks both the traced answers
 * and the changes they make. A trace sink placed in front of the existing one collects the lines,
 * and run() returns those of a single command. The commands cover money, goods, equipment, skills,
 * the choice of server, frame skipping, scripts and video. The last test needs no engine and
 * checks how the texture viewer writes sizes.
 */
#include "../role/RoleTest.h"
#include "game/debug/DebugUDP.h"
#include "movie/clip/ZClip.h"
#include "movie/script/ExecZScript.h"
#include "movie/video/ZVideoDisplay.h"
#include "platform/storage/LocalStore.h"
#include "runtime/Guard.h"
#include "tooles/debug/ViewTexture.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// What the commands traced, which is where their answers to a console begin.
std::vector<std::string> traced;
// The sink that was set before. Lines are passed on to it, so that logged() and the checks for
// unexpected errors go on working.
ReportSink testSink = nullptr;

// A plain function has no fixture to write to, which is why the lines and the earlier sink live
// outside the class.
void keepTrace(std::string_view line, Severity severity) {
    traced.emplace_back(line);
    if (testSink) testSink(line, severity);
}

class ConsoleCommands : public RoleTest {
public:
    ConsoleCommands() {
        traced.clear();
        testSink = setTraceSink(keepTrace);
        // These are the prices that the buying tests count with: ore costs 10 a piece, the weapon
        // s1 costs 100.
        role->prop = json::parse(R"({"ore": {"money": 10}, "herb": {"money": 5}})");
        role->setWuqi(json::parse(R"({"s1": {"eId": "s1", "job": "1", "position": 1, "quality": 1,
            "level": 1, "money": 100}})"));
    }

    /// Runs a command as a console would, and gives the lines that it answered.
    std::vector<std::string> run(std::string_view command, std::string_view parameter = {}) {
        // Leaves only this command's lines, without those of earlier commands or of the set-up.
        traced.clear();
        const std::string name(command);
        DebugUDP::getInstance()->runCommend(name, parameter);
        // Paying has no sound to play here.
        std::erase_if(traced, [](const std::string& line) {
            return line.find("Sound") != std::string::npos || line.find("声音") != std::string::npos;
        });
        return traced;
    }
};

TEST_F(ConsoleCommands, AreListedWithTheirDescriptionsFromTheStart) {
    const Value commands = DebugUDP::getInstance()->commends;
    for (const char* name : {"showlog", "restart", "syncserverurl", "connlocal", "showequip", "购买道具",
                             "learningskill", "修改钱", "修改钻", "showdebugarea", "showvideo", "runscript",
                             "调试脚本", "testclass", "memorydebug", "模拟纹理丢失", "checkTextureRestore"}) {
        EXPECT_TRUE(commands[name]["fun"].isFunction()) << name;
    }
    // The command table is filled without any command having been run first.
    EXPECT_EQ(commands["修改钱"]["desc"].str(), "修改钱");
    EXPECT_EQ(commands["equip"]["parameter"].str(), "装备的ID，请用showequip指令查看所有装备");
    // Some have an empty description, and some none at all.
    EXPECT_TRUE(commands["stopvideodebug"]["desc"].equalsText(""));
    for (const char* name : {"showvtype", "showstreamvideo", "showpapereffect", "showshuaeffect"}) {
        EXPECT_FALSE(commands[name].has("desc")) << name;
    }
    // The very same array, not an equal copy, so later changes to the list reach the command too.
    EXPECT_TRUE(commands["testclass"]["parameterArr"].same(Util::testParameterArr));
    EXPECT_TRUE(commands["runscript"]["checkParameter"].isFunction());
}

TEST_F(ConsoleCommands, ChangeTheMoneyAndRefuseToTakeMoreThanIsHeld) {
    run("修改钱", "250");
    EXPECT_EQ(role->gold(), 1250);
    // More than is held: the whole change is refused, not cut down to what is there.
    run("修改钱", "-5000");
    EXPECT_EQ(role->gold(), 1250);
    run("修改钻", "-4.9");
    EXPECT_EQ(role->diamond(), 6);
    // Text that is no number changes nothing.
    run("修改钱", "lots");
    EXPECT_EQ(role->gold(), 1250);
}

TEST_F(ConsoleCommands, BuyAtLeastOnePieceButSellTheCountAsGiven) {
    // A count of 0 is raised to 1, paid at the listed price: 1000 - 10 = 990.
    EXPECT_THAT(run("购买道具", "ore 0"), ElementsAre("购买成功"));
    EXPECT_EQ(role->getItemNum("ore"), 1);
    // The count -3 is raised to 1 as well. The third word is the price, here 0, so the gold stays
    // at 990.
    run("购买道具", "ore -3 0");
    EXPECT_EQ(role->getItemNum("ore"), 2);
    EXPECT_EQ(role->gold(), 990);
    EXPECT_THAT(run("购买道具", "moon"), ElementsAre("没有找到你要购买的这个道具:("));
    // 1000 pieces at 10 each cost 10000, more than the 990 left.
    EXPECT_THAT(run("购买道具", "ore 1000"), ElementsAre("钱好像不够:("));

    EXPECT_THAT(run("sellitem", "ore 5"), ElementsAre("道具数量好像不够:("));
    // The 7 pays for both pieces together: 990 + 7 = 997, not 1004.
    EXPECT_THAT(run("sellitem", "ore 2 7"), ElementsAre("卖掉道具成功"));
    EXPECT_EQ(role->getItemNum("ore"), 0);
    EXPECT_EQ(role->gold(), 997);
}

TEST_F(ConsoleCommands, ListEquipmentAndEquipOnlyWhatIsInTheBag) {
    EXPECT_THAT(run("showequip"), ElementsAre("总装备数量: 0"));
    EXPECT_THAT(run("equip", "nothing"), ElementsAre("nothing 装备没有在背包中找到"));

    run("购买装备", "s1 0");
    // Equipping goes by the id of the piece in the bag, not by the kind s1 it was bought as.
    const std::string id = role->equip()[0]["id"].str();
    const auto listed = run("showequip");
    // The whole list is traced as one line, with its entries parted by <br>.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_THAT(listed[0], HasSubstr("装备ID: " + id + " 装备其它信息: <json>"));
    EXPECT_THAT(listed[0], HasSubstr("装备详细数据: <json>{\"eId\":\"s1\""));
    EXPECT_THAT(listed[0], HasSubstr("<br><br>总装备数量: 1"));

    EXPECT_THAT(run("equip", id), ElementsAre("装备成功"));
    EXPECT_THAT(run("showequip")[0], HasSubstr("装备部位:1 "));
    // What is worn is not sold.
    run("clearequip");
    EXPECT_EQ(role->equip().size(), 1);
    // unequip takes the position, not the id. Only after it does clearequip remove the piece.
    EXPECT_THAT(run("unequip", "1"), ElementsAre("卸下装备成功"));
    run("clearequip");
    EXPECT_EQ(role->equip().size(), 0);
}

TEST_F(ConsoleCommands, TeachSkillsAtLevelOneUnlessALevelIsGiven) {
    role->modifySkillPoint(3);
    const auto stored = [this] { return role->getSrcObj()["skillPoint"]; };
    // Without further words the skill starts at level 1 and costs one point: 3 - 1 = 2.
    EXPECT_THAT(run("learningskill", "slash"), ElementsAre("学习成功"));
    EXPECT_EQ(role->getSkill()["slash"]["lv"], 1);
    EXPECT_EQ(stored(), 2);
    // Level 0 is raised to 1, and the third word is the change in points, so 0 makes it free.
    run("learningskill", "kick 0 0");
    EXPECT_EQ(role->getSkill()["kick"]["lv"], 1);
    EXPECT_EQ(stored(), 2);
    // A given level replaces the old one. Taking 5 from the 2 points left stops at 0 instead of
    // going below.
    run("learningskill", "kick 4 -5");
    EXPECT_EQ(role->getSkill()["kick"]["lv"], 4);
    EXPECT_EQ(stored(), 0);
    EXPECT_THAT(
        run("showskillpoint"),
        ElementsAre(fmt::format("技能点数:{} 技能数据:{{\"slash\":{{\"lv\":1}},\"kick\":{{\"lv\":4}}}}",
                                role->skillPoint())));
}

TEST_F(ConsoleCommands, ConnectLocallyInTheStoreThatStartUpReads) {
    // The command is run while another key is selected, to show that the choice does not land in
    // that key's store.
    SaveLogic::getInstance()->updateKey("someone");
    run("connlocal");
    SaveLogic::getInstance()->updateKey("");
    EXPECT_EQ(SaveLogic::getInstance()->getObject("isConnLocal"), true);

    SaveLogic::getInstance()->updateKey("someone");
    EXPECT_TRUE(SaveLogic::getInstance()->getObject("isConnLocal").isNull());
    run("connserver");
    SaveLogic::getInstance()->updateKey("");
    // connserver removes the entry rather than storing false.
    EXPECT_TRUE(SaveLogic::getInstance()->getObject("isConnLocal").isNull());
}

TEST_F(ConsoleCommands, SwitchFrameSkippingForThisRunAndTheNext) {
    // The setting acts at once and is also saved for the next start.
    run("autoskipclip", "false");
    EXPECT_FALSE(ZClip::isAutoSkip);
    EXPECT_EQ(LocalStore::open("config")->get("isAutoSkip"), false);
    run("autoskipclip");
    EXPECT_TRUE(ZClip::isAutoSkip);
    // Switching back on deletes the saved entry, since skipping is what applies without one.
    EXPECT_FALSE(LocalStore::open("config")->data().has("isAutoSkip"));
}

TEST_F(ConsoleCommands, RunScriptsOnlyByNamesThatExist) {
    Value heard;
    // runscript looks names up among the script globals, while 调试脚本 uses Util::pluginObj. The
    // words after the name become separate arguments.
    ExecZScript::gobj().set(
        "greet", Function([&](const std::string& a, const std::string& b) { heard = a + "+" + b; }));
    EXPECT_THAT(run("runscript", "wave 1"), ElementsAre("没有找到指令:wave"));
    EXPECT_TRUE(run("runscript", "greet x y").empty());
    EXPECT_EQ(heard, "x+y");

    Util::pluginObj.set("sum", Function([&](const std::string& a) { heard = a; }));
    run("调试脚本", "sum 7");
    EXPECT_EQ(heard, "7");
    // The answer must name the script that was not found.
    EXPECT_THAT(run("调试脚本", "nothing 7"), ElementsAre(HasSubstr("nothing")));
}

TEST_F(ConsoleCommands, FindNoVideoOutsideItsFolder) {
    allowErrors("video");
    run("showvideo", "../../secret.mp4");
    EXPECT_GE(logged("没有找到文件:"), 1);
    const auto first = DebugUDP::getInstance()->zvd;
    // The display is created and shown even though no file was found.
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->parent());
    // A new video must dispose of the display before it, or the old ones would pile up on the
    // stage.
    run("showvideo", "missing");
    EXPECT_TRUE(first->isDisposed());
}

TEST(TextureViewer, WritesSizesInTheLargestUnitBelowTheStep) {
    // The next unit starts only above 1024: 1024 stays in bytes, while 1025 / 1024 is written as
    // 1.00KB.
    EXPECT_EQ(ViewTexture::formatMemory(1024), "1024.00B");
    EXPECT_EQ(ViewTexture::formatMemory(1025), "1.00KB");
    EXPECT_EQ(ViewTexture::formatMemory(3 * 1024 * 1024), "3.00MB");
    EXPECT_EQ(ViewTexture::formatMemory(0), "0.00B");
}

}  // namespace
}  // namespace quorin::test
