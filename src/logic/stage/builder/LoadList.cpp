/*
 * Collects in initModelArr the libraries a stage needs before it can be shown, and fills
 * initShowNPC and initShowMoster with the rows that pass their conditions. initLoad resets this
 * state, runs the list methods in a fixed order and hands the same array to ShowTalkLogic and, for
 * fights, to ParseMosterLogic. Later steps read what earlier ones stored: uiType picks the
 * branches, parseObj supplies the warID for table lookups, and listWeapon needs the userLib_ set
 * by listHero. With the scene data check requested, a fight enters initLoad twice. completeLoad
 * ends the run by calling the caller's callback.
 */
#include "game/role/RoleInfo.h"
#include "game/ui/ZContralView.h"
#include "logic/mission/MissionLogic.h"
#include "logic/rules/Conditions.h"
#include "logic/session/GameConnect.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/Preload.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/StageKinds.h"
#include "logic/talk/ShowTalkLogic.h"
#include "platform/module/Module.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Drops.h"
#include "tooles/util/ScreenEffects.h"
#include "tooles/util/State.h"
#include "ui/ZLoading.h"

namespace quorin {
namespace {

using C = ShowStageLogic;

// The followerEnable value that keeps partners out of a stage; an absent or different value leaves
// them enabled.
constexpr std::string_view kFollowerOff = "否";
/// The gold blade light, which every fight loads whatever the weapon's element.
constexpr std::string_view kGoldBladeLight = "金刀光特效";

Value readTable(std::string_view name) {
    return ZAssetManager::getInstance()->getLibObj(name);
}

bool holds(const Value& con) {
    return GameUtil::checkCon(con);
}

std::string jobId() {
    return std::to_string(RoleInfo::getInstance()->job());
}

/// The combat numbers' full health of a partner record, on a copy of the player's side.
double fullHealth(const Value& soul) {
    const Function format = Util::plugin("formatFightData");
    // Without the plugin the result is NaN. Comparisons with NaN are false, so listPartners then
    // leaves a living partner's hp as it is.
    if (!format) return kNaN;
    // The copy keeps the changed group out of the partner record, which listPartners may save
    // afterwards.
    const Value copy = soul.shallowCopy();
    copy.set("group", "-1");
    // When the plugin returns something other than a record, hp is read from the copy that was
    // passed to it.
    const Value formatted = format(copy);
    return (formatted.isRecord() ? formatted : copy).opt("hp").toNumber();
}

}  // namespace

// With isCheckSceneData set, a fight returns early and the callback repeats the call with the flag
// false, so the second pass does the loading. Nothing below the check has run by then, and the
// members still describe the previous stage.
void ShowStageLogic::initLoad(const Value& parseObj, const Function& finRet, const Value& argas,
                              bool isCheckSceneData) {
    const Value stage = parseObj["stage"];
    const std::string ownType = stage.opt("uiType").str();
    if (!StageKinds::isFight(ownType)) {
        ParseMosterLogic::getInstance()->jiesuan();
        clearStageInfo();
    }
    if (isCheckSceneData && StageKinds::isFight(ownType)) {
        if (ZLoading::instance) ZLoading::instance->showLabel("正在获取用户场景数据");
        // The lambda holds a Ref to this object as well as copies of the arguments, so they all
        // outlive this call until the callback runs.
        const auto again = [this, self = Ref<C>(this), parseObj, finRet, argas] {
            initLoad(parseObj, finRet, argas, false);
        };
        SaveLogic::getInstance()->checkServerVerFromKey("ff_" + stage.opt("sceneID").str(), again);
        return;
    }

    music_.isMusicLoad = false;
    isNoDefaultDieLogic = false;
    stageObj = stage;
    addEntryMissions();
    // listPartners and the other list methods branch on uiType, so it is set before them. A stage
    // without a type takes the default kind here, while the checks above used the raw text.
    uiType = ownType.empty() ? std::string(StageKinds::kDefault) : ownType;
    Util::uiType = uiType;
    initModelArr = Value::list();
    if (!StageKinds::isFight(uiType) && uiType != StageKinds::kWorldMap)
        SaveLogic::getInstance()->saveObject("mapDie", nullptr);
    listPartners();

    // The previous parseObj has to be read before the member is overwritten below, since it
    // decides whether this is another stage and supplies the parent ids. Reloading the same warID
    // and sceneID skips recordParent, so a stage does not become its own parent.
    const Value previous = this->parseObj;
    const bool isOtherStage = previous.isAbsent() || previous.opt("warID") != parseObj.opt("warID") ||
                              previous.opt("sceneID") != parseObj.opt("sceneID");
    if (isOtherStage) recordParent(previous, parseObj);
    const Value parent = parentStageObj;
    Util::saveSDK("inStage",
                  Value::record({{"warID", parseObj.opt("warID")},
                                 {"sceneID", parseObj.opt("sceneID")},
                                 {"pwarID", parent.opt("warID").isPresent() ? parent.opt("warID")
                                                                            : parent.opt("sceneID")}}));

    npcs_.activeConCatch = nullptr;
    this->parseObj = parseObj;
    initShowNPC = Value::record();
    initShowMoster = Value::list();
    // In a house listHero returns without setting userLib_, so this reset is what makes listWeapon
    // skip its work there.
    userLib_.reset();
    RoleInfo::getInstance()->userWQLib.clear();
    initFinRet_ = finRet;
    initArgas_ = argas;

    listIcons();
    // A stage without a model stops here: listStageModel has already started the error script, and
    // completeLoad is not reached.
    if (!listStageModel()) return;
    listMusic();
    listTownNPCs();
    for (const Value& saved :
         lastFirst(ShowCurrScriptLogic::getInstance()->currGameStageInfo.opt("stageStatus").opt("parr")))
        addModel(saved.opt("libName"), "person");
    if (const Value partner = RoleInfo::getInstance()->getCurrZhaohuanData(); partner.isPresent())
        addModel(partner.opt("model"), "person");
    ShowTalkLogic::getInstance()->initLoad(initModelArr, initShowNPC);
    listHero();
    if (const Value weather = stageObj.opt("weather"); weather.isPresent()) {
        weather_ = PinYinUtil::toPinyin(weather.str());
        addModel("weather_" + *weather_, "effect");
    }
    listWeapon();

    if (StageKinds::isFight(uiType)) {
        ParseMosterLogic::getInstance()->initLoad(stageObj, initModelArr, bind(&C::completeLoad));
    } else {
        completeLoad();
    }
}

// The callback and its arguments are taken out of the members before the call. A second
// completeLoad therefore does nothing, and a callback that starts another initLoad can store new
// values without having them cleared afterwards.
void ShowStageLogic::completeLoad() {
    if (const Function finRet = std::exchange(initFinRet_, nullptr))
        guardQuietly([&] { finRet(std::exchange(initArgas_, {})); });
}

// Absent or empty models are dropped here, so callers can pass optional fields unchecked. Entries
// are appended without a search for duplicates, and par is stored only when present.
void ShowStageLogic::addModel(const Value& model, std::string_view dir, const Value& par) {
    if (model.isAbsent() || model.str().empty()) return;
    const Value entry = Value::record({{"model", model}, {"dir", dir}});
    if (par.isPresent()) entry.set("par", par);
    initModelArr.push(entry);
}

// Ids are separated by "|" and added from last to first: "3|7" adds 7, then 3.
void ShowStageLogic::addEntryMissions() {
    const Value missions = stageObj.opt("addMission");
    if (missions.isAbsent() || !holds(stageObj.opt("addMissionCon"))) return;
    guardQuietly([&] {
        std::vector<std::string> ids = text::split(missions.str(), "|");
        for (auto id = ids.rbegin(); id != ids.rend(); ++id) MissionLogic::getInstance()->addMission(*id);
    });
}

// Needs uiType, stageObj and initModelArr to be set. Outside fights it first restores the equipped
// partners, then lists the models of those that are not dead; slots without a soulId or a known
// soul are skipped.
void ShowStageLogic::listPartners() {
    const auto role = RoleInfo::getInstance();
    const bool isEnabled = stageObj.opt("followerEnable") != kFollowerOff;
    for (const Value& slot : role->getEquipItem().items()) {
        const Value soulId = slot.opt("soulId");
        if (soulId.isAbsent()) continue;
        const Value soul = role->getSoul(soulId.str());
        if (soul.isAbsent()) continue;

        if (!StageKinds::isFight(uiType) && isEnabled) {
            // Partners come back whole outside fights.
            bool isChanged = false;
            // Restoring means removing the stored fields, not writing a full value. A dead partner
            // loses both isDie and hp; a living one loses hp only when it is below full, so 40 of
            // 100 is removed and 100 of 100 stays.
            if (soul.opt("isDie").truthy()) {
                isChanged = soul.remove("isDie");
                soul.remove("hp");
            } else if (soul.opt("hp").isPresent() && soul["hp"].toNumber() < fullHealth(soul)) {
                isChanged = soul.remove("hp");
            }
            if (isChanged) role->saveSoul(soul);
        }
        // This check follows the restore, so it judges the record as just changed. In a fight
        // nothing was restored and a dead partner stays off the list.
        if (!isEnabled || checkSoulDie(soul)) continue;
        addModel(role->getMosterData(soulId.str()).opt("model"), "person");
    }
}

// Moving from sceneID 3 to 5 leaves sceneID 5 in the record and 3 in its parent. With no previous
// stage and isSaveStageInfo unset, the record is left untouched and its stored parent is reused.
void ShowStageLogic::recordParent(const Value& previous, const Value& next) {
    const auto switcher = ShowCurrScriptLogic::getInstance();
    const Value record = switcher->currGameStageInfo;
    if (previous.isAbsent() && !switcher->isSaveStageInfo) {
        parentStageObj = record.opt("parent");
        return;
    }
    if (record.isRecord()) {
        record.set("sceneID", next.opt("sceneID"));
        record.set("warID", next.opt("warID"));
        // With no previous stage the parent already in the record is kept, not replaced by empty
        // ids.
        if (previous.isPresent()) {
            record.set("parent", Value::record({{"sceneID", previous.opt("sceneID")},
                                                {"warID", previous.opt("warID")}}));
        }
    }
    switcher->isSaveStageInfo = false;
    keepHeroForNextStage();
    parentStageObj = record.opt("parent");
}

void ShowStageLogic::listIcons() {
    const Value ico = stageObj.opt("ico");
    if (ico.isAbsent()) return;

    const Value icons =
        ZAssetManager::getInstance()->readJson(fmt::format("res/{}/maptubiao.jobj", Util::vmDir));
    const std::vector<std::string> ids = text::split(ico.str(), ";");
    // The split ids are kept on the stage in their written order, while the loop below lists the
    // models from last to first.
    stageObj.set("icoArr", Value(ids));
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        const Value row = icons.opt(*id);
        // A row may be a list of variants, of which the first is used.
        const Value icon = row.isList() ? row[0] : row;
        if (icon.opt("model").isPresent() && holds(icon.opt("con"))) addModel(icon["model"], "ico");
    }
}

