/*
 * Answers questions about scenes, fights, drops and bosses from the tables and the saved progress.
 * getSceneStar rates a scene through rateScene, rateDifficulty and getFightStar, and
 * getAllSceneStar gathers such ratings. getItemTarget goes through the scene rows with sourceIn
 * and dropsOf to find where an item is won. Stars and dispatches are read inside the callback of
 * checkServerVerFromKey, so they reach the caller through a function and not as a return value.
 * The boss functions share one saved record under kBossKey.
 */
#include "logic/rules/Scenes.h"

#include <algorithm>
#include <memory>
#include <ranges>

#include "logic/mission/MissionLogic.h"
#include "logic/rules/Conditions.h"
#include "logic/rules/FunctionLists.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Chance.h"
#include "tooles/util/State.h"

namespace quorin::GameUtil {
namespace {

constexpr std::string_view kDispatchKey = "paiqianObj";
constexpr Key kBossKey = "mapMoster";
constexpr std::string_view kBossMission = "周期随机boss";
// These numbers are also the keys of the saved fights and of the ratings, and less 1 they index
// the tips in sourceIn, so they must stay 1 to 3.
constexpr int kNormal = 1;
constexpr int kHard = 2;
constexpr int kLegendary = 3;

Value readTable(std::string_view prefix, std::string_view name) {
    return ZAssetManager::getInstance()->readJson(
        Util::tablePath(fmt::format("{}{}.jobj", prefix, PinYinUtil::toPinyin(name))));
}

/// Null for a scene without fights, such as the town, whose missing list is no fault to log.
Value battlefieldsOf(std::string_view sceneID) {
    const auto assets = ZAssetManager::getInstance();
    const std::string path =
        Util::tablePath(fmt::format("zhanchangbiao/stage_{}.jobj", PinYinUtil::toPinyin(sceneID)));
    return assets->hasTable(path) ? assets->readJson(path) : Value(nullptr);
}

std::vector<Value> sceneRows() {
    std::vector<Value> rows;
    for (const Value& row : ZAssetManager::getInstance()->getLibObj("ditupeizhibiao.jobj").items()) {
        if (row.isRecord() && row["sceneid"]) rows.push_back(row);
    }
    return rows;
}

/// {minStar, maxStar} of one difficulty, over each fight group once, walked from the last; null while a group
/// is unfought.
Value rateDifficulty(const Value& results, const Value& battlefields) {
    std::vector<std::string> rated;
    int least = 0;
    int most = 0;
    std::vector<Value> rows;
    for (const Value& row : battlefields.items()) rows.push_back(row);
    for (const Value& row : rows | std::views::reverse) {
        // Rows of this uiType and rows without a group take no part, so they cannot leave a
        // difficulty unrated.
        if (row["uiType"] == 1 || row["group"].isAbsent()) continue;
        const std::string group = row["group"].str();
        if (std::ranges::find(rated, group) != rated.end()) continue;
        rated.push_back(group);
        const Value result = results.opt(Key(group));
        if (result.isAbsent()) return nullptr;
        // For groups rated 3, 2 and 3, `least` goes 3, 2, 2 and `most` stays 3, which gives
        // {minStar: 2, maxStar: 3}.
        const int stars = getFightStar(result);
        most = std::max(most, stars);
        // A least of 0 counts as none yet: the next group's rating takes its place.
        if (least == 0 || stars < least) least = stars;
    }
    return least > 0 ? Value::record({{"minStar", least}, {"maxStar", most}}) : Value(nullptr);
}

// Goes by the weakest group of the hard and legendary fights. Without a hard rating it gives 1,
// and with hard alone 2 from a minStar of 2 upwards. With both, the lower minStar must reach 3 for
// 3 stars: hard 3 and legendary 2 give 2.
int starOf(const Value& rating) {
    if (!rating[kHard]) return 1;
    const int hard = rating[kHard]["minStar"].toInt();
    if (!rating[kLegendary]) return hard >= 2 ? 2 : 1;
    return std::min(hard, rating[kLegendary]["minStar"].toInt()) >= 3 ? 3 : 2;
}

Value rateScene(const Value& fights, const Value& battlefields) {
    if (!fights) return nullptr;
    const Value rating = Value::record();
    for (const int difficulty : {kNormal, kHard, kLegendary}) {
        if (const Value entry = rateDifficulty(fights[difficulty], battlefields))
            rating.put(difficulty, entry);
    }
    // A scene with no rated difficulty gives null and not a star of 1, so getAllSceneStar can show
    // it with 0.
    if (rating.size() == 0) return nullptr;
    rating.set("star", starOf(rating));
    return rating;
}

/// The rows that carry an item in the drop lists "a|b".
Value dropsOf(const Value& lists, std::string_view itemId) {
    const Value drops = Value::list();
    if (!lists) return drops;
    for (const std::string& name : text::split(lists.str(), "|")) {
        for (const Value& row : lastFirst(readTable("wpdlb/", name))) {
            if (row.opt("pid") == itemId) drops.push(row);
        }
    }
    return drops;
}

/// {retArr, arr, tipStr}; null when the scene never gives the item.
Value sourceIn(const Value& scene, std::string_view itemId) {
    // The tips stand in the order of the difficulties, since getPropTipStr gives 1 to 3 and the
    // index is one less: a result of 2 picks "2星派遣" or "困难关卡".
    static constexpr std::array kDispatchTips{"派遣", "2星派遣", "3星派遣"};
    static constexpr std::array kFightTips{"普通关卡", "困难关卡", "传奇关卡"};
    const Value source = Value::record();
    std::vector<std::string> tips;
    if (const Value drops = dropsOf(scene["rewardpaPQ"], itemId); drops.size() > 0) {
        source.set("retArr", drops);
        tips.emplace_back(kDispatchTips.at(getPropTipStr(drops) - 1));
    }
    const Value fights = Value::list();
    // Starts at the hardest and falls to the easiest fight that drops the item, so legendary and
    // normal together show "普通关卡".
    int easiest = kLegendary;
    for (const Value& battlefield : battlefieldsOf(scene["sceneid"].str()).items()) {
        const Value drops = dropsOf(battlefield["rewardpa"], itemId);
        if (drops.size() == 0) continue;
        fights.push(Value::record({{"sobj", battlefield}, {"retArr", drops}}));
        easiest = std::min(easiest, getPropTipStr(drops));
    }
    if (fights.size() > 0) {
        source.set("arr", fights);
        tips.emplace_back(kFightTips.at(easiest - 1));
    }
    if (tips.empty()) return nullptr;
    // Both ways of getting the item are joined in one text, such as “森林”2星派遣 或 普通关卡.
    source.set("tipStr", fmt::format("“{}”{}", scene["name"].str(), text::join(tips, " 或 ")));
    return source;
}

/// The bosses of this cycle, which begins anew whenever its mission has lapsed.
Value openBossStore() {
    Value bosses = SaveLogic::getInstance()->getObject(kBossKey);
    // The mission serves as the clock of the cycle. Once it reads as not taken it is taken anew,
    // and the bosses saved so far are dropped.
    if (const auto missions = MissionLogic::getInstance();
        missions->getMissionType(kBossMission) == MissionLogic::kNotTaken) {
        missions->addMission(kBossMission);
        bosses = nullptr;
    }
    if (bosses) return bosses;
    // The start time lies in the same record as the groups, so "time" must not be used as a group
    // id.
    bosses = Value::record({{"time", ZSetTimeout::getNow()}});
    SaveLogic::getInstance()->saveObject(kBossKey, bosses);
    return bosses;
}

// The first random boss in the order of lastFirst decides alone: if its condition fails, no later
// row is tried.
bool hasBoss(const Value& rows) {
    for (const Value& row : lastFirst(rows)) {
        if (row["monsterId"].str().starts_with("随机boss")) return checkCon(row["con"]);
    }
    return false;
}

// The second draw is made only when the first has failed, so its 30 applies to what the first
// leaves over.
std::string_view drawSoulLevel() {
    if (Util::randomProbability(5)) return "龙之魂";
    return Util::randomProbability(30) ? "鬼之魂" : "虎之魂";
}

// A group without a boss in this cycle is left alone, so getRandBossByID has to come first. An
// unchanged value is not saved again.
void setOnBoss(std::string_view groupID, Key field, const Value& value) {
    const Value bosses = SaveLogic::getInstance()->getObject(kBossKey);
    const Value boss = bosses.opt(groupID);
    if (!boss || boss[field] == value) return;
    boss.set(field, value);
    SaveLogic::getInstance()->saveObject(kBossKey, bosses);
}

}  // namespace

// Gives one star each for `hpBl` of at most 0.3, for a time within minFightTime and for using no
// item. A missing `hpBl` or time becomes NaN, which fails the comparison and earns nothing: `hpBl`
// 0.2, no time and 0 items make 2 stars.
int getFightStar(const Value& result) {
    if (!result) return 0;
    return (result["hpBl"].numberOr(kNaN) <= 0.3) + (result["fightTime"].numberOr(kNaN) <= minFightTime) +
           (result["useItemNum"].toInt() < 1);
}

void getSceneStar(const std::string& sceneID, const Function& retFun, const std::vector<Value>& argas) {
    const std::string key = "ff_" + sceneID;
    // The lambda copies what it needs, since it may run after this function has returned.
    SaveLogic::getInstance()->checkServerVerFromKey(key, [=] {
        callWith(retFun, rateScene(SaveLogic::getInstance()->readFromSql(key), battlefieldsOf(sceneID)),
                 argas);
    });
}

void getAllSceneStar(const Function& retFun) {
    const Value scenes = Value::list();
    for (const Value& row : sceneRows()) {
        // Only scenes that have both a dispatch reward list and a table of fights are listed.
        if (row["rewardpaPQ"] && battlefieldsOf(row["sceneid"].str())) {
            scenes.push(Value::record({{"sceneID", row["sceneid"]}, {"order", row["order"]}}));
        }
    }
    // With no scene there would be no callback to count down, so the caller gets its answer here.
    if (scenes.size() == 0) return static_cast<void>(retFun(nullptr));
    // The count is complete before the first request, so an answer that comes at once cannot bring
    // it to 0 early. Every callback shares it, and the last one delivers the list, in table order
    // whatever the order of the answers.
    const auto waiting = std::make_shared<int>(scenes.size());
    for (const Value& scene : scenes.items()) {
        getSceneStar(scene["sceneID"].str(), [=](const Value& rating) {
            scene.set("star", rating.opt("star").toInt());
            if (--*waiting == 0) retFun(scenes);
        });
    }
}

Value getItemTarget(std::string_view itemId) {
    const auto sources = make<List>();
    for (const Value& scene : sceneRows()) {
        if (const Value source = sourceIn(scene, itemId)) {
            sources->push(Value::record({{"sobj", scene}, {"order", scene["order"]}, {"obj", source}}));
        }
    }
    sources->sort([](const Value& a, const Value& b) {
        return text::compare(a["order"].toText(), b["order"].toText()) < 0;
    });
    // An item that no scene gives yields null, not an empty list.
    return sources->empty() ? nullptr : sources;
}

// Reads the difficulty from the start of each condition. One easy or unconditional row settles it
// at 1; otherwise a "2星" or "困难" row gives 2, and the rest 3. An empty list also gives 3, so
// sourceIn checks the size first.
int getPropTipStr(const Value& rows) {
    int easiest = kLegendary;
    for (const Value& row : rows.items()) {
        const std::string con = row["con"].str();
        if (con.empty() || con.starts_with("1星") || con.starts_with("普通")) return kNormal;
        if (con.starts_with("2星") || con.starts_with("困难")) easiest = kHard;
    }
    return easiest;
}

void getPaiqianData(const std::string& sceneID, const Function& retFun, const std::vector<Value>& argas) {
    SaveLogic::getInstance()->checkServerVerFromKey(kDispatchKey, [=] {
        callWith(retFun, SaveLogic::getInstance()->readFromSql(kDispatchKey).opt(sceneID), argas);
    });
}

void savePaiqianData(const std::string& sceneID, const Value& data, const Function& finRet,
                     const std::vector<Value>& argas) {
    SaveLogic::getInstance()->checkServerVerFromKey(kDispatchKey, [=] {
        const auto store = SaveLogic::getInstance();
        // The record is read after the version check and written back whole, so the dispatches of
        // other scenes are kept.
        Value dispatches = store->readFromSql(kDispatchKey);
        if (!dispatches) dispatches = Value::record();
        dispatches.set(sceneID, data);
        store->saveToSql(kDispatchKey, dispatches);
        if (finRet) finRet.apply(argas);
    });
}

Value getRandBossByID(std::string_view groupID, const Value& rows) {
    Value boss = nullptr;
    if (groupID.empty()) return boss;
    guardQuietly([&] {
        const Value bosses = openBossStore();
        // A boss is drawn only while the group has none, so its soul level stays the same for the
        // whole cycle. If the condition does not hold nothing is saved, and the next call tests it
        // again.
        if (!bosses[groupID] && hasBoss(rows ? rows : getMosterGroupByID(groupID))) {
            bosses.set(groupID, Value::record({{"sslv", drawSoulLevel()}}));
            SaveLogic::getInstance()->saveObject(kBossKey, bosses);
        }
        // An exception before this point leaves `boss` null, so a failure looks to the caller like
        // a group without a boss.
        if (bosses[groupID]) boss = bosses[groupID];
    });
    return boss;
}

void saveRandBoosMeet(std::string_view groupID, std::string_view monsterId) {
    setOnBoss(groupID, "meet", monsterId);
}

void saveRandBoss(std::string_view groupID, bool isFin) {
    setOnBoss(groupID, "isFin", isFin);
}

// Null, not an empty list, when no row of that sheet entry carries the group's id.
Value getMosterGroupByID(std::string_view groupID, std::string_view warID) {
    std::vector<Value> rows = lastFirst(readTable("", "guaiwuNPCbiao").opt("怪物组").opt(warID));
    std::erase_if(rows, [&](const Value& row) { return row.opt("id") != groupID; });
    return rows.empty() ? Value(nullptr) : Value(rows);
}

// Each hook's result is multiplied by 5, so 3 becomes 15. The plugin "getLVOutMoney" decides for
// both values: without it money and experience are 0.
Value getStageObjFromLV(int level) {
    const auto basis = [&](Key hook) {
        return Util::plugin("getLVOutMoney") ? toInt(Util::callPlugin(hook, level).toNumber() * 5) : 0;
    };
    return Value::record({{"money", basis("getLVOutMoney")}, {"exp", basis("getLVOutEXP")}});
}

// "a:b" gives {model: "a", mcName: "b"}. Without a colon there is no `mcName`, and an empty text
// gives an empty record.
Value formatStageModel(std::string_view model) {
    const Value parts = Value::record();
    if (!model.empty()) parts.set("model", text::before(model, ":"));
    if (text::contains(model, ":")) parts.set("mcName", text::piece(model, ":", 1));
    return parts;
}

// Records spell the field in two ways; `warID` wins when both are present.
Value getWarID(const Value& record) {
    if (!record) return nullptr;
    return record["warID"].isPresent() ? record["warID"] : record["warid"];
}

}  // namespace quorin::GameUtil
