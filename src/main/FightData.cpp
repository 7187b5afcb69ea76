#include <algorithm>
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/role/RoleInfo.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "main/ZHitNumLogic.h"
#include "runtime/Strings.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

/// The side of the player; fight data may hold it as a text or, once its texts have become numbers, as -1.
constexpr std::string_view kPlayerSide = "-1";
constexpr int kPlayerQuality = 5;
/// The equipment slots that a non-player record gets by default; the accessory, 6, is not among them.
constexpr int kDefaultSlots = 5;
/// At this level and above an enemy's equipment counts in full.
constexpr double kFullEquipLevel = 75;

double qualityFactor(int quality) {
    switch (quality) {
        case 5: return 1.1;
        case 4: return 1.0;
        case 3: return 0.9;
        case 2: return 0.8;
        default: return 0.7;
    }
}

double starFactor(int star) {
    return star <= 1 ? 1 : 1 + 0.5 * (star - 1);
}

int playerStar(const RoleInfo& role) {
    return std::max(role.star(), 1);
}

bool isNumeric(const Value& value) {
    return value.isPresent() && !isNaN(value.toNumber());
}

/// The armour that an enemy warrior has at least, as a share of its health, by difficulty.
double warriorArmourShare(int difficult) {
    switch (difficult) {
        case 1: return 0.15;
        case 2: return 0.2;
        case 3: return 0.3;
        default: return 0;
    }
}

}  // namespace

struct ZHitNumLogic::FightFormat {
    ZHitNumLogic& numbers;
    RoleInfo& role;
    const Value fd;
    int difficult;
    bool isPlayer = false;
    int star = 1;
    int quality = 0;
    int lv = 1;
    bool isEnemy = false;
    bool isBoss = false;
    std::string job;
    std::string jobName;
    /// The designers' number options of the record, or null.
    Value numObj;
    /// Those options, or for an enemy without them a set of its own that only the equipment reads.
    Value options;

    /// The fighting numbers while they are worked out.
    struct Numbers {
        double maxAtk = 0;
        double minAtk = 0;
        double maxHP = 0;
        double def = 0;
        double armor = 0;
        double btdef = 0;
        double crit = 0;
        /// The part of an armour bonus that the job keeps.
        double armourShare = 1;

        void multiplyAttack(double factor) {
            maxAtk *= factor;
            minAtk *= factor;
        }
    };
    Numbers n;

    void identify();
    void readOptions();
    void applyDifficulty(double& hpFactor, double& atkFactor);
    Value chooseJobAndSlots();
    void setEnemyEquipment();
    void applyJob();
    void addEquipment(const Value& slots);
    void applyOptions();
    void write();
    void restoreHealth();
};

void ZHitNumLogic::FightFormat::identify() {
    isPlayer = fd["roleId"].isPresent();
    if (isPlayer) {
        fd.remove("hp");
        fd.set("group", kPlayerSide);
        star = playerStar(role);
        quality = kPlayerQuality;
        return;
    }

    star = role.getSoulStar(fd);
    MaybeText id = fd["id"].maybeText();
    if (!id && fd["model"].isPresent()) id = role.getGidFromModel(fd["model"].str());
    if (!id) {
        quality = kPlayerQuality;
        return;
    }
    const Value row = role.getMosterData(*id);
    quality = row.isRecord() ? row["quality"].intOr(1) : 0;
}

void ZHitNumLogic::FightFormat::readOptions() {
    if (star <= 0) star = 1;
    numObj = fd["numObj"];
    if (numObj.isAbsent() && fd["znum"].isPresent()) {
        numObj = Util::formatParams(fd["znum"]);
        if (numObj.isPresent()) fd.set("numObj", numObj);
    }
    if (!numObj.isRecord()) numObj = nullptr;
    if (isNumeric(numObj.opt("星"))) star = numObj["星"].toInt();
}

