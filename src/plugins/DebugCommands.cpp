// The core library's developer commands, the choices of "testclass", and the help texts of the designer tool.

#include "game/debug/DebugUDP.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "logic/debug/StartFightDebug.h"
#include "logic/guide/ShoufuLogic.h"
#include "logic/storage/SaveLogicToTmp.h"
#include "logic/story/StoryLogic.h"
#include "logic/talk/ShowTalkLogic.h"
#include "logic/update/UpdateVersionLogic.h"
#include "movie/sound/PlaySound.h"
#include "platform/display/Screen.h"
#include "platform/display/Stage.h"
#include "platform/storage/File.h"
#include "plugins/CoreGameLib.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/util/Developer.h"
#include "tooles/util/Display.h"
#include "tooles/util/State.h"
#include "ui/DieUI.h"
#include "ui/UIFightFin.h"
#include "ui/book/Handbook.h"

namespace quorin {
namespace {

// Negative because it goes to modifyHP, which takes a signed change and not an amount of damage.
constexpr double kDeadlyDamage = -100000000;
/// The bookkeeping mark of a file that was pushed rather than updated.
constexpr std::string_view kPushedMark = "del";

/// A command's text in two at its first blank.
struct Split {
    // For "wolf -50 x" this gives first "wolf" and rest "-50 x": only the first blank counts. The
    // test with contains keeps rest empty when there is no blank, whatever text::after would
    // answer then.
    explicit Split(std::string_view parameter)
        : first(text::before(parameter, " ")),
          rest(text::contains(parameter, " ") ? text::after(parameter, " ") : "") {}

    // Also false for a text that ends at its first blank, such as "50 ", because nothing follows
    // the blank.
    bool hasRest() const { return !rest.empty(); }

