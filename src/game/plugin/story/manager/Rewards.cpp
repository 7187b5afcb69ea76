/*
 * Carries out the reward, inventory and mission keys found in a story row's params, mostly through
 * the role, and reports what was given with toasts. Grants that must not repeat first go through
 * takeMark, which records a key made of a kind and the row's number under the story's id. A pass
 * that finds the mark already there skips the grant, though several keys still show their toast.
 * The two functions that ask the player something return true once the question is up, and their
 * callbacks later call nextCG to move the story on. The caller must therefore end its pass on true
 * and go on with it on false.
 */
#include "game/actor/ZGameSprite.h"
#include "game/plugin/story/ZGamePlugin.h"
#include "game/plugin/story/manager/RewardKeys.h"
#include "game/plugin/story/manager/RowParams.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "logic/mission/MissionLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/State.h"
#include "ui/ZAlert.h"
#include "ui/book/Handbook.h"

// The rewards that stories hand out once per run, what they take away, what they equip, and the
// missions they change.

namespace quorin::story {
namespace {

constexpr std::string_view kMonsterTable = "guaiwuNPCbiao.jobj";
// Draws are saved and cleared under this prefix plus the key from the row, so both sides must
// build the name the same way.
constexpr std::string_view kRandomMonsterPrefix = "随机怪物_";
constexpr std::string_view kCoinSound = "收钱";
constexpr double kCoinSoundVolume = 5;
constexpr std::string_view kFontEnd = "</font>";
/// The toasts of the grants, up to their values.
constexpr std::string_view kGoldToast = "<font color='#ffffff'>钱:</font><font color='#f0d687'>+";
constexpr std::string_view kDiamondToast = "<font color='#ffffff'>钻:</font><font color='#f0d687'>+";
// The text stops right after the '#', so a caller has to append the bare colour, then "'>", the
// name and the closing tag. The equipment and item toasts are put together in the same way.
constexpr std::string_view kSoulStoneToast = "<font color='#ffffff'>获得魂石:</font><font color='#";
constexpr std::string_view kEquipToast = "<font color='#ffffff'>获得";
constexpr std::string_view kEquipToastColour = ":</font><font color='#";
constexpr std::string_view kItemToast = "<font color='#ffffff'>获得道具:</font><font color='#";
constexpr std::string_view kItemToastEnd = "个)</font>";
/// The fight bag's slot of the partner's soul.
constexpr int kSoulSlot = 5;
/// Items of these types go onto the item bar when a story gives them.
constexpr double kBarItemTypes[] = {4, 4.1};
/// The camera looks at the revive where the scene that uses the key has laid it out.
constexpr double kReviveCameraX = 4986;
constexpr double kReviveCameraRate = 0.1;
// The waits are nested, not parallel. Counted from the OK answer, payment comes at 500 ms, the
// toast at 500 + 1000 = 1500 ms, and the camera's return and the next story step at 500 + 2000 =
// 2500 ms.
constexpr double kRevivePayMs = 500;
constexpr double kReviveToastMs = 1000;
constexpr double kReviveCameraBackMs = 2000;
constexpr double kReviveGoOnMs = 2000;

RoleInfo& role() {
    return *RoleInfo::getInstance();
}

/// Whether the grant under that mark is still to be made; marks it as made.
bool takeMark(StoryManager& m, const StoryManager::RowPass& pass, std::string_view kind) {
    // The mark is written before the caller has given anything, so a caller that gets true must
    // make the grant itself. Later calls for the same story, kind and row get false.
    const MaybeText storyID = markStoryID(m);
    const std::string key = markKey(m, pass, kind);
    if (ZGamePlugin::isAddKey(storyID, key)) return false;
    ZGamePlugin::addKey(storyID, key);
    return true;
}

std::string colourOf(const Value& record) {
    return Util::getQualityColor(record.opt("quality").str());
}

// An id that the table lacks gives a value that is not a record, which callers test before they
// build a toast.
Value itemRecord(std::string_view id) {
    return role().prop.opt(Key(id));
}

Value equipRecord(std::string_view id) {
    return role().wuqi().opt(Key(id));
}

/// The owned pieces of a table id that are not worn, the last first.
Value looseEquipment(std::string_view id) {
    Value loose = Value::list();
    const Value owned = role().getEquipDataByDataId(id);
    // Walking backwards puts the newest list entry first: with pieces A, B (worn) and C the result
    // is C, A. Callers take element 0, here C. An empty list starts at -1 and skips the loop.
    for (int i = owned.size() - 1; i >= 0; --i) {
        if (!owned[i].opt("position").isPresent()) loose.push(owned[i]);
    }
    return loose;
}

/// The items of a list "id:count|id", in text order.
std::vector<std::pair<std::string, int>> itemList(std::string_view text) {
    std::vector<std::pair<std::string, int>> items;
    for (const std::string& item : text::split(text, "|")) {
        const auto [id, count] = splitAtColon(item);
        // The count falls back to 1 when it is missing, not a number or zero: "12:3|7|9:0" gives
        // 12 three times, 7 once and 9 once.
        int num = 1;
        if (count) {
            const double n = toNumber(text::trim(*count));
            if (!isNaN(n) && toInt(n) != 0) num = toInt(n);
        }
        // Without a colon the whole text is the id.
        items.emplace_back(count ? id : item, num);
    }
    return items;
}

// Pays an amount of gold or diamonds once per mark. A missing key or an amount of zero returns
// before the mark is taken, so neither uses it up.
void giveMoney(StoryManager& m, const StoryManager::RowPass& pass, Key key, std::string_view kind,
               bool isDiamond, std::string_view toast) {
    if (!isSet(pass.p, key)) return;
    const int n = toInt(numberOf(pass.p, key, 0));
    if (n == 0) return;
    // Only the payment depends on the mark. The sound and the toast below also run on a repeated
    // pass, where nothing is added.
    if (takeMark(m, pass, kind)) {
        if (isDiamond) {
            role().modifyDiamond(n, true, "剧情赠送钻石");
        } else {
            role().modifyGold(n, true, "剧情获得金币");
        }
    }
    guardQuietly([] { Util::playSound(kCoinSound, {}, {.volume = kCoinSoundVolume}); });
    Util::showTip(std::string(toast) + std::to_string(n) + std::string(kFontEnd));
}

// Takes pairs such as "a:x,b:y", draws one row from each named group of the monster table and
// saves which one it was. A pair without a colon, or one naming a group that is missing or empty,
// is skipped and the others still run.
void addRandomVariants(const std::string& pairs) {
    const Value table = ZAssetManager::getInstance()->readJson(Util::tablePath(kMonsterTable));
    for (const std::string& pair : text::split(pairs, ",")) {
        const auto [key, monsterKey] = splitAtColon(pair);
        if (!monsterKey) continue;
        const Value rows = table.opt("怪物表").opt(Key(*monsterKey));
        if (!rows.isList() || rows.size() == 0) continue;
        const Value row = Util::getRandomObj(rows);
        // A drawn row without a model saves nothing, so an earlier draw under that key stays in
        // force.
        if (!row.opt("model").truthy()) continue;
        // The draw returns the row and not its position, so the position is looked up by comparing
        // rows.
        int drawn = 0;
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].same(row)) drawn = i;
        }
        // The group key is saved with the index because the index means nothing alone: i = 2 with
        // k = "x" is the third row of group x.
        SaveLogic::getInstance()->saveObject(Key(std::string(kRandomMonsterPrefix) + key),
                                             Value::record({{"i", drawn}, {"k", *monsterKey}}));
    }
}

