/*
 * Makes the game's logic callable by name. init() sets a few hooks, stores the table it is given
 * in pluginObj and lets the bind methods fill it with functions for the engine, the stages, the
 * features and the library's own code. bindShared() writes to the common table Util::pluginObj
 * instead and adds help texts for some names. Most entries look up their singleton when they are
 * called, not when they are bound. The names are the contract with the callers, so changing one
 * breaks whoever calls it.
 */
#include "plugins/CoreGameLib.h"

#include "game/debug/DebugUDP.h"
#include "game/effect/VampireEffect.h"
#include "game/ui/ZBossUI.h"
#include "game/ui/ZContralView.h"
#include "game/ui/ZFightUI.h"
#include "game/world/ZWorld.h"
#include "logic/arena/ArenaLogic.h"
#include "logic/arena/ArenaTalkLogic.h"
#include "logic/arena/PartnerArena2.h"
#include "logic/guide/EquipZHSYD.h"
#include "logic/guide/GetSkillBookLogic.h"
#include "logic/guide/MAPYD.h"
#include "logic/guide/QHYD.h"
#include "logic/guide/SLCYD.h"
#include "logic/guide/ShoufuNGLogic.h"
#include "logic/guide/UseZHSYD.h"
#include "logic/guide/ZHYD.h"
#include "logic/guide/ZMYD.h"
#include "logic/rules/GameUtil.h"
#include "logic/service/CastLogic.h"
#include "logic/service/CookLogic.h"
#include "logic/service/FixLogic.h"
#include "logic/service/HeimodaoshiTalk.h"
#include "logic/service/MagicRenascence.h"
#include "logic/service/RecoverHP.h"
#include "logic/service/SoulExchange.h"
#include "logic/stage/CycleFightLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowMapLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/storage/SaveLogicToTmp.h"
#include "logic/storage/SaveToTmpLogic.h"
#include "logic/story/ShowHomeLogic.h"
#include "logic/story/StoryLogic.h"
#include "logic/tables/ParseJuqingbiao.h"
#include "logic/update/UpdateVersionLogic.h"
#include "plugins/PluginIdentity.h"
#include "runtime/Guard.h"
#include "tooles/util/Developer.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"
#include "ui/ZAlert.h"
#include "ui/ZLoading.h"
#include "ui/book/Handbook.h"
#include "ui/book/SkillBook.h"