    std::string first;
    std::string rest;
};

// Null while RoleInfo has no instance, for example before a role is loaded, so each command that
// uses the hero tests the result first.
Ref<ZGameSprite> player() {
    return RoleInfo::instance ? RoleInfo::instance->user() : nullptr;
}

/// A display of that name in the live world, else the last person whose fight data has that name.
Ref<ZGameSprite> findActor(std::string_view name) {
    const auto world = ZWorld::instance;
    if (!world) return nullptr;
    // A display that bears the name but is no ZGameSprite gives null here, and the search goes on
    // among the persons.
    if (const auto found = Util::findDisplayByName(world, name).as<ZGameSprite>()) return found;
    // Goes from the back, so that of several persons with the same name the one last in the list
    // is chosen.
    for (auto person = world->persons.rbegin(); person != world->persons.rend(); ++person) {
        if ((*person)->fightData().opt("name").equalsText(name)) return *person;
    }
    return nullptr;
}

// Null without a current screen; the layer commands then do nothing.
Ref<Stage> stage() {
    const auto screen = Screen::current();
    return screen ? screen->stage() : nullptr;
}

void showLayers() {
    const auto layers = stage();
    if (!layers) return;
    // The index printed here is the number that toggleLayerTouch and disposeLayer expect as their
    // parameter. Counting down puts the highest index first in the log.
    for (int i = layers->numChildren() - 1; i >= 0; --i) {
        const auto child = layers->getChildAt(i);
        Log::debug(fmt::format("{} name:{} index:{} touch:{}", child->toText(), child->name, i,
                               Value(child->touchable()).toText()),
                   Log::TIP);
    }
}

// A null desc means that the command has no description at all. It is registered with an empty
// text first, and then the "desc" entry is taken out of the record, so a reader can tell a missing
// description by the missing key.
void addCommand(Key name, const Function& fun, const char* desc) {
    const Value record = DebugUDP::addCommend(name, fun, desc ? desc : "");
    if (!desc) record.remove("desc");
}

// ---- Pushed files

/// Deletes one file pushed from the console or the designer tool, with the folders of its pictures or
/// pages; true when something was deleted, or a listener took the deletion over.
bool removePushedFile(const std::string& path) {
    // The update listeners are asked first, with the bare file name and null in place of the
    // bytes. When one of them answers true, nothing on disk is touched here. Names that begin with
    // "jinengbiao" count as handled too, but the listeners have been called by then, because
    // updateFile stands first in the condition.
    const std::string name = File(path).name();
    if (UpdateVersionLogic::getInstance()->updateFile(name, nullptr) || name.starts_with("jinengbiao")) {
        return true;
    }
    bool removed = false;
    // An error while deleting is logged and goes no further, so that synclocaldata can continue
    // with its next file. If the file itself was already deleted and its folder then failed, the
    // result is still true.
    try {
        const File file = File(Util::tmpDirectoryPath).child(path);
        // A missing target is no error and leaves removed as it was. The flag is set after
        // remove() returns, so a deletion that throws does not count.
        const auto drop = [&](const File& target, std::string_view label) {
            if (!target.exists()) return;
            target.remove();
            removed = true;
            Log::debug(fmt::format("{}{}", label, target.nativePath()));
        };
        drop(file, "删除文件:");
        // Cuts the four characters of the extension to get the picture folder: for "hero.zmc" the
        // folder "hero" beside it is deleted as well.
        if (text::indexOf(path, ".zmc") > 0) {
            drop(File(file.nativePath().substr(0, file.nativePath().size() - 4)), "删除目录:");
        }
        // The extension stays in the name of this folder: "guide.zbook" goes with
        // "guide.zbook_pages".
        if (text::indexOf(path, ".zbook") > 0) drop(File(file.nativePath() + "_pages"), "删除目录:");
    } catch (const std::exception& error) {
        Log::debug(fmt::format("删除错误:{}", error.what()), Log::ERROR);
    }
    return removed;
}

// Deletes the files whose bookkeeping mark is kPushedMark; files with another mark stay where they
// are. The first argument is ignored, and the second is passed on to showlog with the closing
// message.
void synclocaldata(const Value&, const Value& name) {
    const auto bookkeeping = SaveLogicToTmp::getInstance();
    const Value marks = bookkeeping->getObject("downloadConfig");
    // Without stored marks there is nothing to walk through, but the version is still cleared
    // below.
    if (marks.isRecord()) {
        for (const auto& [path, mark] : marks.entries()) {
            if (mark.equalsText(kPushedMark)) removePushedFile(std::string(path.view()));
        }
    }
    // Done even when no file was deleted. The stored version is replaced by null, and the message
    // that follows tells the user to restart to fetch the server's files.
    bookkeeping->save("version", nullptr);
    DebugUDP::getInstance()->showlog("清除本地资源文件完成,重启同步服务器资源文件", name.maybeText());
}

// ---- Fights

void debuguidie() {
    const auto hero = player();
    if (!hero) return;
    hero->modifyHP(kDeadlyDamage);
    // Shown by an explicit call, so the command does not depend on the loss of hit points to open
    // the interface. Without a hero neither step happens.
    DieUI::getInstance()->show();
}

void addSoulNum(const Value& parameter) {
    const Split words(parameter.view());
    // The count may be left out. "x 5" adds five, while "x 0" adds one, because a count of 0 is
    // replaced by 1; a negative count is passed on unchanged.
    const int count = Value(words.rest).toInt();
    RoleInfo::getInstance()->addSoulNum(words.first, count == 0 ? 1 : count);
}

// A name comes first only where a blank follows it; a text that begins with the change is the hero's.
void modifyhp(const Value& parameter) {
    const Split words(parameter.view());
    // Decides whose hit points change. "-50" is a number, so the hero gets -50. "wolf -50" starts
    // with no number and has a rest, so the actor wolf gets -50. "-50 wolf" starts with a number,
    // so it is the hero's again and the rest is ignored.
    const double lead = Value(words.first).toNumber();
    if (words.hasRest() && isNaN(lead)) {
        if (const auto actor = findActor(words.first)) actor->modifyHP(Value(words.rest).toNumber());
        return;
    }
    if (const auto hero = player()) hero->modifyHP(lead);
}

void modifyhujia(const Value& parameter) {
    if (const auto hero = player()) hero->setBatiDisableNum(parameter.toInt());
}

void disposemoster(const Value& parameter) {
    // The whole parameter is the name, so it may contain blanks, unlike the name in modifyhp.
    // findActor does not tell monsters from other persons; whoever bears the name is disposed.
    if (const auto actor = findActor(parameter.view())) actor->dispose();
}

void showHandbook(const Value& parameter) {
    const Split words(parameter.view());
    Handbook::getInstance()->show(words.first, Value(words.rest).toInt());
}

void addZhaohuanEXP(const Value& parameter) {
    if (const auto world = ZWorld::instance) world->addZhaohuanEXP(parameter.toInt());
}

void toggleLayerTouch(const Value& parameter) {
    const auto layers = stage();
    if (!layers) return;
    // Flips the present state, so giving the same index twice restores it. An index without a
    // child is ignored.
    if (const auto child = layers->getChildAt(parameter.toInt())) child->setTouchable(!child->touchable());
}

void disposeLayer(const Value& parameter) {
    const auto layers = stage();
    if (!layers) return;
    if (const auto child = layers->getChildAt(parameter.toInt())) Util::disposeDisplay(child);
    // Lists the layers again, even when no child was found, because a removal shifts the indexes
    // that the next command has to name.
    showLayers();
}

// An instance that does not exist counts as not holding. When a story and a talk hold at the same
// time, the story is reported.
void checkHold() {
    const bool isStory = StoryLogic::instance && StoryLogic::instance->checkIsHold();
    const bool isTalk = ShowTalkLogic::instance && ShowTalkLogic::instance->isTalking;
    Log::debug(isStory ? "当前为剧情Hold状态" : isTalk ? "当前为对话Hold状态" : "当前为非Hold状态", Log::TIP);
}

/// The first person of the world, from the last, who is not the hero, is caught.
void debugCapture() {
    const auto world = ZWorld::instance;
    if (!world) return;
    const auto hero = player();
    for (int i = static_cast<int>(world->persons.size()) - 1; i >= 0; --i) {
        // A counted copy, not a reference into the list: the person must outlive its removal
        // below, and std::erase must not compare against an element that it is moving.
        const Ref<BasicPerson> person = world->persons[i];
        if (person == hero) continue;
        ShoufuLogic::show(person, true);
        std::erase(world->persons, person);
        // Leaves at once, since one person is caught per command and the erase has changed the
        // list that i counts through.
        return;
    }
}

// The names are what a user types, so changing one breaks that command for its users; some are
// Chinese and some are not.
void addCommands() {
    addCommand("synclocaldata", synclocaldata, "同步服务器的资源文件数据");
    addCommand("startfightdebug", StartFightDebug::start, "开启战斗调试");
    addCommand("debuguidie", debuguidie, "显示战斗死亡UI");
    addCommand("stopallsound", PlaySound::pauseAll, "停止所有的声音");
    addCommand("startallsound", PlaySound::startAll, "开始所有的声音");
    // The lambda delays getInstance until the command is given; registering it does not touch the
    // interface.
    addCommand("showuifightfin", Function([] { UIFightFin::getInstance()->show(nullptr); }),
               "显示战斗结算界面");
    addCommand("addSoulNum", addSoulNum, "添加魂石");
    addCommand("modifyhp", modifyhp, "修改人物的HP");
    addCommand("modifyhujia", modifyhujia, "修改人物的护甲");
    addCommand("disposemoster", disposemoster, "销毁怪物");
    addCommand("契约之书调试", showHandbook, "显示契约之书的调试");
    addCommand("增加召唤兽经验", addZhaohuanEXP, "增加召唤兽经验");
    addCommand("删除召唤兽",
               Function([](const Value& id) { RoleInfo::getInstance()->removeSoul(id.view()); }),
               "删除召唤兽（目前主要是调试用）");
    addCommand("添加召唤兽", Function([](const Value& id) { RoleInfo::getInstance()->addSoul(id.view()); }),
               nullptr);
    addCommand("显示图层", showLayers, nullptr);
    addCommand("设置图层点击状态", toggleLayerTouch, nullptr);
    addCommand("销毁图层", disposeLayer, nullptr);
    addCommand("checkHold", checkHold, nullptr);
    addCommand("解除剧情Hold", Function([] { StoryLogic::getInstance()->clearHold(); }), nullptr);
    addCommand("调试收服", debugCapture, nullptr);
}

// ---- Help for the designer tool

/// A two-column table of keywords and what they mean.
std::string keywordTable(std::initializer_list<std::pair<std::string_view, std::string_view>> rows) {
    std::string table = "<table>";
    for (const auto& [keyword, meaning] : rows) {
        table += fmt::format("<tr><td><b>{}</b></td><td>{}</td></tr>", keyword, meaning);
    }
    return table + "</table>";
}

// Describes the keywords and implements none: a row added here makes the tool explain a keyword,
// but the conditions themselves are evaluated elsewhere.
void writeConditionHelp() {
    Util::doc.set("excel_con",
                  "<b>条件列</b>：写成 键:值，多个条件用分号隔开。NPC日常对话表中条件为 <b>0</b> "
                  "的行不会自己开始，只能由选项跳转过去。<br>" +
                      keywordTable({{"任务已接", "任务ID，可在“|”后写子任务ID：该任务已接"},
                                    {"任务未接", "任务ID（|子任务ID）：该任务还没有接"},
                                    {"任务未完成", "任务ID（|子任务ID）：该任务已接但还没有完成"},
                                    {"任务完成", "任务ID（|子任务ID）：该任务已完成"},
                                    {"任务失败", "任务ID（|子任务ID）：该任务已失败"},
                                    {"随机", "百分比：按这个几率成立"},
                                    {"等级", "等级：主角达到这个等级"}}));
    // This key carries a sheet name between "excel_" and the column, for the conditions that are
    // special to that sheet; "excel_con" above holds the general ones.
    Util::doc.set("excel_城镇NPC_con",
                  "<b>城镇NPC的特殊条件</b><br>" +
                      keywordTable({{"室内气泡", "主角进入房屋时，室内人物的气泡对话自动开始"}}));
}

void writeStoryHelp() {
    Util::doc.set("excel_delay",
                  "<b>剧情行的延迟列</b>：多个延迟用分号隔开。<br>" +
                      keywordTable({{"完成", "这一行的动作、移动或镜头移动结束"},
                                    {"数字", "毫秒；单独写在一行时阻塞剧情，否则只延迟这一行"},
                                    {"点击", "等待点击；后面跟数字时最多等这么多毫秒"},
                                    {"默认待机", "人物回到默认待机"},
                                    {"x>", "后跟坐标：该人物越过这个坐标"},
                                    {"x<", "后跟坐标：该人物越过这个坐标"},
                                    {"战场完成", "战场已通过"},
                                    {"镜头完成", "镜头段已通过"},
                                    {"关卡完成", "关卡已通过"},
                                    {"进入镜头", "后跟镜头段号：主角到达该镜头段，这一行不阻塞剧情"},
                                    {"死亡", "后跟怪物名：该怪物死亡"}}));
    Util::doc.set(
        "excel_params",
        "<b>剧情行的参数列</b><br>" +
            keywordTable({{"调试场景",
                           "设计工具调试剧情时载入的场景ID，连同其NPC、怪物和镜头段；"
                           "只用于场景类型的行，这样的行不需要模型"},
                          {"最快", "在屏幕外的人物先放到屏幕边上，再走进来"},
                          {"不阻塞", "NPC日常对话的漂浮提示不阻塞界面"},
                          {"关闭气泡", "关闭所有气泡；后跟数字时延迟这么多毫秒；后跟名字时只关闭该人物的"},
                          {"随从", "后跟NPC名：该NPC在这个战场中成为随从"}}));
    Util::doc.set("excel_toId", "<b>功能选项表的跳转列</b><br>" +
                                    keywordTable({{"NPC日常对话表ID", "多个用“|”隔开时随机选一个"},
                                                  {"选项", "按ID跳到另一个选项"},
                                                  {"剧情", "按ID开始一段剧情"},
                                                  {"跳转场景", "进入一个战场ID的场景"},
                                                  {"显示界面", "按名字打开一个界面，比如商店"}}));
}

// The keys are plain function names without the "excel_" prefix, so that buildPluginsPage finds
// these texts under the same keys of the shared table.
void writeListenerHelp() {
    Util::doc.set("addUpdateFileListener",
                  "<b>addUpdateFileListener</b>(fun)：fun(fileName, ba) 返回 Boolean。"
                  "每个更新的游戏数据文件都会交给监听函数；返回 true 表示它已处理该文件，"
                  "主程序就不再继续传递这个文件。");
    Util::doc.set("addUIStateModifyListener",
                  "<b>addUIStateModifyListener</b>(fun)：fun(uiType) 得知要显示哪种界面。"
                  "null 隐藏所有界面，\"dispose\" 销毁所有界面，其它值是地图配置表中的界面类型。");
    Util::doc.set("removeUIStateModifyListener",
                  "<b>removeUIStateModifyListener</b>(fun)：移除这样的一个监听函数。");
}

/// Every key of the shared table, in the order of its text, with its help or "缺少文档".
void buildPluginsPage(const Value& entry) {
    // Read at each call, so functions that plugins published since the last call appear as well.
    // Util::pluginObj must hold a record by then.
    std::vector<std::string> keys = Util::pluginObj.peek<Record>()->keys();
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::string& a, const std::string& b) { return text::compare(a, b) < 0; });
    std::string page;
    for (const std::string& key : keys) {
        Value help = Util::doc.opt(key);
        // A help entry is either a text or a record with "fun" and "doc". The function runs first,
        // because it may fill in "doc", which is read afterwards. If it throws, the guard lets the
        // page go on with whatever "doc" holds.
        if (help.isRecord()) {
            guardQuietly([&] { help["fun"].asFunction()(); });
            help = help.opt("doc");
        }
        page += fmt::format(
            "<font color='#99ff99' size='14'><b>{}</b></font><div style='margin:10px'>{}</div>{}<br>", key,
            help.isText() ? help.str() : "缺少文档", std::string(49, '-'));
    }
    entry.set("doc", page);
}

void writeHelp() {
    writeConditionHelp();
    writeStoryHelp();
    writeListenerHelp();
    const Value plugins = Value::record();
    // The page is built when its help is asked for and not now, when later plugins may not have
    // published their functions yet. The function captures the very record that it is stored in,
    // so its result lands in this entry's "doc".
    plugins.set("fun", Function([plugins] { buildPluginsPage(plugins); }));
    plugins.set("doc", "");
    Util::doc.set("plugins", plugins);
}

}  // namespace

void CoreGameLib::addDebugCommandsAndHelp() {
    // Commands go to DebugUDP and help texts to Util::doc; neither step reads what the other
    // wrote, so their order is free.
    addCommands();
    writeHelp();
}

}  // namespace quorin