/// A partner's level, from the experience that its soul has gathered.
int soulLevel(const Value& soul) {
    // A soul keeps its experience in its `info`.
    return Handbook::getLvFromExp(soul.opt("info").opt("exp").numberOr(0));
}

}  // namespace

MaybeText markStoryID(StoryManager& m) {
    // The manager's own id is used as it is when set. A story that was not resumed and has no id
    // yet gets the empty value back.
    if (m.storyID || !m.isResumed) return m.storyID;
    // A story resumed past its id row may never run that row: its marks still belong to that id.
    for (const Value& row : m.dataObj.items()) {
        if (const Value id = row.opt("id"); id.truthy()) {
            // The id found is stored in the manager, so later marks use the same one without
            // another search. The first row with a truthy id wins.
            m.storyID = id.str();
            break;
        }
    }
    return m.storyID;
}

namespace {

/// Whether `o` is the copy that a delayed row with an id is worked on as: the row's columns without its id,
/// and without the delay items already used.
bool isDelayedCopyOf(const Value& row, const Value& o) {
    // A copy is recognised by its missing id, so a row that never had one cannot match here.
    if (!row.isRecord() || !row.has("id") || o.has("id")) return false;
    for (const auto& [key, value] : row.entries()) {
        // These two columns are expected to differ: the id is dropped from the copy and the delay
        // is used up.
        if (key == "id" || key == "delay") continue;
        if (!o.has(key) || !o[key].same(value)) return false;
    }
    // The first loop finds columns that are missing or changed, this one finds columns the row
    // never had. Both are needed for the two to count as the same row.
    for (const auto& [key, value] : o.entries()) {
        if (key != "delay" && !row.has(key)) return false;
    }
    return true;
}

}  // namespace