namespace quorin {
namespace {

// The plugin is registered when this constant is initialised, so no function has to be called for
// it. Its disable method does nothing.
const auto kClass =
    definePlugin<CoreGameLib>(
        "plugins.CoreGameLib",
        {.id = "CoreGameLibPlugin", .version = "0.0.1", .name = "游戏的基础库", .tip = "游戏基础库"})
        .method("disable", [](CoreGameLib&) {});

/// An argument of a call from the table, null when the caller gave fewer.
Value argument(Args arguments, size_t i) {
    return i < arguments.size() ? arguments[i] : Value(nullptr);
}

// The Function parameter lets a caller pass a free function, a lambda or an object together with
// its method.
void publish(const Value& table, Key name, const Function& function) {
    table.set(name, function);
}

/// A method of whichever instance the singleton has when it is called; a restart makes a new one.
template <class T, class Method>
Function onSingleton(Method T::*method) {
    // getInstance() is called inside the lambda and not while binding, and the arguments are
    // passed on as they came.
    return [method](Args arguments) { return Function(T::getInstance(), method).apply(arguments); };
}

Ref<Handbook> showHandbook(const MaybeText& id, int type) {
    Handbook::getInstance()->show(id, type);
    // The instance is read after show() has run, so the caller gets whichever handbook show() left
    // in place.
    return Handbook::instance;
}

/// The choices that the debug console offers for "testclass". The filter lab has always been offered twice.
void listTestScenes() {
    for (const char* scene :
         {"TestFilter",    "TestBook",      "TestSkill",    "TestDebugUI", "TestHuanzhuang", "TestFilter",
          "TestAI",        "TestEmbedFont", "TestSort",     "TestCamera",  "TestLongzi",     "TestChangeSkin",
          "TestOptimize",  "TestMP4Player", "TestLight",    "TestMap",     "TestDoujichang", "TestMemory",
          "TestMapEffect", "TestBug1",      "TestZParticle"}) {
        Util::testParameterArr.push(fmt::format("com.velkor.quorin.test.{}", scene));
    }
}

void showLoadingLabel(std::string_view text) {
    // Without a visible loading screen the text is dropped. Testing instance directly avoids
    // creating a screen just to label it.
    if (ZLoading::instance && ZLoading::instance->isShowing) ZLoading::instance->showLabel(text);
}

}  // namespace

Ref<CoreGameLib> CoreGameLib::instance;

Ref<CoreGameLib> CoreGameLib::getInstance() {
    // The library is created at the first request. reviveMovie() also uses this one object as the
    // holder of its story hold.
    if (!instance) instance = make<CoreGameLib>();
    return instance;
}

void CoreGameLib::init(const Value&, const Value& table) {
    ZFightUI::ZFightUIClass = "com.velkor.quorin.ui.ZFightUI2";
    ZWorld::playWeather = GameUtil::playWeather;
    // The parentheses matter: checkCon receives what checkConByName() returns, while the hook
    // above it receives the function itself.
    Util::checkCon = GameUtil::checkConByName();
    // The call is made for its effect alone, as the instance is not used here.
    MagicRenascence::getInstance();
    listTestScenes();

    // The four bind methods that follow write into pluginObj, so it must be set before them.
    pluginObj = table;
    bindEngine();
    bindStages();
    bindFeatures();
    bindOwnFunctions();
    SaveLogicToTmp::getInstance();
    Util::formatTalkContent = GameUtil::formatTalkContent;
    bindShared();
    addDebugCommandsAndHelp();
}

MaybeText CoreGameLib::updateExcel(const Ref<Bytes>& bytes, std::string_view fileName, const MaybeText& key) {
    const auto file = UpdateVersionLogic::getInstance()->saveFileFun(bytes, fileName, key);
    // The caller gets the path of the saved file, or nothing when saveFileFun() gave no file.
    return file ? MaybeText(file->nativePath()) : std::nullopt;
}

void CoreGameLib::bindEngine() const {
    // Publishing getInstance itself hands the object to the caller, who then calls its methods.
    publish(pluginObj, "zloading", ZLoading::getInstance);
    publish(pluginObj, "zloadingDispose", ZLoading::hiddenDispose);
    // The defaults line up with the parameters, so a call with one argument gets ZAlert::CANCEL as
    // its second.
    publish(pluginObj, "zalert", Function(ZAlert::show).withDefaults({{}, ZAlert::CANCEL}));
    publish(pluginObj, "saveToTmpLogic",
            [](std::string_view path, const Ref<Bytes>& bytes) { SaveToTmpLogic::save(path, bytes); });
    publish(pluginObj, "filterJuqing", ParseJuqingbiao::filterJuqing);

    // The two listener functions below are bound to the installer fetched here, so adding and
    // removing reach the same object. Unlike the entries made with onSingleton(), they do not
    // follow a later instance.
    const auto installer = UpdateVersionLogic::getInstance();
    publish(pluginObj, "updateExcel", updateExcel);
    publish(pluginObj, "addUpdateFileListener", {installer, &UpdateVersionLogic::addUpdateFileListener});
    publish(pluginObj, "removeUpdateFileListener",
            {installer, &UpdateVersionLogic::removeUpdateFileListener});

    publish(pluginObj, "formatEatObj", GameUtil::formatEatObj);
    publish(pluginObj, "checkSkillCon", GameUtil::checkSkillCon);
    publish(pluginObj, "getSkillObject", GameUtil::getSkillObject);
    publish(pluginObj, "addUIStateModifyListener", GameUtil::addUIStateModifyListener);
    publish(pluginObj, "removeUIStateModifyListener", GameUtil::removeUIStateModifyListener);
    publish(pluginObj, "checkIsHold", GameUtil::checkIsHold);
}

void CoreGameLib::bindStages() const {
    // Some names here give out the logic object, such as this one, while others, such as
    // addFollower, run one of its methods directly.
    publish(pluginObj, "showCurrScript", ShowCurrScriptLogic::getInstance);
    publish(pluginObj, "showStageLogic", ShowStageLogic::getInstance);
    publish(pluginObj, "addFollower", onSingleton(&ShowStageLogic::addFollower));
    publish(pluginObj, "storyLogic", StoryLogic::getInstance);
    publish(pluginObj, "storyLogicGetLoadArr", StoryLogic::getLoadArr);
    // This name and the next lead to the same method, and callers may use either.
    publish(pluginObj, "bossUIShow", onSingleton(&ZBossUI::show));
    publish(pluginObj, "showBossUI", onSingleton(&ZBossUI::show));
    publish(pluginObj, "showMap", onSingleton(&ShowMapLogic::showMap));
    publish(pluginObj, "startMap", onSingleton(&ShowMapLogic::startMap));
    publish(pluginObj, "showHome", onSingleton(&ShowHomeLogic::show));
    publish(pluginObj, "startHome", onSingleton(&ShowHomeLogic::start));
}

// The services and screens answer with an object that raises "close" when they end.
void CoreGameLib::bindFeatures() const {
    // Published as it is, the function takes both the id and the mode from the caller. The entries
    // below that open the handbook for one purpose fix the mode themselves.
    publish(pluginObj, "uiShowHandBook", showHandbook);
    publish(pluginObj, "契约之书", showHandbook);
    publish(pluginObj, "竞技场收服",
            [](const MaybeText& id) { return showHandbook(id, Handbook::kContractArena); });
    publish(pluginObj, "复活召唤兽", [] { return showHandbook({}, Handbook::kRevive); });
    // "契约之书调试 b_25 1": opens the handbook at that soul, in that mode.
    DebugUDP::addCommend("契约之书调试", Function([](std::string_view parameter) {
                             // For "b_25 1" the blank is at 4, which gives the id b_25 and the
                             // mode 1. Without a blank the whole text is the id and the mode is 0,
                             // and an empty id is passed on as none.
                             const size_t blank = parameter.find(' ');
                             const std::string id(parameter.substr(0, blank));
                             const int type = blank == std::string_view::npos
                                                  ? 0
                                                  : Value(Text(parameter.substr(blank + 1))).toInt();
                             showHandbook(id.empty() ? MaybeText() : MaybeText(id), type);
                         }),
                         "显示契约之书的调试");
    // What the method returns goes back to the caller, who needs that object to hear its "close".
    // A method bound here should therefore return it.
    publish(pluginObj, "技能之书", onSingleton(&SkillBook::show));
    publish(pluginObj, "修理", onSingleton(&FixLogic::start));
    publish(pluginObj, "铸造", onSingleton(&CastLogic::start));
    publish(pluginObj, "吃饭", onSingleton(&CookLogic::start));
    publish(pluginObj, "恢复体力", onSingleton(&RecoverHP::start));
    publish(pluginObj, "黑魔导士对话", onSingleton(&HeimodaoshiTalk::start));
    publish(pluginObj, "魂石召唤", onSingleton(&SoulExchange::start));
    publish(pluginObj, "挑战斗技场", onSingleton(&ArenaLogic::start));
    publish(pluginObj, "继续挑战斗技场", onSingleton(&ArenaLogic::cstart));
    publish(pluginObj, "竞技场对话逻辑", onSingleton(&ArenaTalkLogic::start));
    publish(pluginObj, "伙伴竞技场", onSingleton(&PartnerArena2::start));
    publish(pluginObj, "招募引导", onSingleton(&ZMYD::show));
    publish(pluginObj, "十连抽引导", [] { return SLCYD::getInstance()->show(); });
    publish(pluginObj, "强化引导", [] { return QHYD::getInstance()->show(); });
    publish(pluginObj, "竞技场收服引导", [] {
        // The guide is shown, but the handbook is returned, so the caller waits for the handbook
        // to close and not for the guide.
        ShoufuNGLogic::getInstance()->show();
        return Handbook::getInstance();
    });
    // This entry and the four after it make a new object at each call instead of asking a
    // singleton. The constructor takes no arguments, so whatever the caller passes has no
    // influence.
    publish(pluginObj, "装备召唤兽引导", [] { return make<EquipZHSYD>(); });
    publish(pluginObj, "召唤兽道具使用引导", [] { return make<UseZHSYD>(); });
    publish(pluginObj, "召唤引导", [] { return make<ZHYD>(); });
    publish(pluginObj, "大地图进入引导", [] { return make<MAPYD>(); });
    publish(pluginObj, "获得技能之书", [] { return make<GetSkillBookLogic>(); });
}

void CoreGameLib::bindOwnFunctions() const {
    publish(pluginObj, "showLoadingLabel", showLoadingLabel);
    // Going through argument() lets a call from the table leave arguments out, which then arrive
    // as null.
    publish(pluginObj, "剧情不触发", [](Args a) { return checkIsStorying(argument(a, 0)); });
    publish(pluginObj, "复活动画", reviveMovie);
    publish(pluginObj, "turnStageAction", turnStageAction);
    // A call with only the first argument passes null for the story id and the story list.
    publish(pluginObj, "debugStoryCurrScript",
            [](Args a) { debugStoryCurrScript(argument(a, 0), argument(a, 1), argument(a, 2)); });
    // A checkExcelObj that the table already has is kept. This is why the test must come before
    // publishing.
    if (!pluginObj["checkExcelObj"])
        publish(pluginObj, "checkExcelObj",
                [](Args a) { checkExcelObj(argument(a, 0), argument(a, 1), argument(a, 2)); });
}

void CoreGameLib::bindShared() {
    // The lambda reads Util::skewtype at each call, so a later change is seen. Publishing the
    // value itself would freeze it.
    publish(Util::pluginObj, "getSkewtype", [] { return Util::skewtype; });
    // The help text is stored under the same name as the function, so the two must be renamed
    // together.
    Util::classdoc.set("getSkewtype",
                       Util::parseClassDocStr("getSkewtype 内容变体：和谐版与不同角色会改变部分剧情和特效，"
                                              "和谐版为hexie():String"));
    publish(Util::pluginObj, "addContralTypeModifyListener", ZContralView::addContralTypeModifyListener);
    publish(Util::pluginObj, "removeContralTypeModifyListener",
            ZContralView::removeContralTypeModifyListener);
    publish(Util::pluginObj, "getContralType", ZContralView::contralType);
    Util::classdoc.set(
        "getContralType",
        Util::parseClassDocStr(
            "getContralType 获得是按上是跳界还是按上是跳的状态，返回1代表上为跳界，返回2代表上是跳():int"));
    // The defaults follow the order of the parameters: type is 0, moveScale 1, delay 1000 and num
    // 10. The first two places are left empty, and mcName at the end has no entry.
    publish(Util::pluginObj, "vampireEffect",
            onSingleton(&VampireEffect::start).withDefaults({{}, {}, 0, 1, 1000, 10, 0.2, 0.05, "吸血蝙蝠"}));
    Util::classdoc.set(
        "vampireEffect",
        Util::parseClassDocStr("vampireEffect(bp:BasicPerson,endLabel:String,type:int,moveScale:Number,"
                               "delay:Number,num:int,numScale:Number,underAttackNumScale:Number,"
                               "libStr:String,mcName:String):void"));
    publish(Util::pluginObj, "周期boss战斗开始", onSingleton(&CycleFightLogic::start));
    // cycleBoss() and cycleBossHead() can be called in either order. The first call draws and
    // stores the boss, and the other finds it stored as long as its soul has not been won.
    publish(Util::pluginObj, "周期boss", cycleBoss);
    publish(Util::pluginObj, "周期boss头像", cycleBossHead);
    publish(Util::pluginObj, "周期boss检测", cycleBossCheck);
    // This gives the whole list of candidates, while the check above only tells whether there is
    // one.
    publish(Util::pluginObj, "getBossArr", getBossArr);
}

}  // namespace quorin
