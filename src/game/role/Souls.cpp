/*
 * Keeps the partners' souls as entries of the list soulArr in soulObj, and the hero's own pieces
 * and star in record_. Several of the methods take an empty id to mean the hero, or all recruited
 * partners. As a rule a change is made in place on the live entry and is accompanied by a save and
 * an event, so that the store and the screens follow. Entries are appended through findOrAppend
 * alone, which opens the store first.
 */
#include <algorithm>

#include "game/actor/ZGameSprite.h"
#include "game/role/RecordLists.h"
#include "game/role/RoleInfo.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Drops.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/GameData.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr int kMostStars = 5;
/// The plain key of the kill counts, by soul id.
constexpr Key kKillsKey = "dieSoul";

/// Stars are paid for in thought only: the stored count is that of all the pieces ever gathered.
int piecesLeft(const Value& gathered, int star) {
    double left = gathered.toInt();
    // The first star has its price too: with 45 pieces gathered, star 2 and prices of 10 and 20,
    // 15 are left. Stars beyond kMostStars take nothing more off.
    for (int step = 1; step <= std::min(star, kMostStars); ++step) {
        left -= Util::staticObj[fmt::format("星级{}", step)].toInt();
    }
    return std::max(0, toInt(left));
}

// A new entry holds just its id and is not saved here; the caller fills it in and calls saveSoul.
Value findOrAppend(RoleInfo& role, std::string_view id) {
    role.openSoulStore();
    if (Value soul = role.getSoul(id)) return soul;

    const Value soul = Value::record({{"id", id}});
    role::listAt(role.soulObj, "soulArr").push(soul);
    return soul;
}

/// Reports an amount under the name of a monster row, if there is one.
void reportByName(Key event, const Value& row, double amount) {
    if (row) Util::saveSDK(event, Value::record({{row["name"].str(), amount}}));
}

}  // namespace

// Reads the store while soulObj is still null, then puts an empty record in place of anything that
// is not a record, so that soulArr has something to hang on. Later calls keep what is already
// loaded.
void RoleInfo::openSoulStore() {
    if (!soulObj) soulObj = SaveLogic::getInstance()->readFromSql(soulKey.view());
    if (!soulObj.isRecord()) soulObj = Value::record();
}

int RoleInfo::star() const {
    return std::max(1, record_.opt("star").toInt());
}

int RoleInfo::soulNum() const {
    return piecesLeft(record_.opt("soulNum"), star());
}

int RoleInfo::getSoulStar(const Value& sobj) const {
    return sobj.opt("star").intOr(1);
}

int RoleInfo::getSoulNumByObj(const Value& sobj) const {
    return sobj ? piecesLeft(sobj["num"], getSoulStar(sobj)) : soulNum();
}

// With an id, the answer is the total of pieces ever gathered, not what is left after the stars;
// getSoulNumByObj gives the latter. With no id it is a different count, that of the recruited
// souls.
int RoleInfo::getSoulNum(std::string_view id) const {
    if (!id.empty()) return getSoul(id).opt("num").toInt();

    int recruited = 0;
    for (const Value& soul : getSoulArr().items()) recruited += soul["isShow"].truthy();
    return recruited;
}

void RoleInfo::addSoulNum(std::string_view id, int num, bool isCut) {
    if (id.empty()) return;
    // Makes the sign agree with isCut and rules out zero: a cut of 0 becomes -1, and a gain of 0
    // becomes 1.
    num = isCut ? std::min(num, -1) : std::max(num, 1);

    // A soul stone is an item whose row names the soul it belongs to, so a stone without a row is
    // dropped. A plain id goes on even without a monster row.
    const bool isStone = id.starts_with("魂石:");
    const Value row = isStone ? Util::getRandomPropData(id) : getMosterData(id);
    if (isStone && !row) return;
    const std::string soulId = isStone ? row["id"].str() : std::string(id);

    // Pieces of the hero's own model count for the hero: if job() is 3, both the id "3" and a row
    // whose model is "3" end here, and no soul entry is made.
    if (const std::string heroModel = std::to_string(job());
        soulId == heroModel || row.opt("model") == heroModel) {
        if (!record_) return;
        record_.set("soulNum", role::countAfter(record_["soulNum"], num));
        Util::saveSDK("获得伙伴碎片", Value::record({{"主角碎片", num}}));
        announce(EVENT_DATA_CHANGE);
        return saveRoleInfo();
    }

    const Value soul = findOrAppend(*this, soulId);
    soul.set("num", role::countAfter(soul["num"], num));
    reportByName("获得伙伴碎片", row, num);
    saveSoul(soul);
    announce(EVENT_SOUL_MODIFY, soul);
}

// Compares the present star with the one that the total of pieces would allow: at star 2, a total
// good for star 3 gives true. A partner must also be recruited.
bool RoleInfo::isUpStar(std::string_view sid) const {
    if (sid.empty()) return star() < Util::getStarByNum(record_.opt("soulNum").toInt());

    const Value soul = getSoul(sid);
    return soul.opt("isShow") && getSoulStar(soul) < Util::getStarByNum(soul["num"].toInt());
}