// Builds the name under which a grant is marked, from the kind and the row's one-based place in
// the story. The row at position 3 with the kind "道具" gives "道具_4". Changing this format would
// make marks already saved unrecognisable, and their rewards would be given again.
std::string markKey(StoryManager& m, const StoryManager::RowPass& pass, std::string_view kind) {
    // The row's own number: a delayed row runs its rewards after the story has gone on.
    int number = m.index;
    // Remembers the first row that looks like the source of a delayed copy, but the search goes
    // on, because an exact match further down takes precedence.
    std::optional<int> copied;
    for (int i = 0; i < m.dataObj.size(); ++i) {
        if (m.dataObj[i].same(pass.o)) {
            copied = i;
            break;
        }
        if (!copied && isDelayedCopyOf(m.dataObj[i], pass.o)) copied = i;
    }
    // With no match at all, the manager's current index stands as the number.
    if (copied) number = *copied + 1;
    return std::string(kind) + "_" + std::to_string(number);
}

// The draw comes before the removal, so a row that names the same key in both ends with it
// cleared. Removal takes a single key, not a list, and overwrites the saved draw with null.
void drawRandomMonsters(const StoryManager::RowPass& pass) {
    if (isSet(pass.p, "随机怪物生成")) addRandomVariants(valueOf(pass.p, "随机怪物生成"));
    if (isSet(pass.p, "随机怪物移除"))
        SaveLogic::getInstance()->saveObject(
            Key(std::string(kRandomMonsterPrefix) + valueOf(pass.p, "随机怪物移除")), Value(nullptr));
}

bool offerPartnerRevive(StoryManager& m, const StoryManager::RowPass& pass) {
    if (!present(pass.p, "检测召唤兽复活")) return false;
    // Set only after the alert has been shown. Every early return below leaves it false, so the
    // pass carries on as if the key were absent.
    bool asked = false;
    guard("检测召唤兽复活:", [&] {
        const std::string soulId =
            role().getEquipItem().opt(Key(std::to_string(kSoulSlot))).opt("soulId").str();
        if (soulId.empty()) return;
        const Value soul = role().getSoul(soulId);
        // Only a soul flagged as dead leads to a question.
        if (!soul.isRecord() || !soul.opt("isDie").truthy()) return;
        const Value monster = role().getMosterData(soulId);
        if (!monster.isRecord()) return;
        const double cost = Handbook::getExpendFromLV(soulLevel(soul));
        // Without enough gold the question is not asked at all. This only decides whether to ask;
        // the payment is checked again when it is made.
        if (isNaN(cost) || role().gold() < cost) return;
        const std::string partner = monster.opt("name").str();
        // The answer and the timers run after this function has returned, so they hold a Ref to
        // the manager instead of using the parameter.
        const Ref<StoryManager> self(&m);
        const Value question = Value("是否要花费<font color='#ffff33'>" + toText(cost) +
                                     "</font>金币复活伙伴:<font color='#6666ff'>" + partner + "</font>");
        ZAlert::show(question, ZAlert::OK | ZAlert::CANCEL, Function([self, soul, cost, partner](int answer) {
                         // Declining moves the story on at once, with no camera move and no waits.
                         if (answer != ZAlert::OK) {
                             self->nextCG();
                             return;
                         }
                         if (const auto world = ZWorld::instance)
                             world->moveTo(kReviveCameraX * Util::powerScale, kNaN, kReviveCameraRate);
                         if (const auto stage = ShowStageLogic::instance; stage && stage->user)
                             stage->user->hiddenBubble();
                         ZSetTimeout::setTimeout(
                             Function([self, soul, cost, partner] {
                                 // The result of the payment decides the revival, since the gold
                                 // may have changed between the question and this moment.
                                 if (role().modifyGold(-toInt(cost), true, "复活伙伴")) {
                                     // The death flag and the stored hp are both removed before
                                     // the soul is saved, so the saved soul carries neither.
                                     soul.remove("isDie");
                                     soul.remove("hp");
                                     role().saveSoul(soul);
                                     ZSetTimeout::setTimeout(
                                         Function([partner] {
                                             Util::showTip("已经成功复活:“" + partner + "”");
                                             guardQuietly([] {
                                                 if (const Function play =
                                                         Util::pluginObj.opt("复活动画").asFunction())
                                                     play();
                                             });
                                         }),
                                         kReviveToastMs);
                                 }
                                 // The world and the stage are fetched afresh when the timer
                                 // fires, because either may be gone two seconds later.
                                 ZSetTimeout::setTimeout(Function([] {
                                                             const auto world = ZWorld::instance;
                                                             const auto stage = ShowStageLogic::instance;
                                                             if (world && stage && stage->user)
                                                                 world->moveTo(stage->user->x(), kNaN,
                                                                               kReviveCameraRate);
                                                         }),
                                                         kReviveCameraBackMs);
                                 // Paid or not, the story goes on: the question was answered.
                                 ZSetTimeout::setTimeout(Function(self.get(), &StoryManager::nextCG),
                                                         kReviveGoOnMs);
                             }),
                             kRevivePayMs);
                     }));
        asked = true;
    });
    return asked;
}