void ZHitNumLogic::FightFormat::applyDifficulty(double& hpFactor, double& atkFactor) {
    isEnemy = !(fd["group"] == kPlayerSide) && !(fd["mosterType"] == kPlayerSide);
    isBoss = fd["boss"] == "1";
    if (!isEnemy) return;

    if (difficult == 2) {
        star = std::max(star, 2);
        hpFactor = atkFactor = 1.2;
    } else if (difficult == 3) {
        star = std::max(star, std::min(playerStar(role) + 2, 4));
        hpFactor = atkFactor = 1.5;
    }
    if (!isBoss) return;
    atkFactor += 0.2;
    if (difficult == 2) {
        hpFactor = 4;
        atkFactor += 0.3;
    } else if (difficult == 3) {
        hpFactor = 5;
        star += 1;
        atkFactor += 0.5;
    }
}

/// The equipment slots of the record.
Value ZHitNumLogic::FightFormat::chooseJobAndSlots() {
    if (isPlayer) {
        job = std::to_string(role.job());
        return fd["eo"];
    }

    const auto jobOfRow = [](const Value& row) { return row.opt("job").maybeText(); };
    MaybeText found;
    if (const MaybeText id = fd["id"].maybeText()) found = jobOfRow(role.getMosterData(*id));
    if (!found) {
        // The soul-type row of the model, or, when the model names none or there is no model, the row of
        // the record's soul type.
        const Value soulRow =
            fd["model"].isPresent() ? role.getGidDataFramoModel(fd["model"].str()) : Value(nullptr);
        if (soulRow.isPresent()) {
            found = jobOfRow(soulRow);
        } else if (const MaybeText gid = fd["gid"].maybeText()) {
            found = jobOfRow(role.getMosterData(*gid));
        }
    }
    job = found.value_or("1");

    if (!fd["info"].isRecord()) fd.set("info", Value::record());
    const Value info = fd["info"];
    if (!info["eo"].isRecord()) info.set("eo", Value::record());
    const Value slots = info["eo"];
    for (int slot = 1; slot <= kDefaultSlots; ++slot) {
        const std::string key = std::to_string(slot);
        if (slots[key].isAbsent()) slots.set(key, Value::record({{"position", slot}}));
    }
    if (isEnemy) setEnemyEquipment();
    return slots;
}

// The designers balanced their monsters on these rules as they stand: a ratio of their own is cut to a whole
// number before the level's share is added, a second formatting of the same options adds it again, and a
// level factor that brings the equipment level to 0 gives negative bonuses. Callers pass fresh copies.
void ZHitNumLogic::FightFormat::setEnemyEquipment() {
    if (!options.isRecord()) options = Value::record();
    const double ratio = std::min(lv / kFullEquipLevel, 1.0);
    const double levelFactor = isBoss ? 1 : difficult == 2 ? 0.4 : difficult == 3 ? 0.5 : 0.3;

    const Value givenRatio = options["装备数值比例"];
    if (givenRatio.isAbsent()) {
        options.set("装备数值比例", ratio);
    } else if (difficult != 1) {
        options.set("装备数值比例", givenRatio.toInt() + ratio);
    }
    const Value givenLevel = options["装备等级"];
    if (givenLevel.isAbsent()) {
        options.set("装备等级", lv * levelFactor);
    } else if (difficult != 1) {
        options.set("装备等级", givenLevel.toNumber() * levelFactor);
    }
}

void ZHitNumLogic::FightFormat::applyJob() {
    jobName = Util::getJobName(job);
    if (jobName == "战士") {
        n.maxHP *= 1.5;
    } else if (jobName == "刺客") {
        n.multiplyAttack(1.2);
        n.armourShare = 0.5;
    } else if (jobName == "法师") {
        n.maxHP *= 0.8;
        n.multiplyAttack(1.5);
        n.armourShare = 0.2;
    }
}