// Raises by one star a call, even if the pieces would allow more. The pieces stay untouched, since
// piecesLeft works out the cost from the star.
void RoleInfo::upStar(std::string_view id) {
    if (!isUpStar(id)) return;

    const Value owner = id.empty() ? record_ : getSoul(id);
    owner.set("star", (id.empty() ? star() : getSoulStar(owner)) + 1);
    announce(EVENT_DATA_CHANGE);
    if (const Value name = id.empty() ? Value("主角") : getMosterData(id).opt("name")) {
        Util::saveSDK("伙伴升星", Value::record({{"伙伴名字", name}}));
    }
    id.empty() ? saveRoleInfo() : saveSoul(owner);
}

// With an id this is the live entry, and changes to it reach the store. With no id it is a list of
// copies of the recruited partners, the strongest first.
Value RoleInfo::getSoul(std::string_view id) const {
    if (!id.empty()) return role::findLast(getSoulArr(), "id", id);

    const auto partners = make<List>();
    for (const Value& soul : getSoulArr().items()) {
        if (!soul["isShow"]) continue;

        // The copy keeps the computed "zl" out of the stored entry.
        const Value copy = soul.deepCopy();
        copy.set("zl", Util::callPlugin("getFightingCapacity", copy).toInt());
        partners->push(copy);
    }
    partners->sort([](const Value& a, const Value& b) { return a["zl"].toNumber() > b["zl"].toNumber(); });
    return role::unlessEmpty(partners);
}

Value RoleInfo::getSoulArr() const {
    return role::lookUp(soulObj, "soulArr");
}

// Recruits a soul once; a second call changes nothing. Pieces gathered before that lie in the same
// entry and are kept.
void RoleInfo::addSoul(std::string_view id, const Value& info, const Value& srcData) {
    if (id.empty()) return;
    const Value soul = findOrAppend(*this, id);
    if (soul["isShow"]) return;

    soul.set("srcData", srcData);
    soul.set("info", info);
    soul.set("isShow", true);
    if (const Value row = getMosterData(id)) {
        const std::string name = row["name"].textOr(row["model"].str());
        Util::saveSDK("获得魂", Value::record({{"魂名字", name}}));
        Util::showTip(fmt::format("获得:“<font color='#{}'>{}之魂”</font>",
                                  Util::getQualityColor(row["quality"].str()), name));
    }
    saveSoul(soul);
    announce(EVENT_SOUL_MODIFY, soul);
}

void RoleInfo::addSoulExp(std::string_view id, double expNum) {
    const Value soul = role::findLast(getSoulArr(), "id", id);
    // A NaN would stay in the stored experience for good, as each later sum would be NaN too.
    if (!soul || isNaN(expNum)) return;

    const Value info = role::branch(soul, "info");
    // The level is worked out from the experience each time, so asking before and after the gain
    // shows whether it rose. A gain from level 4 to 6 gives one tip, naming level 6.
    const auto levelNow = [&] { return getLevelInfoFromExp(info["exp"].toNumber()).opt("lv").intOr(1); };
    const int before = levelNow();
    info.set("exp", info["exp"].numberOr(0) + expNum);

    const Value row = getMosterData(id);
    reportByName("伙伴经验", row, expNum);
    const std::string subject = row ? fmt::format("伙伴：“{}”", row["name"].str()) : "伙伴";
    if (const int level = levelNow(); level != before) {
        // Just a partner that is on the field needs new fight data. It gets a copy, so that
        // "levelup" does not enter the store.
        if (const auto fighter = getWhoBP(soul)) {
            const Value data = soul.deepCopy();
            data.set("levelup", true);
            fighter->setFightData(data);
        }
        Util::showTip(fmt::format("{}等级提升到了{}级！", subject, level));
    } else {
        Util::showTip(fmt::format("{}增加了{}点经验！", subject, Value(expNum)));
    }
    saveSoul(soul);
    announce(EVENT_DATA_CHANGE);
}

// A partner on the field takes the change as a difference: from 50 to 80 it is +30. Otherwise the
// value is written to the entry handed in and to the live one.
void RoleInfo::modifyWhoHP(double hp, const Value& who) {
    if (const auto fighter = getWhoBP(who)) {
        fighter->modifyHP(hp - fighter->hp, {}, kNaN, {}, /*isOverflow=*/true);
    } else {
        who.set("hp", hp);
        // Screens also hand in copies.
        const Value live = role::findLast(getSoulArr(), "id", who["id"].str());
        if (live) live.set("hp", hp);
        saveSoul(live ? live : who);
    }
    announce(EVENT_DATA_CHANGE);
}

bool RoleInfo::getIsEquipSoule(const Value& o) const {
    for (const Value& slot : getEquipItem().items()) {
        // Slots without a soul are passed over first, or an empty slot would match an entry
        // without an id.
        if (slot.opt("soulId") && slot["soulId"] == o.opt("id")) return true;
    }
    return false;
}

Value RoleInfo::getTeam(std::string_view str) {
    return record_ ? role::branch(role::branch(record_, "team"), str) : nullptr;
}

// The counts are read and written back as one record, which starts empty if nothing usable is
// stored.
void RoleInfo::addDieSoul(std::string_view id) {
    const auto store = SaveLogic::getInstance();
    const Value stored = store->getObject(kKillsKey);
    const Value kills = stored.isRecord() ? stored : Value::record();
    kills.set(id, role::countAfter(kills[id], 1));
    store->saveObject(kKillsKey, kills);
}

}  // namespace quorin