// Handles souls, soul stones and money in a fixed order. Removal has no mark and runs on each
// pass; because it comes first, a row that removes and adds the same soul ends with the soul
// added, provided the mark was still free.
void grantRewards(StoryManager& m, const StoryManager::RowPass& pass) {
    const Value& p = pass.p;
    if (isSet(p, "移除亡魂")) role().removeSoul(valueOf(p, "移除亡魂"));
    if (isSet(p, "添加亡魂") && takeMark(m, pass, "亡魂")) {
        const std::string id = valueOf(p, "添加亡魂");
        // The mark is used up even when the soul is already owned, so this row will not add it
        // again if it is lost later.
        if (!role().getSoul(id).isRecord()) role().addSoul(id);
    }
    // Unlike money, the stones and their toasts both sit behind the mark, so a repeated pass shows
    // nothing. One mark covers the whole list.
    if (isSet(p, "获得魂石") && takeMark(m, pass, "魂石")) {
        const Value list = m.addString(valueOf(p, "获得魂石"));
        for (const Value& item : list.items()) {
            const std::string id = item["k"].str();
            const int count = item["num"].toInt();
            role().addSoulNum(id, count);
            if (const Value monster = role().getMosterData(id); monster.isRecord())
                Util::showTip(std::string(kSoulStoneToast) + colourOf(monster) + "'>" +
                              monster.opt("name").str() + " (" + std::to_string(count) + "个)" +
                              std::string(kFontEnd));
        }
    }
    giveMoney(m, pass, "钱", "钱", false, kGoldToast);
    giveMoney(m, pass, "钻", "钻", true, kDiamondToast);
}

void learnSkill(const StoryManager::RowPass& pass) {
    if (!isSet(pass.p, "学会技能")) return;
    const auto [id, level] = splitAtColon(valueOf(pass.p, "学会技能"));
    // "id:3" teaches level 3. A missing or unreadable level counts as 1.
    role().learnSkill(id, level ? toInt(numberIn(*level).value_or(1)) : 1);
}

void giveEquipment(StoryManager& m, const StoryManager::RowPass& pass) {
    const Value& p = pass.p;
    // Buying takes no mark, in contrast to the gift below.
    if (isSet(p, "购买装备武器")) role().buyAndEquip(valueOf(p, "购买装备武器"));
    if (isSet(p, "获得装备")) {
        const std::string id = valueOf(p, "获得装备");
        if (takeMark(m, pass, "装备")) role().buyEquip(id, {}, 0);
        // The toast depends on the table record and not on the mark, so it appears on a repeated
        // pass too.
        if (const Value record = equipRecord(id); record.isRecord()) {
            const std::string kind = record.opt("position").equalsText("1") ? "武器" : "防具";
            Util::showTip(std::string(kEquipToast) + kind + std::string(kEquipToastColour) +
                          colourOf(record) + "'>" + record.opt("name").str() + std::string(kFontEnd));
        }
    }
}

// Asks whether to put on a piece the player owns but does not wear. An unknown id or no loose
// piece returns false without a question, and the pass goes on.
bool offerEquip(StoryManager& m, const StoryManager::RowPass& pass) {
    if (!isSet(pass.p, "装备提示")) return false;
    const std::string id = valueOf(pass.p, "装备提示");
    const Value record = equipRecord(id);
    const Value loose = looseEquipment(id);
    if (!record.isRecord() || loose.size() == 0) return false;
    // The piece is chosen when the question is asked, and that same piece is equipped on OK. Both
    // answers lead to nextCG, otherwise the story would stay stopped.
    const Value piece = loose[0];
    const Ref<StoryManager> self(&m);
    ZAlert::show(Value("是否现在装备上:" + record.opt("name").str()), ZAlert::OK | ZAlert::CANCEL,
                 Function([self, piece](int answer) {
                     if (answer == ZAlert::OK) role().setEquip(piece["id"].str());
                     self->nextCG();
                 }));
    return true;
}