void ZHitNumLogic::FightFormat::addEquipment(const Value& slots) {
    if (options.isRecord() && options["装备数值比例"].isPresent() && options["装备数值比例"] == 0) return;
    if (!slots.isRecord()) return;

    const Value givenRatio = options.opt("装备数值比例");
    const Value givenLevel = options.opt("装备等级");
    const Value extra = Value::record();
    bool hasExtra = false;
    for (const auto& [slot, eobj] : slots.entries()) {
        const Value data = role.getEquipData(eobj, job);
        const int level = givenLevel.isPresent() ? givenLevel.toInt() : role.getEquipLevel(eobj, job, data);
        const Value stats = role.getEquipNumArr(eobj, job, data);
        if (!stats.isList()) continue;

        for (const Value& stat : stats.items()) {
            const std::string key = stat["key"].toText();
            const double ratio =
                givenRatio.isPresent() ? givenRatio.toNumber() : stat["val"].toNumber() / 100;
            if (key == "护甲防御") {
                n.btdef += numbers.getLVDEF(level) * ratio;
            } else if (key == "生命") {
                n.maxHP += numbers.getLevelHP(level) * ratio;
            } else if (key == "防御") {
                n.def += numbers.getLVDEF(level) * ratio;
            } else if (key == "护甲") {
                n.armor += numbers.getLVHJ(level) * ratio * n.armourShare;
            } else if (key == "攻击") {
                const Value atk = numbers.getLVATK(level);
                n.maxAtk += atk["max"].toNumber() * ratio;
                n.minAtk += atk["min"].toNumber() * ratio;
            } else if (key == "暴击") {
                n.crit += numbers.getLVBJ(level) * ratio;
            } else {
                hasExtra = true;
                if (text::contains(key, "伤害")) {
                    const Value atk = numbers.getLVATK(level);
                    extra.set(key, Value::record({{"max", atk["max"].toNumber() * ratio},
                                                  {"min", atk["min"].toNumber() * ratio}}));
                } else {
                    extra.set(key, stat["val"]);
                }
            }
        }
    }
    if (hasExtra) fd.set("eother", extra);
}

void ZHitNumLogic::FightFormat::applyOptions() {
    if (!numObj.isRecord()) return;

    const auto number = [&](Key key) { return numObj[key].toNumber(); };
    for (const Key key : {Key("霸体防御"), Key("护甲防御")}) {
        if (numObj[key].isPresent()) n.btdef += number(key);
    }
    if (numObj["def"].isPresent()) n.def += number("def");
    if (numObj["护甲"].isPresent()) n.armor += number("护甲");
    if (numObj["暴击概率"].isPresent()) n.crit = number("暴击概率");
    if (numObj["atk"].isPresent()) n.multiplyAttack(number("atk"));
    for (const Key key : {Key("smaxDef"), Key("sminDef"), Key("sminAtk"), Key("smaxAtk")}) {
        if (numObj[key].isPresent()) fd.set(key, number(key));
    }
}

void ZHitNumLogic::FightFormat::write() {
    fd.set("def", n.def);
    fd.set("crit", n.crit);
    fd.set("btdef", n.btdef);
    if (numObj.opt("hp").isPresent()) n.maxHP *= numObj["hp"].toNumber();
    fd.set("maxHP", n.maxHP);

    if (isEnemy && jobName == "战士" && !numObj.opt("护甲").isPresent())
        n.armor = std::max(n.armor, n.maxHP * warriorArmourShare(difficult));
    if (numObj.isRecord() && numObj.has("无护甲")) n.armor = 0;
    fd.set("armor", n.armor);
    fd.remove("capacity");
}

// A stored health of 0 means full health: saves hold an empty `user_hp`, which reads as 0.
void ZHitNumLogic::FightFormat::restoreHealth() {
    if (fd["levelup"].isAbsent() && ShowCurrScriptLogic::instance)
        ShowCurrScriptLogic::instance->formatFightData(fd);
    const double hp = fd["hp"].toNumber();
    if (isNaN(hp) || hp == 0) {
        fd.set("hp", n.maxHP);
    } else if (hp < 0) {
        fd.set("hp", 1);
    }
    // A level-up fills the hero's health but never takes what a meal gave him above the full.
    if (fd["levelup"].isPresent() && fd["srcHP"].toNumber() > fd["hp"].toNumber()) fd.set("hp", fd["srcHP"]);
}

