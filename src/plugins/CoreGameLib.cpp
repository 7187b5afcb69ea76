#include "plugins/CoreGameLib.h"

#include "game/ui/ZFightUI.h"
#include "game/world/ZWorld.h"
#include "logic/rules/GameUtil.h"
#include "logic/service/MagicRenascence.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/storage/SaveLogicToTmp.h"
#include "logic/storage/SaveToTmpLogic.h"
#include "logic/story/StoryLogic.h"
#include "logic/tables/ParseJuqingbiao.h"
#include "logic/update/UpdateVersionLogic.h"
#include "plugins/PluginIdentity.h"
#include "runtime/Guard.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"
#include "ui/ZAlert.h"
#include "ui/ZLoading.h"

namespace quorin {
namespace {

const auto kClass =
    definePlugin<CoreGameLib>(
        "plugins.CoreGameLib",
        {.id = "CoreGameLibPlugin", .version = "0.0.1", .name = "游戏的基础库", .tip = "游戏基础库"})
        .method("disable", [](CoreGameLib&) {});

void publish(const Value& table, Key name, const Function& function) {
    table.set(name, function);
}

/// The choices that the debug console offers for "testclass".
void listTestScenes() {
    for (const char* scene :
         {"TestFilter",     "TestBook",      "TestSkill",     "TestDebugUI", "TestHuanzhuang",
          "TestAI",         "TestEmbedFont", "TestSort",      "TestCamera",  "TestLongzi",
          "TestChangeSkin", "TestOptimize",  "TestMP4Player", "TestLight",   "TestMap",
          "TestDoujichang", "TestMemory",    "TestMapEffect", "TestBug1",    "TestZParticle"}) {
        Util::testParameterArr.push(fmt::format("com.velkor.quorin.test.{}", scene));
    }
}

void showLoadingLabel(std::string_view text) {
    if (ZLoading::instance && ZLoading::instance->isShowing) ZLoading::instance->showLabel(text);
}

}  // namespace

Ref<CoreGameLib> CoreGameLib::instance;

Ref<CoreGameLib> CoreGameLib::getInstance() {
    if (!instance) instance = make<CoreGameLib>();
    return instance;
}

void CoreGameLib::init(const Value&, const Value& table) {
    ZFightUI::ZFightUIClass = "com.velkor.quorin.ui.ZFightUI2";
    ZWorld::playWeather = GameUtil::playWeather;
    Util::checkCon = GameUtil::checkConByName();
    MagicRenascence::getInstance();
    listTestScenes();

    pluginObj = table;
    bindEngine();
    bindStages();
    bindFeatures();
    bindOwnFunctions();
    SaveLogicToTmp::getInstance();
    Util::formatTalkContent = GameUtil::formatTalkContent;
    bindShared();
    notBuilt("CoreGameLib::addDebugCommandsAndHelp");
}

MaybeText CoreGameLib::updateExcel(const Ref<Bytes>& bytes, std::string_view fileName, const MaybeText& key) {
    const auto file = UpdateVersionLogic::getInstance()->saveFileFun(bytes, fileName, key);
    return file ? MaybeText(file->nativePath()) : std::nullopt;
}

void CoreGameLib::bindEngine() const {
    publish(pluginObj, "zloading", ZLoading::getInstance);
    publish(pluginObj, "zloadingDispose", ZLoading::hiddenDispose);
    publish(pluginObj, "zalert", Function(ZAlert::show).withDefaults({{}, ZAlert::CANCEL}));
    publish(pluginObj, "saveToTmpLogic",
            [](std::string_view path, const Ref<Bytes>& bytes) { SaveToTmpLogic::save(path, bytes); });
    publish(pluginObj, "filterJuqing", ParseJuqingbiao::filterJuqing);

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
    publish(pluginObj, "showCurrScript", ShowCurrScriptLogic::getInstance);
    publish(pluginObj, "showStageLogic", ShowStageLogic::getInstance);
    publish(pluginObj, "addFollower", [] { notBuilt("ShowStageLogic::addFollower"); });
    publish(pluginObj, "storyLogic", StoryLogic::getInstance);
    publish(pluginObj, "storyLogicGetLoadArr", [] { notBuilt("StoryLogic::getLoadArr"); });
    publish(pluginObj, "bossUIShow", [] { notBuilt("ZBossUI::show"); });
    publish(pluginObj, "showBossUI", [] { notBuilt("ZBossUI::show"); });
    publish(pluginObj, "showMap", [] { notBuilt("ShowMapLogic::showMap"); });
    publish(pluginObj, "startMap", [] { notBuilt("ShowMapLogic::startMap"); });
    publish(pluginObj, "showHome", [] { notBuilt("ShowHomeLogic::show"); });
    publish(pluginObj, "startHome", [] { notBuilt("ShowHomeLogic::start"); });
}

// The services and screens answer with an object that raises "close" when they end.
void CoreGameLib::bindFeatures() const {
    publish(pluginObj, "uiShowHandBook", [] { notBuilt("Handbook::show"); });
    publish(pluginObj, "契约之书", [] { notBuilt("Handbook::show"); });
    publish(pluginObj, "竞技场收服", [] { notBuilt("Handbook::show"); });
    publish(pluginObj, "复活召唤兽", [] { notBuilt("Handbook::show"); });
    publish(pluginObj, "技能之书", [] { notBuilt("SkillBook::show"); });
    publish(pluginObj, "修理", [] { notBuilt("FixLogic::start"); });
    publish(pluginObj, "铸造", [] { notBuilt("CastLogic::start"); });
    publish(pluginObj, "吃饭", [] { notBuilt("CookLogic::start"); });
    publish(pluginObj, "恢复体力", [] { notBuilt("RecoverHP::start"); });
    publish(pluginObj, "黑魔导士对话", [] { notBuilt("HeimodaoshiTalk::start"); });
    publish(pluginObj, "魂石召唤", [] { notBuilt("SoulExchange::start"); });
    publish(pluginObj, "挑战斗技场", [] { notBuilt("ArenaLogic::start"); });
    publish(pluginObj, "继续挑战斗技场", [] { notBuilt("ArenaLogic::cstart"); });
    publish(pluginObj, "竞技场对话逻辑", [] { notBuilt("ArenaTalkLogic::start"); });
    publish(pluginObj, "伙伴竞技场", [] { notBuilt("PartnerArena2::start"); });
    publish(pluginObj, "招募引导", [] { notBuilt("ZMYD::show"); });
    publish(pluginObj, "十连抽引导", [] { notBuilt("SLCYD::show"); });
    publish(pluginObj, "强化引导", [] { notBuilt("QHYD::show"); });
    publish(pluginObj, "竞技场收服引导", [] { notBuilt("ShoufuNGLogic::show"); });
    publish(pluginObj, "装备召唤兽引导", [] { notBuilt("EquipZHSYD::construct"); });
    publish(pluginObj, "召唤兽道具使用引导", [] { notBuilt("UseZHSYD::construct"); });
    publish(pluginObj, "召唤引导", [] { notBuilt("ZHYD::construct"); });
    publish(pluginObj, "大地图进入引导", [] { notBuilt("MAPYD::construct"); });
    publish(pluginObj, "获得技能之书", [] { notBuilt("GetSkillBookLogic::construct"); });
}

void CoreGameLib::bindOwnFunctions() const {
    publish(pluginObj, "showLoadingLabel", showLoadingLabel);
    publish(pluginObj, "剧情不触发", [] { notBuilt("CoreGameLib::剧情不触发"); });
    publish(pluginObj, "复活动画", [] { notBuilt("CoreGameLib::复活动画"); });
    publish(pluginObj, "turnStageAction", [] { notBuilt("CoreGameLib::turnStageAction"); });
    publish(pluginObj, "debugStoryCurrScript", [] { notBuilt("CoreGameLib::debugStoryCurrScript"); });
    if (!pluginObj["checkExcelObj"])
        publish(pluginObj, "checkExcelObj", [] { notBuilt("CoreGameLib::checkExcelObj"); });
}

void CoreGameLib::bindShared() {
    publish(Util::pluginObj, "getSkewtype", [] { return Util::skewtype; });
    publish(Util::pluginObj, "addContralTypeModifyListener",
            [] { notBuilt("ZContralView::addContralTypeModifyListener"); });
    publish(Util::pluginObj, "removeContralTypeModifyListener",
            [] { notBuilt("ZContralView::removeContralTypeModifyListener"); });
    publish(Util::pluginObj, "getContralType", [] { notBuilt("ZContralView::contralType"); });
    publish(Util::pluginObj, "vampireEffect", [] { notBuilt("VampireEffect::start"); });
    publish(Util::pluginObj, "周期boss战斗开始", [] { notBuilt("CycleFightLogic::start"); });
    publish(Util::pluginObj, "周期boss", [] { notBuilt("CoreGameLib::周期boss"); });
    publish(Util::pluginObj, "周期boss头像", [] { notBuilt("CoreGameLib::周期boss头像"); });
    publish(Util::pluginObj, "周期boss检测", [] { notBuilt("CoreGameLib::周期boss检测"); });
    publish(Util::pluginObj, "getBossArr", [] { notBuilt("CoreGameLib::getBossArr"); });
}

}  // namespace quorin