// Equips, removes items, removes equipment and gives items, in that order. Only the giving is
// marked; the other three act on each pass.
void changeInventory(StoryManager& m, const StoryManager::RowPass& pass) {
    const Value& p = pass.p;
    if (isSet(p, "装备")) {
        for (const std::string& id : text::split(valueOf(p, "装备"), ",")) {
            const Value loose = looseEquipment(id);
            if (loose.size() > 0) role().setEquip(loose[0]["id"].str());
        }
    }
    if (isSet(p, "移除道具")) {
        for (const std::string& pair : text::split(valueOf(p, "移除道具"), ",")) {
            const auto [id, count] = splitAtColon(pair);
            // At least one is taken: "7:3" removes three, while "7", "7:0" and "7:-2" each remove
            // one.
            const int num = count ? std::max(1, toInt(numberIn(*count).value_or(1))) : 1;
            role().sellItem(id, num, 0);
        }
    }
    if (isSet(p, "移除装备")) {
        for (const std::string& id : text::split(valueOf(p, "移除装备"), ",")) {
            // All owned pieces count here, worn ones included, and the first is taken, whereas
            // equipping picks from the unworn ones, last first. Each id in the list removes one
            // piece.
            const Value owned = role().getEquipDataByDataId(id);
            if (owned.size() > 0) role().sellEquip(owned[0]["id"].str(), 0);
        }
    }
    if (isSet(p, "获得道具")) {
        // Taken once for the whole list, before the loop. Asked per item, it would let only the
        // first one through, as they share one key.
        const bool isGranting = takeMark(m, pass, "道具");
        const auto items = itemList(valueOf(p, "获得道具"));
        // Items are handled from the last in the text to the first, which also sets the order of
        // their toasts.
        for (auto item = items.rbegin(); item != items.rend(); ++item) {
            const auto& [id, count] = *item;
            guardQuietly([&] {
                if (isGranting) role().buyItem(id, count, 0);
                const Value record = itemRecord(id);
                if (!record.isRecord()) return;
                const double type = record.opt("type").toNumber();
                // Placing the item on the bar does not depend on the mark, so a repeated pass does
                // it again without giving the item.
                if (std::find(std::begin(kBarItemTypes), std::end(kBarItemTypes), type) !=
                    std::end(kBarItemTypes))
                    role().setEquipItem(id);
                Util::showTip(std::string(kItemToast) + colourOf(record) + "'>" + record.opt("name").str() +
                              "(" + std::to_string(count) + std::string(kItemToastEnd));
            });
        }
    }
}

// Clearing runs before the three keyed changes, so a row can drop every mission and take a new one
// in the same pass.
void changeMissions(const StoryManager::RowPass& pass) {
    const Value& p = pass.p;
    if (present(p, "移除所有任务")) {
        if (const auto switcher = ShowCurrScriptLogic::instance;
            switcher && switcher->currGameStageInfo.isRecord())
            switcher->currGameStageInfo.remove("missionObj");
        role().clearMission();
    }
    const auto missions = MissionLogic::getInstance();
    // The order of this table is the order of work: a mission named under both the first and the
    // second key is added before it is set as finished. A new mission key needs only another entry
    // here.
    const struct {
        Key key;
        void (*apply)(MissionLogic&, const std::string&);
    } kinds[] = {
        {"接任务", [](MissionLogic& logic, const std::string& id) { logic.addMission(id); }},
        {"任务完成", [](MissionLogic& logic, const std::string& id) { logic.setMissionFinById(id, true); }},
        {"任务移除", [](MissionLogic& logic, const std::string& id) { logic.removeMission(id); }},
    };
    for (const auto& kind : kinds) {
        if (!isSet(p, kind.key)) continue;
        const auto ids = text::split(valueOf(p, kind.key), "|");
        // Ids are applied from the last to the first, so "1|2|3" handles 3, then 2, then 1.
        for (auto id = ids.rbegin(); id != ids.rend(); ++id) kind.apply(*missions, *id);
    }
}

}  // namespace quorin::story
