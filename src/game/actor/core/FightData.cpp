/*
 * Spreads one set of fight data over an actor. The setter deep-copies the record, completes and
 * converts the copy, then passes it through a fixed run of steps that write skills, figures,
 * health, size and AI settings to the actor. The steps share that copy, so what an earlier one
 * puts into it is what later ones read. Parameters are expanded before texts become numbers, and
 * both happen before figures are read. An absent field mostly leaves the actor's present value
 * alone.
 */
#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/combat/PowerLogic.h"
#include "platform/storage/File.h"
#include "runtime/ClassInfo.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

// What an actor takes from its fight data: figures, skills, size and AI.

namespace quorin {
namespace {

using C = ZGameSprite;

constexpr std::string_view kSkillTable = "jinengbiao.jobj";

// Rewrites entries in place: "120" becomes 120. Blank texts are passed over before the conversion
// and texts that yield NaN are kept, so labels and names survive.
void turnTextsIntoNumbers(const Value& data) {
    for (const auto& [key, value] : data.entries()) {
        if (text::trimmedView(value.view()).empty()) continue;
        if (const double number = value.toNumber(); !isNaN(number)) data.set(key, number);
    }
}

Value monsterSkillSheet() {
    const auto assets = ZAssetManager::getInstance();
    const Value loaded = assets->getLibObj(kSkillTable);
    return (loaded.isPresent() ? loaded : assets->readJson(Util::tablePath(kSkillTable))).opt("怪物技能");
}

/// A number, or "a-b" for any between the two; NaN for what is neither.
double pickScale(const Value& scale) {
    if (scale.isNumber()) return scale.toNumber();

    // With "0.8-1.2" and a draw of 0.5 the result is 0.8 + 0.4 * 0.5 = 1.0. A leading minus leaves
    // the first piece empty and so gives NaN, not a negative scale.
    const auto ends = text::split(scale.view(), "-");
    if (ends.size() != 2 || ends[0].empty()) return kNaN;

    const double from = toNumber(ends[0]);
    return from + (toNumber(ends[1]) - from) * Random::next();
}

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .property("fightData", &C::fightData, &C::setFightData)
                          .field("mo", &C::mo)
                          .field("isUser", &C::isUser)
                          .field("isNoAutoSetAI", &C::isNoAutoSetAI)
                          .field("money", &C::money)
                          .field("exp", &C::exp)
                          .field("reputation", &C::reputation);

}  // namespace

/// The steps of one assignment. `data` is the actor's new copy.
struct ZGameSprite::FightData {
    void complete() const;
    void runFightInit(const Value& given) const;
    void takeSkills() const;
    void takeFigures() const;
    void takeHealth() const;
    void takeSize() const;
    void instructAI() const;
    void chooseAIModel() const;