// Returns false only when the stage names no model. The model text may offer choices separated by
// "|" and may name a clip after a colon.
bool ShowStageLogic::listStageModel() {
    const Value modelText = stageObj.opt("model");
    if (modelText.isAbsent() || modelText.str().empty()) {
        ShowCurrScriptLogic::getInstance()->parse({}, Util::staticObj.opt("错误跳转场景").maybeText());
        return false;
    }
    std::string model = modelText.str();
    if (text::contains(model, "|"))
        model = Util::getRandomStr(Value(text::split(model, "|"))).value_or(model);
    stageMC_ = "root";
    // The search starts at index 1, so a leading colon is no separator. "town:night" gives the
    // library "town" and the clip "night"; plain "town" keeps the clip "root". The clip name must
    // be taken before the text is cut.
    if (const size_t cut = model.find(':', 1); cut != std::string::npos) {
        stageMC_ = model.substr(cut + 1);
        model = model.substr(0, cut);
    }
    stageModel_ = PinYinUtil::toPinyin(model);

    const bool isMap = uiType == StageKinds::kWorldMap;
    const std::string folder = isMap ? "maps" : "stage";
    // The library is read right away because its clip's isCave property decides whether the cave
    // models join the list.
    const Value lib = ZAssetManager::getInstance()->readLibObj(stageModel_, folder);
    const Value clip = lib.isPresent() ? ZAssetManager::getInstance()->getMCObject(lib, stageMC_) : Value();
    if (clip.opt("property").opt("isCave").truthy()) Util::addLoadCave(initModelArr);
    if (isMap) listWorldMapHeads();

    addModel(stageModel_, folder);
    addModel("liziku", "effect");
    addModel("qipao", "zui");
    // Houses and the world map get neither the control model nor the "effect" library.
    if (!StageKinds::isHouse(uiType) && !isMap) {
        addModel(ZContralView::contralModel(), "other");
        addModel("effect", "other");
    }
    return true;
}