Value ZHitNumLogic::formatFightData(const Value& fightData, int difficult) {
    if (!fightData.isRecord()) return fightData;

    FightFormat f{*this, *RoleInfo::getInstance(), fightData, difficult == -1 ? Util::difficult : difficult};
    f.identify();
    const double q = qualityFactor(f.quality);
    f.readOptions();
    f.lv = getLV(fightData);
    f.options = f.numObj;

    double hpFactor = 1;
    double atkFactor = 1;
    f.applyDifficulty(hpFactor, atkFactor);
    const double s = starFactor(f.star);
    const Value atk = getLVATK(f.lv);
    f.n.maxAtk = atk["max"].toNumber();
    f.n.minAtk = atk["min"].toNumber();
    f.n.maxHP = getLevelHP(f.lv) * s * q * hpFactor;

    const Value slots = f.chooseJobAndSlots();
    f.n.multiplyAttack(s * q * atkFactor);
    f.applyJob();
    f.addEquipment(slots);
    f.applyOptions();
    f.write();
    f.restoreHealth();

    if (fightData["exp"].isAbsent()) {
        double exp = getOExp(f.lv);
        if (f.numObj.opt("exp").isPresent()) exp *= f.numObj["exp"].toNumber();
        fightData.set("exp", exp);
    }
    if (f.isEnemy) f.n.multiplyAttack(f.difficult);
    fightData.set("maxAtk", f.n.maxAtk);
    fightData.set("minAtk", f.n.minAtk);
    return fightData;
}

int ZHitNumLogic::getFightingCapacityByFightData(const Value& fd) {
    if (fd["capacity"].isPresent()) return fd["capacity"].toInt();

    const auto number = [&](Key key) { return fd[key].toNumber(); };
    const double sum = getLV(fd) * 10 + number("minAtk") * 5 + number("maxAtk") * 5 + number("armor") +
                       number("btdef") * 5 + number("def") * 10;
    const int capacity = toInt(sum);
    fd.set("capacity", capacity);
    return capacity;
}

int ZHitNumLogic::getFightingCapacity(const Value& fd, int difficult) {
    formatFightData(fd, difficult);
    return getFightingCapacityByFightData(fd);
}

void ZHitNumLogic::modifyRoleHP(double bl) {
    const Ref<ShowCurrScriptLogic> switcher = ShowCurrScriptLogic::instance;
    const Value stage = switcher ? switcher->currGameStageInfo : Value();
    if (!stage.isRecord()) return;
    if (!stage["fightObj"].isRecord()) stage.set("fightObj", Value::record());
    const Value fightObj = stage["fightObj"];

    RoleInfo& role = *RoleInfo::getInstance();
    const Value record = role.getFightData();
    if (const Ref<ZGameSprite> user = role.user()) {
        // Formatted with `levelup`, the actor's copy is not restored from the stage, and so stands at full,
        // or at the health he had when that lay above it. An empty stored health restores as full.
        record.set("levelup", true);
        record.set("srcHP", user->hp);
        user->setFightData(record);
        fightObj.set("user_hp", user->hp > user->maxHP ? Value(user->hp) : Value(""));
        return switcher->saveCurrGameStageInfo();
    }

    formatFightData(record);
    const double hp = record["hp"].toNumber();
    const double maxHP = record["maxHP"].toNumber();
    if (hp >= maxHP) return;
    fightObj.set("user_hp", std::min(hp + maxHP * bl, maxHP));
    switcher->saveCurrGameStageInfo();
}

void ZHitNumLogic::formatUserInfo(const Value&, const Value&, const Value&, const Value&, const Value&) {}

}  // namespace quorin
