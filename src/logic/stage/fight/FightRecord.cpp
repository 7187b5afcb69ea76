#include <cmath>
#include <string>

#include "game/actor/ZGameSprite.h"
#include "game/combat/PowerLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/reward/ExpSprite.h"
#include "game/role/RoleInfo.h"
#include "game/ui/ZFightUI.h"
#include "game/world/ZWorld.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/fight/FightSteps.h"
#include "platform/time/Timer.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "tooles/Log.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Codecs.h"
#include "tooles/util/Drops.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/GameData.h"
#include "tooles/util/State.h"

// The fight record "fightInfo": what a run of fight stages carries across stage switches, restarts and
// devices, until the settlement pays it out.

namespace quorin {
namespace {

using C = ParseMosterLogic;

constexpr std::string_view kStoreKey = "fightInfo";
constexpr int kEquipment = 2;
/// The experience that orbs added to the player's total during the run, as far as the record was saved.
constexpr Key kOrbExpKey = "orbExp";
/// The pieces of the gains whose pick-up was told. Kept in the record, so that a round started over, which
/// drops its unsaved gains, drops what was told of them too.
constexpr Key kToldKey = "toldPieces";

/// The wall-clock timer of the debounced save.
Timer::Id saveTimer = 0;

/// The gains, and what was told of them, as they stood when the section being fought began. A relaunch
/// fights a section that was not cleared again from its start, and its foes drop their coins and items
/// again, so a save made inside it keeps these in place of what its fallen foes have added since.
struct SectionStart {
    bool isHeld = false;
    Value gains;
    Value told;
};

SectionStart& sectionStart() {
    static SectionStart start;
    return start;
}

/// What a save writes: the record, with the gains of its section's start while a section is being fought.
Value recordToStore() {
    const SectionStart& start = sectionStart();
    if (!start.isHeld || !C::fightInfo.isRecord()) return C::fightInfo;
    const Value stored = C::fightInfo.shallowCopy();
    const auto keep = [&](Key key, const Value& value) {
        value.isPresent() ? stored.set(key, Util::clone(value)) : (void)stored.remove(key);
    };
    keep("getObj", start.gains);
    keep(kToldKey, start.told);
    return stored;
}

Value minfo() {
    if (!C::fightInfo.isRecord()) C::fightInfo = Value::record();
    if (!C::fightInfo.opt("minfo").isRecord()) C::fightInfo.set("minfo", Value::record());
    return C::fightInfo["minfo"];
}

/// The key of a fighter of the player's side in the record: a partner's soul id, else its name, as a
/// follower's. The stage builder and the login look a partner up by its soul alone, alive or fallen.
std::string sideKey(const ZGameSprite& p) {
    const auto* person = dynamic_cast<const BasicPerson*>(&p);
    return person && !person->soulId.empty() ? person->soulId : p.name;
}

/// Writes one fighter of the player's side into the record; at a stage switch without its place.
Value setMInfo(const Ref<ZGameSprite>& p, Key key, bool isTurnStage) {
    const Value entries = minfo();
    if (!entries.opt(key).isRecord()) entries.set(key, Value::record());
    const Value entry = entries[key];
    if (!p->isDie) {
        entry.set("hp", p->hp);
        if (p->pl) entry.set("powerBL", p->pl->powerBL);
        entry.set("mcName", Value(p->mcName()));
        entry.set("bufferCatch", p->getSaveBufferCatchObj());
        entry.remove("isDie");
    } else {
        entry.set("isDie", true);
        entry.remove("hp");
        entry.remove("powerBL");
        entry.remove("bufferCatch");
    }
    if (isTurnStage) {
        entry.remove("x");
        entry.remove("line");
    } else {
        entry.set("x", p->x() / Util::powerScale);
        entry.set("line", p->line());
    }
    return entry;
}

void addNumber(const Value& gains, Key key, const Value& val) {
    const double add = val.toNumber();
    const double before = gains.opt(key).isPresent() ? gains[key].toNumber() : kNaN;
    gains.set(key, std::isnan(before) ? add : before + add);
}

void addItems(const Value& gains, const Value& val) {
    if (!val.isList()) return;
    if (!gains.opt("propArr").isList()) gains.set("propArr", Value::list());
    const Value items = gains["propArr"];
    for (const Value& item : lastFirst(val)) {
        const bool isEquipment = item.opt("type").toInt() == kEquipment;
        Value same;
        if (!isEquipment) {
            for (const Value& held : items.items()) {
                if (held.opt("type").toInt() != kEquipment && held.opt("pid").equals(item.opt("pid")))
                    same = held;
            }
        }
        if (same.isPresent()) {
            same.set("num", same.opt("num").toNumber() + item.opt("num").toNumber());
            continue;
        }
        const Value entry = Value::record({{"pid", item.opt("pid")}, {"num", item.opt("num").toNumber()}});
        if (item.opt("type").isPresent()) entry.set("type", item["type"]);
        if (item.opt("info").isPresent()) entry.set("info", item["info"]);
        items.push(entry);
    }
}

/// A soul piece gain; true when it is the one that lets the player recruit the partner.
bool addSoul(const Value& gains, const Value& val) {
    if (!gains.opt("soulNum").isRecord()) gains.set("soulNum", Value::record());
    const Value souls = gains["soulNum"];
    const std::string gid = val.opt("gid").str();
    const Key key{gid};
    const int num = std::max(val.opt("num").toInt(), 1);
    const int before = souls.opt(key).toInt();
    souls.set(key, before + num);

    const int owned = RoleInfo::getInstance()->getSoulNum(gid);
    const double needed =
        Util::staticObj.opt("星级1").isPresent() ? Util::staticObj["星级1"].toNumber() : kNaN;
    if (std::isnan(needed) || owned + before >= needed || owned + before + num < needed) return false;
    const Value monster = Util::getMosterData(gid).isPresent() ? Util::getMosterData(gid)
                                                               : RoleInfo::getInstance()->getMosterData(gid);
    if (monster.isPresent()) {
        const Value name = monster.opt("name").isPresent() ? monster["name"] : monster.opt("model");
        if (name.isPresent()) {
            const std::string colour = Util::getQualityColor(monster.opt("quality").str());
            Util::showTip(fmt::format("已经可以招募伙伴:“<font color='#{}'>{}”</font>", colour, name.str()));
        }
    }
    return true;
}

/// Adds what a potion healed to the hero's health in the stored record.
void addStoredHeal(const Value& record, double healed) {
    const auto hero = RoleInfo::getInstance()->user();
    if (!hero || hero->isDie) return;
    // The section starts over from the stored health, so what the potion healed goes onto that, the way
    // the potion itself stays drunk; the blows taken since stay undone with the section.
    if (!record.opt("minfo").isRecord()) record.set("minfo", Value::record());
    const Value entries = record["minfo"];
    Value base = entries.opt("user").opt("hp");
    if (!entries.opt("user").isRecord()) {
        // Nothing stored for the hero: he comes back with the health that the stage carried in, where
        // none means his full.
        const auto switcher = ShowCurrScriptLogic::getInstance();
        base = switcher->getFightObj("user_hp");
        if (!(base.toNumber() > 0)) return;
        entries.set("user", Value::record());
        const Value power = switcher->getFightObj("user_power");
        if (power.isNumber()) entries["user"].set("powerBL", power);
    }
    if (!base.isNumber()) return;
    const double before = base.toNumber();
    // A hero fed above his full keeps what he had; a heal itself stops at the full.
    entries["user"].set("hp", std::max(before, std::min(hero->maxHP, before + healed)));
}

}  // namespace

namespace fight {

Value warEntry(const Value& warID) {
    if (!C::fightInfo.isRecord()) C::fightInfo = Value::record();
    // The key views these characters, so they must outlive it.
    const std::string id = warID.str();
    const Key key{id};
    if (!C::fightInfo.opt(key).isRecord()) C::fightInfo.set(key, Value::record());
    return C::fightInfo[key];
}

}  // namespace fight

void ParseMosterLogic::saveFightInfo(double delay) {
    Timer::clear(saveTimer);
    saveTimer = 0;
    if (delay != 0) {
        static const Function later([] { saveFightInfo(0); });
        saveTimer = Timer::setTimeout(later, delay);
        return;
    }
    if (!fightInfo.isRecord()) fightInfo = Value::record();
    // The player's total, saved on its own, already holds what the orbs added; the record keeps that part
    // beside it, so that a run resumed after a restart does not pay it a second time.
    if (ExpSprite::fightStageExp != 0) {
        fightInfo.set(kOrbExpKey,
                      fightInfo.opt(kOrbExpKey).numberOr(0) + std::exchange(ExpSprite::fightStageExp, 0));
    }
    SaveLogic::getInstance()->saveToSql(kStoreKey, recordToStore());
    ShowCurrScriptLogic::getInstance()->saveCurrGameStageInfo();
}

void ParseMosterLogic::holdSectionStart() {
    SectionStart& start = sectionStart();
    if (start.isHeld) return;
    const Value record = fightInfo.isRecord() ? fightInfo : Value();
    start = {true, Util::clone(record.opt("getObj")), Util::clone(record.opt(kToldKey))};
}

void ParseMosterLogic::dropSectionStart() {
    sectionStart() = {};
}

void ParseMosterLogic::flushFightInfo() {
    if (saveTimer != 0) saveFightInfo(0);
}

void ParseMosterLogic::saveAfterClear() {
    if (isClearMoster && isClearSaved) saveCurrStatus();
}

void ParseMosterLogic::resetFightInfo() {
    Timer::clear(saveTimer);
    saveTimer = 0;
    const Value stored = SaveLogic::getInstance()->readFromSql(kStoreKey);
    // What was drunk stays drunk: the round starts over, the bag does not fill up again.
    const Value used = fightInfo.isRecord() ? fightInfo.opt("useItem") : Value();
    fightInfo = stored.isRecord() ? stored : Value::record();
    if (used.isRecord()) fightInfo.set("useItem", used);
}

void ParseMosterLogic::saveItemUses(double healed) {
    const Value uses = fightInfo.isRecord() ? fightInfo.opt("useItem") : Value();
    if (!uses.isRecord()) return;
    // A potion drunk is gone even if the game is closed before the fight is next saved. The rest of the
    // record waits for its own save: the gains of a section not yet cleared, saved without it, would be
    // paid a second time when the section is fought again.
    const auto store = SaveLogic::getInstance();
    const Value stored = store->readFromSql(kStoreKey);
    const Value record = stored.isRecord() ? stored : Value::record();
    record.set("useItem", uses);
    if (healed > 0) addStoredHeal(record, healed);
    store->saveToSql(kStoreKey, record);
}

double ParseMosterLogic::takeOrbExp() {
    const double saved = fightInfo.isRecord() ? fightInfo.opt(kOrbExpKey).numberOr(0) : 0;
    if (fightInfo.isRecord()) fightInfo.remove(kOrbExpKey);
    return saved + std::exchange(ExpSprite::fightStageExp, 0);
}

void ParseMosterLogic::noteToldPiece(std::string_view pid) {
    if (pid.empty() || !fightInfo.isRecord()) return;
    // Only the gains still to be paid count: what flies in over a win's board was paid with the board, and
    // noted, it would be taken off what the next fight entered from there keeps.
    int unpaid = 0;
    for (const Value& item : fightInfo.opt("getObj").opt("propArr").items()) {
        if (!item.opt("pid").equalsText(pid)) continue;
        unpaid += item.opt("type").toInt() == kEquipment ? 1 : item.opt("num").toInt();
    }
    const std::string id(pid);
    const Key key{id};
    const int seen = fightInfo.opt(kToldKey).opt(key).intOr(0);
    if (seen >= unpaid) return;
    if (!fightInfo.opt(kToldKey).isRecord()) fightInfo.set(kToldKey, Value::record());
    fightInfo[kToldKey].set(key, seen + 1);
}

Value ParseMosterLogic::takeToldPieces() {
    const Value told = fightInfo.isRecord() ? fightInfo.opt(kToldKey) : Value();
    if (fightInfo.isRecord()) fightInfo.remove(kToldKey);
    return told.isRecord() ? told : Value::record();
}

Value ParseMosterLogic::getFightInfo() const {
    return fightInfo;
}

Value ParseMosterLogic::getFightInfoByID(std::string_view id) const {
    const Value entry = fightInfo.opt("minfo").opt(Key(std::string(id)));
    return entry.isPresent() ? entry : Value(nullptr);
}

bool ParseMosterLogic::updateCurrStatus(bool isTurnStage) {
    const Ref<ZGameSprite> hero = ShowStageLogic::getInstance()->user;
    const Ref<ZWorld> world = ZWorld::instance;
    if (!hero || !world) return true;
    if (!fightInfo.isRecord()) fightInfo = Value::record();
    fightInfo.set("cdTimeObj", Util::clone(ZFightUI::cdTimeObj));
    fightInfo.set("fightTime", ZFightUI::fightTime);
    fightInfo.set("maxAttackNum", ZFightUI::maxAttackNum);
    fightInfo.set("maxHurtNum", ShowStageLogic::maxHurtNum);
    const auto role = RoleInfo::getInstance();
    setMInfo(hero, "user", isTurnStage).set("totalExp", role->getTotalExp());

    const auto persons = std::vector(world->persons);
    for (auto it = persons.rbegin(); it != persons.rend(); ++it) {
        const Ref<BasicPerson> p = *it;
        if (!p || p == hero || p->isDie || p->group() != hero->group() || p->fightData().isAbsent()) continue;
        const Value entry = setMInfo(p, Key(sideKey(*p)), isTurnStage);
        if (p->soulId.empty()) {
            entry.set("id", p->fightData().opt("id"));
            continue;
        }
        const Value soul = role->getSoul(p->soulId);
        if (soul.isAbsent()) continue;
        const Value soulExp = soul.opt("info").opt("exp");
        if (soulExp.isPresent()) entry.set("totalExp", soulExp);
        soul.set("hp", p->hp);
    }
    return true;
}

void ParseMosterLogic::saveCurrStatus(bool isTurnStage) {
    if (!isTurnStage && !isAutoSave) {
        Log::debug("未切换战斗画面的镜头清怪完成,因为有剧情为2的循环剧情，所以不做存储", Severity::Tip);
        return;
    }
    updateCurrStatus(isTurnStage);
    saveFightInfo();
}

bool ParseMosterLogic::setDieInfo(const Ref<ZGameSprite>& zg) {
    if (!zg) return true;
    // A fighter with neither a soul nor a name is looked up by nobody.
    const std::string key = sideKey(*zg);
    if (!key.empty()) setMInfo(zg, Key(key), true);
    return true;
}

Value ParseMosterLogic::addFightInfo(std::string_view key, const Value& val) {
    if (!fightInfo.isRecord()) fightInfo = Value::record();
    if (!fightInfo.opt("getObj").isRecord()) fightInfo.set("getObj", Value::record());
    const Value gains = fightInfo["getObj"];
    if (key == "coin" || key == "exp") {
        addNumber(gains, Key(std::string(key)), val);
    } else if (key == "propArr") {
        addItems(gains, val);
    } else if (key == "soulNum") {
        return addSoul(gains, val);
    }
    return nullptr;
}

void ParseMosterLogic::clearStage() {
    if (!warID) return;
    const Value entry = fight::warEntry(Value(*warID));
    if (!entry.opt("clearStage").truthy()) entry.set("clearStage", true);
}

}  // namespace quorin