// Rows that pass go into initShowNPC, and their models are listed as heads. Entering the world map
// also clears three saved fight keys.
void ShowStageLogic::listWorldMapHeads() {
    const auto save = SaveLogic::getInstance();
    for (const Key key : {Key("fightStoryId"), Key("本场收服boss战斗已完成"), Key("fightMosterGroup")})
        save->saveObject(key, nullptr);

    const Value rows = readTable("daditu.jobj").opt("怪物NPC").opt(stageObj.opt("sceneID").str());
    for (const auto& [key, found] : rows.entries()) {
        const Value row = found.isList() ? found[0] : found;
        if (row.opt("model").isAbsent()) continue;
        // The two conditions work in opposite ways: a row is left out when hcon is met, and also
        // when con is not.
        if (GameUtil::checkCon(row.opt("hcon"), {}, false) || !holds(row.opt("con"))) continue;
        if (row.opt("chance").isPresent() && !Util::getChance(row["chance"].str())) continue;
        initShowNPC.set(key, row);
        // A row with an area is still shown, but no head is loaded for it.
        if (row.opt("area").isPresent()) continue;

        std::string model = row["model"].str();
        if (model.starts_with("脚本:")) {
            // The text after the prefix names the plugin that supplies the model. If it returns
            // nothing, the prefixed text stays as the model.
            const Value made = Util::callPlugin(Key(model.substr(std::string_view("脚本:").size())));
            if (made.isPresent()) model = made.str();
            row.set("model", model);
        }
        // The expanded text goes only into the load list; the row keeps its form with the brace.
        if (model.find('{', 1) != std::string::npos) model = Util::formatModel(model);
        addModel(model, "head");
    }
}