    ZGameSprite& actor;
    Value data;
};

// Absent data returns before anything is touched, which also leaves a pending isNoAutoSetAI in
// force for the next assignment.
void ZGameSprite::setFightData(const Value& data) {
    if (data.isAbsent()) return;

    ZSetTimeout::clearTimeout(std::exchange(loadTimeout, 0));
    // A handle of its own, because the parameter is a reference and might refer to a member that
    // is assigned below.
    const Value given = data;
    mo = given;
    // The figures may sit under "data" or at the top level. The deep copy lets the later steps add
    // and convert entries without altering the caller's record.
    fightData_ = (given["data"].isPresent() ? given["data"] : given).deepCopy();

    const FightData steps{*this, fightData_};
    steps.complete();
    steps.runFightInit(given);
    if (const Value banned = steps.data["banAction"]; banned.isPresent())
        for (const std::string& label : text::split(banned.str(), "|")) addDisableLabel(label);
    // Runs after the plugin and fightInit, so texts they have put into the record are converted as
    // well.
    turnTextsIntoNumbers(steps.data);
    guardQuietly([&] { steps.takeSkills(); });
    steps.takeFigures();
    steps.takeHealth();
    steps.takeSize();
    guardQuietly([&] { steps.instructAI(); });
    if (!isNoAutoSetAI) guardQuietly([&] { steps.chooseAIModel(); });
    // The flag holds for a single assignment; whoever wants the AI left alone next time has to set
    // it again.
    isNoAutoSetAI = false;
    initPropArr();
}

void ZGameSprite::FightData::complete() const {
    if (data["numObj"].isAbsent() && data["znum"].isPresent())
        data.set("numObj", Util::formatParams(data["znum"]));

    // A decay in numObj wins over one at the top level. It is set ahead of takeHealth, so armour
    // filled there is already reduced by it.
    const Value ownDecay = data["numObj"].opt("batiDecay");
    if (const Value decay = ownDecay.isPresent() ? ownDecay : data["batiDecay"]; decay.isPresent())
        actor.setBatiDecay(decay.toInt());

    guard("Util.pluginObj.formatFightData:", [&] { Util::callPlugin("formatFightData", data); });
}

// Reads from the record as given, because with a nested "data" the function and its arguments lie
// outside the copy. With initArgas [a, b] the call is fightInit(actor, a, b).
void ZGameSprite::FightData::runFightInit(const Value& given) const {
    const Value fightInit = given["fightInit"];
    if (!fightInit.isFunction()) return;

    data.set("fightInit", fightInit);
    std::vector<Value> arguments{&actor};
    for (const Value& argument : given["initArgas"].items()) arguments.push_back(argument);
    guardQuietly([&] { fightInit.apply(arguments); });
}

void ZGameSprite::FightData::takeSkills() const {
    const Value skill = data["skill"];
    if (skill.isRecord()) return actor.updateSkill(skill);
    // A lone id has become a number by now.
    if (!skill.isText() && !skill.isNumber()) return;

    const Value sheet = monsterSkillSheet();
    // "12|15" looks up two ids, and the number 12 turns back into the text "12". Ids that the
    // sheet lacks are skipped.
    for (const std::string& id : text::split(skill.str(), "|")) {
        const Value entry = sheet.opt(id);
        // Where the sheet holds a list for an id, its last record is taken.
        const Value record = entry.isList() ? entry[entry.size() - 1] : entry;
        if (record.isAbsent()) continue;

        // Set just before the dispatch, so that field and argument name the same skill while it
        // runs.
        actor.skillObj = record;
        actor.dispatchSkill(record);
    }
}

void ZGameSprite::FightData::takeFigures() const {
    if (data["eo"].isPresent()) actor.isUser = true;
    if (data["bufferCatch"].isPresent()) actor.setSaveBufferCatchObj(data["bufferCatch"]);
    if (data["group"].isPresent()) actor.setGroup(data["group"].str());
    actor.exp = data["exp"].intOr(actor.exp);
    actor.money = data["coin"].intOr(actor.money);
    actor.reputation = data["reputation"].intOr(actor.reputation);

    // The power logic is made on first need and reused by later assignments.
    if (data["powerBL"].isAbsent() || !actor.isFighter()) return;
    if (!actor.pl) actor.pl = make<PowerLogic>(Ref(&actor));
    actor.pl->modifyPower(data["powerBL"].toNumber());
}

void ZGameSprite::FightData::takeHealth() const {
    if (data["hp"].isAbsent()) return;

    actor.hp = data["hp"].toNumber();
    // maxHP has to be in place before setBatiNum, which may take armour as a per cent of it.
    // Without an entry of its own it equals hp.
    actor.maxHP = data["maxHP"].numberOr(actor.hp);
    // NaN marks the gauge as having no level yet, which makes setBatiNum fill it instead of
    // keeping the level from earlier data.
    actor.batiNum = kNaN;
    // "armor" is an absolute amount, while the clip's "bati" is a per cent of maxHP: with maxHP
    // 2000, armor 300 gives 300 and bati 30 gives 600.
    actor.isBtNoScaleNum = data["armor"].isPresent();
    const Value armour = actor.isBtNoScaleNum ? data["armor"] : actor.clipProperty("bati");
    if (armour.isPresent()) actor.setBatiNum(armour.toNumber());
    guardQuietly([&] { actor.dispatchEventWith(EVENT_MODIFY_HP); });
}

void ZGameSprite::FightData::takeSize() const {
    const Value percent = data["Height"];
    if (percent == 0) Log::debug("怪物的Height为0，如果不是要隐藏怪物就是填写bug", Log::ERROR);

    // Height is a per cent and takes precedence: 150 gives 1.5. A NaN scale leaves the size as it
    // is.
    const double scale = percent.isPresent() ? percent.toNumber() / 100 : pickScale(data["scale"]);
    if (!isNaN(scale)) actor.setScale(scale);
}

void ZGameSprite::FightData::instructAI() const {
    if (!actor.isFighter()) return;

    if (data["cd"].isPresent()) actor.getAi()->setSkillCD(data["cd"].toInt());
    // actionCD travels with the action; given alone it has no effect.
    if (data["action"].isPresent()) actor.getAi()->setAction(data["action"].str(), data["actionCD"].str());
}

// A model named in the data comes first, except for an actor with prop_user, which goes on to the
// choice by clip. That choice needs both a library file name and a "model" entry.
void ZGameSprite::FightData::chooseAIModel() const {
    if (!actor.isFighter() || data["autoAI"].isPresent() || data["ai"] == "无") return;
    if (data["ai"].isPresent() && !actor.prop_user) return actor.getAi()->setAIModel(data["ai"].str());
    if (actor.libObj().opt("fileName").isAbsent() || data["model"].isAbsent()) return;

    if (actor.clipProperty("noAI")) {
        actor.getAi()->noAI = true;
        // The clip's own table is preferred. Otherwise its "ff" value x selects "通用x_AI", and
        // without one the general melee model is used.
        actor.isCheckWorldBorder = false;
    } else if (!actor.setAIModelIfStored(actor.clipTableName("_AI"))) {
        const Value family = actor.clipProperty("ff");
        actor.getAi()->setAIModel(family.isPresent() ? "通用" + family.str() + "_AI" : "通用近战AI");
    }
}

std::string ZGameSprite::clipTableName(std::string_view suffix) const {
    const std::string clipPart = mcName() == "root" ? "" : "_" + PinYinUtil::toPinyin(mcName());
    return fmt::format("{}{}{}", libObj().opt("fileName").str(), clipPart, suffix);
}

// False means that the model was not changed, and the caller then falls back to a general one.
bool ZGameSprite::setAIModelIfStored(const std::string& tableName) {
    if (!getAi() || !File(Util::tmpDirectoryPath + Util::tablePath(tableName + ".jobj")).exists())
        return false;

    ai->setAIModel(tableName);
    return true;
}

}  // namespace quorin