void ShowStageLogic::listMusic() {
    const Value music = stageObj.opt("music");
    if (music.isAbsent()) return;

    // The original name is saved before music is overwritten with its pinyin form. An existing
    // srcmusic shows that the conversion was done, so a stage entered again is not converted
    // twice; initMusic reads srcmusic.
    if (stageObj.opt("srcmusic").isAbsent()) {
        stageObj.set("srcmusic", music);
        stageObj.set("music", PinYinUtil::toPinyin(music.str()));
    }
    const std::string name = stageObj["music"].str();
    if (text::contains(name, Module::kExtension)) addModel(name, "sound");

    const auto connect = GameConnect::instance;
    // Only a change of music moves the hold: the old library is released and queued for
    // preloading, and the new one is held. stageMusic itself is left for setStageMusic to update.
    if (!connect || music_.stageMusic == name) return;
    if (music_.stageMusic) {
        connect->removeHoldLibArr(*music_.stageMusic);
        Preload::getInstance()->addPreload(*music_.stageMusic);
    }
    connect->addHoldLibArr(name);
}

void ShowStageLogic::listTownNPCs() {
    const bool isHouse = StageKinds::isHouse(uiType);
    const Value rows = readTable("chengzhenNPC.jobj").opt(parseObj.opt("warID").str());
    for (const auto& [key, row] : rows.entries()) {
        if (key.view() == "undefined" || !row.isRecord()) continue;
        if (GameUtil::checkCon(row.opt("hcon"), {}, false) || !holds(row.opt("con"))) continue;
        initShowNPC.set(key, row);
        row.remove("d");
        // Delaying needs both the row's flag and enabled preloading. A delayed NPC is already in
        // initShowNPC; only its model is left out of the list.
        const bool isDelayed = row.opt("delayLoad") == "1" && Preload::enable;
        if (!isDelayed) addModel(row.opt("model"), isHouse ? "hperson" : "person");
    }
}

// Houses show no hero. Other stages outside fights use the city library, such as "2_city" for job
// 2, and fights use the plain job id.
void ShowStageLogic::listHero() {
    if (StageKinds::isHouse(uiType)) return;
    if (!StageKinds::isFight(uiType)) {
        userLib_ = jobId() + "_city";
        addModel(*userLib_, "person");
        return;
    }
    addModel("UIFight2", "ui");
    listPlacedMonsters();
    userLib_ = jobId();
    addModel(*userLib_, "person");
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(*userLib_, "person");
    // The hero's library is read during listing because the skill effects to load are worked out
    // from its root clip and the fight skills.
    const Value lib = assets->readLibObj(*userLib_, "person");
    const Value clip = lib.isPresent() ? assets->getMCObject(lib, "root") : Value();
    const Value effects = RoleInfo::getInstance()->checkSkillEffectLoad(
        clip, RoleInfo::getInstance()->getFightData().opt("skill"), true);
    for (const Value& effect : effects.items()) addModel(effect.opt("model"), effect.opt("dir").str());
}

void ShowStageLogic::listPlacedMonsters() {
    const auto role = RoleInfo::getInstance();
    const std::string warID = parseObj.opt("warID").str();
    const Value killed = ShowCurrScriptLogic::getInstance()->currGameStageInfo.opt("diePMoster");
    const Value rows = readTable("guaiwuNPCbiao.jobj").opt("坐标怪物").opt(warID);
    const std::vector<Value> ordered = lastFirst(rows);
    for (size_t back = 0; back < ordered.size(); ++back) {
        const Value row = ordered[back];
        // Turns the reversed position back into the table position: with three rows, the first one
        // visited has back 0 and index 2.
        const int index = static_cast<int>(ordered.size() - 1 - back);
        if (GameUtil::checkCon(row.opt("hcon"), {}, false) || !holds(row.opt("con"))) continue;
        std::string monsterId = row.opt("monsterId").str();
        if (monsterId.starts_with("随机boss:")) {
            // If no boss is drawn, the original text stays as the id. The result is written to the
            // row, so the row names the monster whose data it gets below.
            monsterId = ParseMosterLogic::getInstance()->getRandBoss(monsterId).value_or(monsterId);
            row.set("monsterId", monsterId);
        }
        const Value monster = role->getMosterData(monsterId);
        if (monster.opt("model").isAbsent()) continue;
        // For warID 12 and index 2 the id is "a_2_12". Kills are looked up in diePMoster by this
        // id, so moving rows that have no id of their own changes which kills they match.
        if (row.opt("id").isAbsent()) row.set("id", fmt::format("a_{}_{}", index, warID));
        if (killed.opt(row["id"].str()).truthy()) continue;

        row.set("data", monster);
        initShowMoster.push(row);
        const bool isDelayed = row.opt("delayLoad") == "1" && Preload::enable;
        if (!isDelayed) addModel(monster["model"], "person");
        if (row.opt("longziId").isPresent()) {
            const Value cage = role->getMosterData(row["longziId"].str());
            if (cage.opt("model").isPresent()) {
                // The cage data is attached even when loading is delayed; only the model entry is
                // left out.
                row.set("lzData", cage);
                if (!isDelayed) addModel(cage["model"], "person");
            }
        }
    }
}

void ShowStageLogic::listWeapon() {
    if (!userLib_) return;

    const auto role = RoleInfo::getInstance();
    const RoleInfo::WeaponLook look = role->weaponLook();
    const std::string weaponLib = look.library.empty() ? jobId() + "_wuqi" : look.library;
    if (StageKinds::isFight(uiType)) {
        // An empty blade light falls back to the gold one. Outside fights daoguang_ is reset, so
        // no light from an earlier fight remains.
        daoguang_ = look.daoguang.empty() ? std::string(kGoldBladeLight) : look.daoguang;
        addModel(PinYinUtil::toPinyin(*daoguang_) + ".zmc", "effect");
        addModel(PinYinUtil::toPinyin(kGoldBladeLight) + ".zmc", "effect");
    } else {
        daoguang_.reset();
    }

    const auto assets = ZAssetManager::getInstance();
    // A library loaded with another colour is loaded again with the new one.
    for (const Ref<LoadEntry>& entry : std::vector(assets->loadv())) {
        if (entry->fileName == PinYinUtil::toPinyin(weaponLib) + ".zmc" && !entry->par.equals(look.par)) {
            GameConnect::getInstance()->removeHoldLibArr(entry->fileName);
            assets->disposeLib(entry, true);
        }
    }
    if (weaponLib != role->userWQLib) {
        const auto connect = GameConnect::getInstance();
        if (!role->userWQLib.empty()) connect->removeHoldLibArr(role->userWQLib);
        connect->addHoldLibArr(weaponLib);
        role->userWQLib = weaponLib;
    }
    addModel(weaponLib, "other", look.par);
}

}  // namespace quorin
