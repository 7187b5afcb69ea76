/*
 * Takes skill records, decides by their conditions and cool-downs when they may run, and offers
 * HUD buttons for those that fit the moment. updateSkill completes records and dispatches them:
 * one with an action is filed under that action in skillActionObj, and one of type "2" tries to
 * start at once through addSkill. Conditions are parsed once into conObj, and checkCon tests them
 * key by key. cdCatch holds start times by id for addBuffer, while startTime on a record serves
 * groups and skill time tests. Buttons come from actionSkillActionCatch, which registerIco fills
 * by label, and from flySkillCheckArr in the air.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/actor/skills/Given.h"
#include "game/combat/PowerLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/ui/RoundSkillIco.h"
#include "game/ui/ZFightUI.h"
#include "game/ui/ZSkillIco.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

// The skills that an actor carries: where they are filed, when they may start, their cool-downs, the health
// watch, and the buttons that the fight HUD offers for them.

namespace quorin {
namespace {

using C = ZGameSprite;

/// The labels from which a first attack may start.
constexpr std::array<std::string_view, 9> kFreeLabels{"待机", "后退", "起跑", "跑",  "跑停",
                                                      "起走", "走",   "走停", "转身"};
// The same nine labels as kFreeLabels, in the condition language. The two must change together:
// this text is tested through matchesLabel, the array through isFreeLabel for the key "首次攻击".
constexpr std::string_view kFreeCondition = "动作:待机|后退|起跑|跑|跑停|起走|走|走停|转身";
constexpr std::string_view kNoSkill = "无技能";
/// How near, in design pixels, an attacker in front must be for "敌近攻击".
constexpr double kNearAttackGap = 200;

bool isFreeLabel(std::string_view label) {
    return std::ranges::find(kFreeLabels, label) != kFreeLabels.end();
}

/// The label of the first step of an action sequence: "攻击1:刀光:金;攻击2" gives "攻击1".
std::string firstStepLabel(std::string_view act) {
    return text::before(text::before(act, ";"), ":");
}

/// Whether `elapsed` ms since a start satisfy a time part: "300" or "小于300" less, "-300" or "大于300" more.
bool matchesTime(std::string_view timePart, double elapsed) {
    // An alternative without a time part holds at any moment.
    if (timePart.empty()) return true;
    if (timePart.starts_with("小于"))
        return elapsed < toNumber(timePart.substr(std::string_view("小于").size()));
    if (timePart.starts_with("大于"))
        return elapsed > toNumber(timePart.substr(std::string_view("大于").size()));

    // The sign picks the direction: "300" at 250 ms holds because 250 < 300, and "-300" at 250 ms
    // fails because 250 is not above 300. A limit of 0 or NaN meets neither test, so the part does
    // not hold.
    const double limit = toNumber(timePart);
    if (limit > 0) return elapsed < limit;
    if (limit < 0) return elapsed > -limit;
    return false;
}

/// One alternative of "动作", "前动作" or "技能": "name[:time][,skill]".
struct Alternative {
    std::string name;
    std::string time;
    // Empty optional means that no comma was written, and skillPartHolds then accepts whatever
    // skill is running. A comma with nothing after it gives a present but empty text, which is
    // compared like an id.
    std::optional<std::string> skill;

    explicit Alternative(std::string_view text) {
        std::string_view head = text;
        // The comma is cut off first, so that a colon is looked for only in the name and time:
        // "攻击1:300,无技能" gives name "攻击1", time "300" and skill "无技能".
        if (const auto comma = text.find(','); comma != std::string_view::npos) {
            skill = std::string(text.substr(comma + 1));
            head = text.substr(0, comma);
        }
        name = text::before(head, ":");
        if (head.find(':') != std::string_view::npos) time = text::after(head, ":");
    }
};

/// The parsed health item: {num, bl: per cent, cmp: -1 at most, 1 at least}.
Value parseHealthItem(std::string_view text) {
    // Stays 0 without a prefix, which checkConFun reads as a test for equality.
    int comparison = 0;
    if (text.starts_with("小于")) {
        comparison = -1;
        text.remove_prefix(std::string_view("小于").size());
    } else if (text.starts_with("大于")) {
        comparison = 1;
        text.remove_prefix(std::string_view("大于").size());
    }
    // The prefix is gone by now, so only the per cent sign still has to be removed before the
    // number is read: "小于30%" becomes num 30, bl true, cmp -1.
    const bool isPercent = text.ends_with("%");
    if (isPercent) text.remove_suffix(1);
    return Value::record({{"num", toNumber(text)}, {"bl", isPercent}, {"cmp", comparison}});
}

/// The record's condition as items, read once and kept in the record as `conObj`; none without a condition.
Value parsedCondition(const Value& record) {
    if (!record.isRecord()) return {};
    Value conObj = record["conObj"];
    // A conObj already in the record wins over con. Whoever rewrites con must therefore remove
    // conObj, as setDefaultCondition does at its end, or the old condition stays in force.
    if (!conObj.isRecord()) {
        conObj = Util::formatParams(record["con"]);
        if (conObj.isRecord()) record.set("conObj", conObj);
    }
    return conObj;
}

// The initialiser does the work: it registers these members of the class under their text names.
// The lists in braces run in parameter order, so the last entry for addSkill and addBuffer, true,
// belongs to isAddBuffer. Spawns.cpp registers a further set for the same class.
const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("addSkillAction", &C::addSkillAction)
                          .method("addSkill", &C::addSkill, {{}, {}, true})
                          .method("addBuffer", &C::addBuffer, {{}, {}, true})
                          .method("updateSkill", &C::updateSkill)
                          .method("dispatchSkill", &C::dispatchSkill)
                          .method("checkConFun", &C::checkConFun)
                          .property("currSkillObj", &C::currSkillObj, &C::setCurrSkillObj)
                          .method("getCurrSkillObj", &C::getCurrSkillObj)
                          .method("isCurrSkilling", &C::isCurrSkilling)
                          .method("updateStartTime", &C::updateStartTime)
                          .method("isCDFinGroup", &C::isCDFinGroup)
                          .method("cdGroupStart", &C::cdGroupStart)
                          .property("isCheckSkillIco", &C::isCheckSkillIco, &C::setIsCheckSkillIco)
                          .method("checkShowSkillIco", &C::checkShowSkillIco)
                          .method("getSkillObjById", &C::getSkillObjById)
                          .method("useSkillLogic", &C::useSkillLogic)
                          .method("useItemLogic", &C::useItemLogic)
                          .method("getJuli", &C::getJuli)
                          .field("skillActionObj", &C::skillActionObj)
                          .field("actionSkillActionCatch", &C::actionSkillActionCatch)
                          .field("flySkillCheckArr", &C::flySkillCheckArr)
                          .property("updateSkillV", [](C& actor) { return actor.updateSkillV(); })
                          .field("skillObj", &C::skillObj)
                          .field("gotoSkillObj", &C::gotoSkillObj)
                          .field("delaySo", &C::delaySo)
                          .field("isExecsoType", &C::isExecsoType)
                          .field("cdCatch", &C::cdCatch)
                          .field("cdScale", &C::cdScale)
                          .field("firstActLabel", &C::firstActLabel)
                          .field("dam_type", &C::dam_type)
                          .property("pl", [](C& actor) { return actor.pl; });

}  // namespace

// The part of the actor's state and helpers that only this file needs. disposeSkills asks isMade
// first, so an actor that never used its skills has nothing to tear down here.
struct ZGameSprite::Skills : ActorFacet {
    using ActorFacet::ActorFacet;

    void registerIco(const Value& skill);
    void preloadBladeLight(const Value& skill);
    void setDefaultCondition(const Value& skill);
    void file(const Value& skill);

    bool passes(Key key, const Value& value, const Value& conObj, const Ref<ZGameSprite>& target);
    bool matchesLabel(std::string_view alternatives, const std::string& label, double since) const;
    bool matchesSkill(std::string_view alternatives) const;
    bool skillPartHolds(const std::optional<std::string>& skillPart) const;
    bool enemyNearAttacks(double withinMs) const;
    double power() const;

    void watchHealth(const Value& record);
    void healthHandle();

    std::vector<Value> candidates() const;
    bool isAffordable(const Value& skill) const;
    bool isOfOtherElement(const Value& skill) const;
    void rebuildButtons();

    // Records whose hp item has held at least once, each listed once by identity; healthHandle
    // tries them again when health changes.
    std::vector<Value> updateSkillV;
    // Keeps the health listener from being added once per record: one listener serves the whole
    // list.
    bool isWatchingHealth = false;
};

// Sources and filing.

void ZGameSprite::updateSkill(const Value& skills) {
    if (skills.isAbsent()) return;
    if (fightData_.isRecord()) fightData_.set("skill", skills);

    for (const auto& [key, entry] : skills.entries()) {
        // An entry that has an id counts as complete and stays as it is. The others are looked up
        // by their key and replaced under that same key, with the entry's own effect carried over
        // as effectObj.
        if (!entry.isRecord() || entry["id"].isPresent()) continue;
        // The guard stands inside the loop, so a failing lookup leaves that entry unresolved and
        // the next ones are still tried.
        guardQuietly([&] {
            const Value record = Util::callPlugin("getSkillObject", key);
            if (!record.isRecord()) return;
            if (entry["effect"].isPresent()) record.set("effectObj", entry["effect"]);
            skills.put(key, record);
        });
    }
    // An error ends the dispatch of what is left.
    guardQuietly([&] {
        for (const Value& record : skills.items()) dispatchSkill(record);
    });
}

void ZGameSprite::dispatchSkill(const Value& skill) {
    if (!skill.isRecord()) return;
    // An action takes precedence over the type: a record with both is only filed and does not
    // start here. A record with neither an action nor type "2" is passed over.
    if (given(skill["action"])) return addSkillAction(skill);
    if (skill["type"] == "2") addSkill(skill);
}

void ZGameSprite::addSkillAction(const Value& skill) {
    // Read before setDefaultCondition writes con, because the later steps must tell a designer's
    // condition from a default one.
    const bool hasOwnCondition = given(skill["con"]);
    // Has to run before the default condition is set. registerIco returns on an empty con, so a
    // skill without a condition of its own gets no button from the label table.
    if (given(skill["ico"])) skills_->registerIco(skill);
    skills_->preloadBladeLight(skill);
    if (!hasOwnCondition) skills_->setDefaultCondition(skill);

    const std::string condition = skill["con"].str();
    // Such a condition names no label, so registerIco has no key to list it under. candidates goes
    // through this separate list while the actor is flying.
    if (hasOwnCondition && text::contains(condition, "空中") && !text::contains(condition, "动作:"))
        flySkillCheckArr.push_back(skill);
    skills_->file(skill);
}

// Queues the effect clips that the steps of act and act2 name. For "攻击1:刀光:金;攻击2" the first step
// leaves "刀光:金" after its colon, which yields the blade "金"; the second step has no colon and is
// skipped.
void ZGameSprite::Skills::preloadBladeLight(const Value& skill) {
    bool isQueued = false;
    for (const Key key : {Key("act"), Key("act2")}) {
        if (!given(skill[key])) continue;
        for (const std::string& step : text::split(skill[key].str(), ";")) {
            if (step.find(':') == std::string::npos) continue;
            const Value params = Util::formatParams(Value(text::after(step, ":")), ",");
            const Value blade = params.opt("刀光");
            if (!given(blade) || blade == "无") continue;

            ZAssetManager::getInstance()->addLoad(PinYinUtil::toPinyin(blade.str()) + ".zmc", "effect");
            isQueued = true;
        }
    }
    // One start for the whole batch, and none when no step named a blade.
    if (isQueued) ZAssetManager::getInstance()->loadStart();
}

// Gives a record without con a condition that depends on its action. "a" may start from the free
// labels, and its first step becomes the actor's first attack; "a蓄" and "a双击" must follow that
// attack; other actions get "随时", which passes at any time.
void ZGameSprite::Skills::setDefaultCondition(const Value& skill) {
    skill.set("con", kFreeCondition);
    const Value action = skill["action"];
    if (action == "a") {
        // act2 stands in only when act is empty. Without either there is no first label to store.
        const Value act = given(skill["act"]) ? skill["act"] : skill["act2"];
        if (!given(act)) return;
        skill.set("firstAct", true);
        actor.firstActLabel = firstStepLabel(act.str());
    } else if (action == "a蓄" || action == "a双击") {
        // matchesLabel puts firstActLabel in the place of "首次攻击". With "攻击1" stored, this holds
        // while "攻击1" is playing and less than 400 ms have gone since its start.
        skill.set("con", "动作:首次攻击:400");
    } else {
        skill.set("con", "随时");
    }
    // con has just changed, so items parsed from an earlier text must not be used again.
    skill.remove("conObj");
}

// Makes the record the only one with its id before adding it. Every action's list is searched,
// because a skill sent again may have moved to another action.
void ZGameSprite::Skills::file(const Value& skill) {
    if (!actor.skillActionObj.isRecord()) actor.skillActionObj = Value::record();
    const Value table = actor.skillActionObj;
    const Value id = skill["id"];
    for (const std::string& key : table.peek<Record>()->keys()) {
        const Value list = table[key];
        if (!list.isList()) continue;
        // Runs backwards so that a removal shifts only items that were already compared.
        for (int i = list.size() - 1; i >= 0; --i)
            if (list[i].opt("id") == id) list.peek<List>()->removeAt(i);
        // Lists that become empty are dropped, so no action key is left without records.
        if (list.size() == 0) table.remove(key);
    }

    const std::string action = skill["action"].str();
    if (!table[action].isList()) table.set(action, Value::list());
    table[action].push(skill);
}

// The condition test.

bool ZGameSprite::checkCon(const Value& record, const Ref<ZGameSprite>& target) {
    const Value conObj = parsedCondition(record);
    if (!conObj.isRecord()) return true;
    for (const auto& [key, value] : conObj.entries()) {
        if (!skills_->passes(key.view(), value, conObj, target)) return false;
        // Reached only after the hp item has held, though a later key may still fail. From then on
        // a change of health runs addSkill again, which also removes the buffer once the condition
        // stops holding.
        if (key.view() == "hp") skills_->watchHealth(record);
    }
    return true;
}

bool ZGameSprite::Skills::passes(Key key, const Value& value, const Value& conObj,
                                 const Ref<ZGameSprite>& target) {
    const std::string_view name = key.view();
    // The value can be a record because checkConFun replaces an hp text by its parsed item. Those
    // keys read conObj themselves and do not use this text.
    const std::string text = value.isRecord() ? "" : value.str();
    if (name == "按键") {
        // With no direction held, keyX is 0 and this is false, so "非前" also holds when no
        // direction key is down.
        const bool isForward = actor.keyX != 0 && actor.keyX == actor.gameDirection();
        if (text == "前") return isForward;
        if (text == "非前") return !isForward;
        return true;
    }
    // min_power holds up to the number, max_power and power from the number upwards: with powerBL
    // 50 and the number 30, min_power fails and max_power passes. Both tests are written as
    // negations, so a number that reads as NaN lets the record pass.
    if (name == "min_power") return !(power() > toNumber(text));
    if (name == "max_power" || name == "power") return !(power() < toNumber(text));
    if (name == "hp") return actor.checkConFun("hp", conObj);
    // The target tests its own hp and maxHP against the item. Without a target the item does not
    // block the record.
    if (name == "目标hp") return !target || target->checkConFun("目标hp", conObj);
    // Must stay below the "目标hp" test, which this prefix would otherwise swallow. These keys are
    // not decided here and count as met.
    if (name.starts_with("目标") || name.starts_with("mp")) return true;
    if (name == "动作") {
        const auto scene = ZWorld::instance;
        // While the world is stopped the start time is passed as NaN, and matchesLabel then
        // ignores the time parts and compares labels and skills only.
        const double since = scene && scene->isStop ? kNaN : actor.gotoPlayTime;
        return matchesLabel(text, actor.currPlayLabel(), since);
    }
    if (name == "前动作") return matchesLabel(text, actor.getParentPlayLabel(), actor.gotoPlayParentTime);
    if (name == "技能") return matchesSkill(text);
    if (name == "首次攻击") return isFreeLabel(actor.currPlayLabel());
    if (name == "敌近攻击") return enemyNearAttacks(toNumber(text));
    if (name == "无技能") return !actor.isCurrSkilling();
    if (name == "概率") {
        const double chance = toNumber(text::before(text, "%"));
        // Each test draws a new number, so the same record can pass once and fail the next time.
        // "30%" and "30" both give 30, and a text that is no number passes.
        return isNaN(chance) || Random::next() * 100 < chance;
    }
    if (name == "非挨打") return !actor.isUnderAttack();
    // "随时", and every key that the language does not know.
    return true;
}

// Tests this actor's health against one item of conObj; "目标hp" comes here on the target with the
// attacker's conObj. A missing item passes.
bool ZGameSprite::checkConFun(Key key, const Value& conObj) {
    Value item = conObj.opt(key);
    if (item.isAbsent()) return true;
    if (!item.isRecord()) {
        const std::string text = item.str();
        const bool isPlain = !text.starts_with("小于") && !text.starts_with("大于") && !text.ends_with("%");
        // A bare number means exactly that health. It stays a text in conObj, since there is
        // nothing further to parse.
        if (isPlain) return hp == toNumber(text);
        item = parseHealthItem(text);
        // The parsed form replaces the text for later calls. It holds no limit in health points,
        // so the same item can be tested against targets with different maxHP.
        conObj.set(key, item);
    }

    // The percentage is taken of the current maxHP on each call: 30 per cent of 2000 is 600. "小于"
    // and "大于" both include the limit, so hp 600 satisfies either.
    const double limit = item["bl"] ? item["num"].toNumber() * maxHP / 100 : item["num"].toNumber();
    const int comparison = item["cmp"].toInt();
    if (comparison < 0) return hp <= limit;
    if (comparison > 0) return hp >= limit;
    return hp == limit;
}

// One fitting alternative is enough: its name must equal the label, its time must fit the ms since
// the label started, and its skill part must hold. With since at 1000 and now at 1250, "攻击1:300"
// fits during "攻击1", while "攻击1:-300" does not.
bool ZGameSprite::Skills::matchesLabel(std::string_view alternatives, const std::string& label,
                                       double since) const {
    const auto pieces = text::split(alternatives, "|");
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        const Alternative alternative(*it);
        const std::string& name = alternative.name == "首次攻击" ? actor.firstActLabel : alternative.name;
        if (name != label) continue;
        const double elapsed = ZSetTimeout::getNow() - since;
        if (!isNaN(since) && !matchesTime(alternative.time, elapsed)) continue;
        if (skillPartHolds(alternative.skill)) return true;
    }
    return false;
}

bool ZGameSprite::Skills::matchesSkill(std::string_view alternatives) const {
    const Value current = actor.getCurrSkillObj();
    // Without a current skill the text is not split: only the bare "无技能" holds.
    if (current.isAbsent()) return alternatives == kNoSkill;

    // startTime is written from localNow in updateStartTime, so it has to be compared with the
    // same clock and not with getNow.
    const double elapsed = ZSetTimeout::localNow() - current["startTime"].toNumber();
    const std::string id = current["id"].str();
    const auto pieces = text::split(alternatives, "|");
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        const Alternative alternative(*it);
        if (alternative.name != id || !matchesTime(alternative.time, elapsed)) continue;
        if (skillPartHolds(alternative.skill)) return true;
    }
    return false;
}

// Tests the part after the comma against both the current skill and delaySo. "无技能" also holds for
// a current record that isCurrSkilling does not count; otherwise the id must match one of the two.
bool ZGameSprite::Skills::skillPartHolds(const std::optional<std::string>& skillPart) const {
    if (!skillPart) return true;
    const Value current = actor.getCurrSkillObj();
    const bool isNone = *skillPart == kNoSkill;
    if (current.isAbsent() && actor.delaySo.isAbsent()) return isNone;
    if (current.isPresent() && current["id"] == *skillPart) return true;
    if (isNone && !actor.isCurrSkilling()) return true;
    return actor.delaySo.isPresent() && actor.delaySo["id"] == *skillPart;
}

// Looks for a fighter on the same line who faces the other way, stands ahead or level, is near,
// and began its present label less than withinMs ago. That label must also contain a box without
// an areaType.
bool ZGameSprite::Skills::enemyNearAttacks(double withinMs) const {
    const auto scene = actor.placedWorld();
    if (!scene) return false;

    const int facing = actor.gameDirection();
    const auto persons = scene->persons;
    for (const Ref<BasicPerson>& other : persons) {
        if (!other || other.get() == &actor || other->isDispose()) continue;
        if (other->line() != actor.line() || other->gameDirection() == facing) continue;
        // Multiplying by the facing makes distances ahead positive on either side, so a negative
        // product means behind.
        if ((other->x() - actor.x()) * facing < 0) continue;

        // The gap is between body edges. At x 100 and 350 with halves of 40 it is 250 - 80 = 170,
        // near enough at powerScale 1; at x 400 it is 220 and too far.
        const double gap = std::trunc(std::abs(other->x() - actor.x()) - actor.halfX - other->halfX);
        if (!(gap < kNearAttackGap * Util::powerScale)) continue;
        if (!(ZSetTimeout::getNow() - other->gotoPlayTime < withinMs)) continue;

        const Value label = other->getLabelObject(other->currPlayLabel());
        if (!label.isRecord()) continue;
        // A label without an end runs to the last frame of the clip. The value is written into the
        // label object, and the frame loop below stops just before it.
        if (label["end"].isAbsent() || label["end"] == 0) label.set("end", other->totalFrame());
        const Value areas = other->mcObj().opt("areaObject");
        for (int frame = label["begin"].toInt(); frame < label["end"].toInt(); ++frame)
            for (const Value& box : (areas.isAbsent() ? Value() : areas[frame]).items())
                if (box.opt("areaType").isAbsent()) return true;
    }
    return false;
}

// An actor without pl counts as having 0, so it passes the max_power test only for numbers up to
// 0.
double ZGameSprite::Skills::power() const {
    return actor.pl ? actor.pl->powerBL : 0;
}

// The health watch.

void ZGameSprite::Skills::watchHealth(const Value& record) {
    // Comparison is by identity, because healthHandle leads back here through checkCon and would
    // otherwise add the same record at each change of health.
    if (std::ranges::none_of(updateSkillV, [&](const Value& v) { return v.same(record); }))
        updateSkillV.push_back(record);
    if (isWatchingHealth) return;
    isWatchingHealth = true;
    actor.addEventListener(EVENT_MODIFY_HP, bind(&Skills::healthHandle));
}

void ZGameSprite::Skills::healthHandle() {
    // A copy is walked, since addSkill can lead to the actor's end and disposeSkills then clears
    // the real list. The loop also stops as soon as the actor is disposed.
    const auto watched = updateSkillV;
    for (auto it = watched.rbegin(); it != watched.rend() && !actor.isDispose(); ++it) actor.addSkill(*it);
}

const std::vector<Value>& ZGameSprite::updateSkillV() const {
    return skills_->updateSkillV;
}

// The start gate.

bool ZGameSprite::addSkill(const Value& skill, const Ref<ZGameSprite>& target, bool isAddBuffer) {
    bool isPassed = !given(skill["con"]) || checkCon(skill, target);
    const Value delay = skill["delay"];
    const std::string condition = skill["con"].str();
    // The delay label counts only if the actor has it and the condition says nothing of its own
    // about actions or "无技能".
    if (isPassed && given(delay) && !text::contains(condition, kNoSkill) &&
        !text::contains(condition, "动作:") && getIsExistLabel(delay.str())) {
        const std::string delayLabel = delay.str();
        if (currSkillObj().isAbsent()) {
            isPassed = false;
        } else if (currPlayLabel() != delayLabel) {
            // A sequence that still names the label is enough: during "攻击1" a delay of "攻击2"
            // passes if a step of actArr contains "攻击2". With no current skill the delay always
            // refuses.
            isPassed = std::ranges::any_of(
                actArr, [&](const std::string& step) { return text::contains(step, delayLabel); });
        }
    }
    if (isPassed) return addBuffer(skill, target, isAddBuffer);

    removeBuffer(skill["id"]);
    return false;
}

// Returns whether the skill may run, and also starts it when isAddBuffer is true. Callers that
// pass false get the answer without starting a cool-down or a buffer.
bool ZGameSprite::addBuffer(const Value& skill, const Ref<ZGameSprite>& target, bool isAddBuffer) {
    const Value id = skill["id"];
    // A buffer list already held for this id counts as success and returns before the cool-down is
    // looked at or renewed.
    if (bufferCatch.isRecord() && bufferCatch.get(id).isList()) return true;

    const Value cd = skill["cd"];
    // With cd 5000 and a start at 1000, a call at 4000 is refused since 3000 < 5000, and one at
    // 6000 goes through.
    if (given(cd) && cdCatch.isRecord() && cdCatch.get(id).isPresent() &&
        ZSetTimeout::getNow() - cdCatch.get(id).toNumber() < cd.toNumber()) {
        return false;
    }

    // The rows of "技能消耗" that `expendId` names set no terms yet: each of them passes, and nothing is
    // charged.
    if (!isAddBuffer) return true;

    if (given(cd)) {
        if (!cdCatch.isRecord()) cdCatch = Value::record();
        cdCatch.put(id, ZSetTimeout::getNow());
    }
    // A record with a time only has its cool-down started here; its buffer is not executed by this
    // call.
    if (!given(skill["time"])) execBufferByObj(skill, target);
    return true;
}

// Starts the cool-down of a record and of every filed record that shares its cdGroup, with one
// common time. The event is sent for the given record alone, and only if it has a cd.
void ZGameSprite::updateStartTime(const Value& skill) {
    const double now = ZSetTimeout::localNow();
    skill.set("startTime", now);
    const Value group = skill["cdGroup"];
    if (given(group)) {
        for (const Value& list : skillActionObj.items())
            for (const Value& other : list.items())
                if (!other.same(skill) && other.opt("cdGroup") == group) other.set("startTime", now);
    }
    if (given(skill["cd"])) dispatchEventWith(EVENT_CD_MODIFY, false, skill);
}

namespace {

Value firstOfGroup(const Value& table, std::string_view cdGroup) {
    for (const Value& list : table.items())
        for (const Value& record : list.items())
            if (record.opt("cdGroup") == cdGroup) return record;
    return {};
}

}  // namespace

bool ZGameSprite::isCDFinGroup(std::string_view cdGroup) const {
    // The first record found speaks for the group, since updateStartTime gives the members the
    // same start. Its own cd is the one that counts.
    const Value record = firstOfGroup(skillActionObj, cdGroup);
    if (record.isAbsent() || record["startTime"].isAbsent()) return true;
    // With cd 3000 and a start at 10000 the group is busy at 12000 and finished at exactly 13000.
    // A group that was never started is finished too.
    return !(record["cd"].toNumber() > ZSetTimeout::localNow() - record["startTime"].toNumber());
}

void ZGameSprite::cdGroupStart(std::string_view cdGroup) {
    if (const Value record = firstOfGroup(skillActionObj, cdGroup); record.isPresent())
        updateStartTime(record);
}

// The current skill.

void ZGameSprite::setCurrSkillObj(const Value& skill) {
    // Only a change to a different record cancels the move particle; setting the same record again
    // leaves it running.
    if (!skill.same(cso_)) cancelMoveParticle();
    cso_ = skill;
}

// gotoSkillObj goes before the stored skill wherever this is asked. isCurrSkilling does not do so
// and looks at cso_ alone.
Value ZGameSprite::getCurrSkillObj() const {
    return gotoSkillObj.isPresent() ? gotoSkillObj : cso_;
}

// A current record is not enough: skillType "0", or a record with neither power nor cd, still
// counts as no skill.
bool ZGameSprite::isCurrSkilling() const {
    if (!cso_.isRecord() || cso_["skillType"] == "0") return false;
    return given(cso_["power"]) || given(cso_["cd"]);
}

// Skill buttons.

void ZGameSprite::Skills::registerIco(const Value& skill) {
    const std::string condition = skill["con"].str();
    if (condition.empty()) return;

    // A record registered again keeps the icon record that its first registration made.
    if (!skill["ico"].isRecord()) {
        // "lib:clip" names a library, converted to pinyin, and a clip in it. A text without a
        // colon is a clip of the actor's own library.
        const std::string ico = skill["ico"].str();
        const bool isOwnClip = ico.find(':') == std::string::npos;
        const Value lib =
            isOwnClip ? actor.libObj().opt("fileName") : Value(PinYinUtil::toPinyin(text::before(ico, ":")));
        skill.set("ico",
                  Value::record({{"libObj", lib}, {"mcName", isOwnClip ? ico : text::after(ico, ":")}}));
    }

    if (!actor.actionSkillActionCatch.isRecord()) actor.actionSkillActionCatch = Value::record();
    const Value table = actor.actionSkillActionCatch;
    std::vector<std::string> keys;
    if (condition == "无动作") {
        keys.emplace_back("无动作");
    } else {
        const Value labels = Util::formatParams(Value(condition)).opt("动作");
        // Returning here leaves the record unlisted but with its icon already converted, which
        // candidates requires of records in flySkillCheckArr.
        if (labels.isAbsent()) return;
        keys = text::split(labels.str(), "|");
    }
    for (const std::string& key : keys) {
        if (!table[key].isList()) table.set(key, Value::list());
        table[key].push(skill);
    }
}

void ZGameSprite::checkShowSkillIco() {
    // In these cases the existing buttons stay as they are. An actor that is no fighter or is
    // under control stop has them cleared instead.
    if (!actionSkillActionCatch.isRecord() || isSilent() || !isCheckSkillIco_) return;
    if (!isFighter() || isContralStop()) return ZSkillIco::clearSkillUICatch();

    guard("checkSkillIcoErr:", [&] { skills_->rebuildButtons(); });
}

// Gathers the records that deserve a button now: those listed for the current label, narrowed by
// the running skill, then the air skills. Records that cost too much power or belong to another
// element are left out.
std::vector<Value> ZGameSprite::Skills::candidates() const {
    const Value table = actor.actionSkillActionCatch;
    const std::string& label = actor.currPlayLabel();
    std::vector<Value> found;
    const auto isFound = [&](const Value& record) {
        return std::ranges::any_of(found, [&](const Value& v) { return v.same(record); });
    };
    // A record registered twice is listed twice, and still has one button.
    const auto take = [&](const std::string& key) {
        for (const Value& record : table.opt(Key(key)).items())
            if (!isFound(record)) found.push_back(record);
    };
    take(label);
    if (actor.isCurrSkilling()) {
        // During skill 12 in label "攻击1" the key is "攻击1,12". Without a running skill the keys are
        // "攻击1,无技能" and the label-free "无动作".
        take(label + "," + actor.currSkillObj()["id"].str());
    } else {
        take(label + ",无技能");
        take("无动作");
    }
    std::erase_if(found,
                  [&](const Value& record) { return !isAffordable(record) || isOfOtherElement(record); });

    if (!actor.isFly()) return found;
    for (const Value& record : actor.flySkillCheckArr) {
        if (record.same(actor.currSkillObj()) || !isAffordable(record) || isOfOtherElement(record)) continue;
        if (isFound(record)) continue;
        // Air skills are collected whether or not they have an icon, so those without one are
        // sorted out here.
        if (!record["ico"].isRecord()) continue;
        const Value conObj = parsedCondition(record);
        if (conObj.has("非挨打") && actor.isUnderAttack()) continue;
        if (conObj.has("挨打") && !actor.isUnderAttack()) continue;
        found.push_back(record);
    }
    return found;
}

bool ZGameSprite::Skills::isAffordable(const Value& skill) const {
    if (!given(skill["power"])) return true;
    // A skill that costs power needs a pl to pay it; without one it gets no button.
    return actor.pl && actor.pl->checkPower(skill["power"].toNumber());
}

bool ZGameSprite::Skills::isOfOtherElement(const Value& skill) const {
    const Value element = parsedCondition(skill).opt("属性");
    return given(element) && element.str() != actor.dam_type;
}

// Brings the buttons in line with candidates and keeps those whose record is still wanted, so that
// they are not built again.
void ZGameSprite::Skills::rebuildButtons() {
    const auto wanted = candidates();
    if (wanted.empty()) return ZSkillIco::clearSkillUICatch();

    // Buttons that no candidate keeps are dropped at the end.
    auto stale = ZSkillIco::skillUICatch;
    const Ref<ZGameSprite> self(&actor);
    for (const Value& record : wanted) {
        const auto kept =
            std::ranges::find_if(stale, [&](const Ref<ZSkillIco>& b) { return b->obj.same(record); });
        if (kept != stale.end()) {
            stale.erase(kept);
            continue;
        }
        const Value ico = record["ico"];
        const Value clip =
            ZAssetManager::getInstance()->getMCObject(ico.opt("libObj"), ico.opt("mcName").str());
        // A clip that is not to be had ends this pass at once: buttons made so far stay, and the
        // stale ones are not dropped until a later pass gets through.
        if (clip.isAbsent()) return;
        if (clip["screenW"].isAbsent()) {
            if (const auto hud = ZFightUI::instance) hud->addSkillIco(record);
        } else {
            make<ZSkillIco>(record, self);
        }
    }
    for (const Ref<ZSkillIco>& button : stale) {
        std::erase(ZSkillIco::skillUICatch, button);
        button->dispose();
    }
}

void ZGameSprite::setIsCheckSkillIco(bool isCheck) {
    if (isCheck == isCheckSkillIco_) return;
    isCheckSkillIco_ = isCheck;

    const auto hud = ZFightUI::instance;
    // The HUD follows only the actor that it shows as bp. The event below goes out for other
    // actors as well.
    if (hud && hud->bp.get() == this) {
        if (isCheck) {
            hud->showDefaultSkillIco();
        } else {
            RoundSkillIco::dispose();
            hud->hiddenDefaultSkillIco();
        }
    }
    dispatchEventWith(EVENT_SKILLICO_ENABLE_MODIFY);
}

// Searches the label table only, so a skill that registerIco did not list is not found and gives
// null.
Value ZGameSprite::getSkillObjById(const Value& id) const {
    for (const Value& list : actionSkillActionCatch.items())
        for (const Value& record : list.items())
            if (record.opt("id") == id) return record;
    return nullptr;
}

// Buffers by skill or item id.

void ZGameSprite::useSkillLogic(std::string_view skillIds) {
    const Value rows = RoleInfo::getSkillContent(skillIds);
    // The rows run from last to first, and the loop ends if one of them brings the actor to its
    // end.
    for (int i = rows.size() - 1; i >= 0 && !isDispose(); --i) execBuffer(rows[i]);
}

void ZGameSprite::useItemLogic(std::string_view itemId) {
    const Value row = RoleInfo::getInstance()->prop.opt(Key(itemId));
    // An item's entry may be a list of rows, in which case the first one supplies skillID.
    const Value item = row.isList() ? row[0] : row;
    if (given(item.opt("skillID"))) useSkillLogic(item["skillID"].str());
}

// The gap between two bodies, negative when they overlap. Each side subtracts the half that points
// at the other: the right one its back when it faces right, else its front, and the left one the
// reverse. At x 100 and 400 with 30 and 50 this gives 220. No other sprite gives NaN.
double ZGameSprite::getJuli(const Ref<ZGameSprite>& other) const {
    if (!other) return kNaN;
    const bool isOnRight = x() > other->x();
    const ZGameSprite& right = isOnRight ? *this : *other;
    const ZGameSprite& left = isOnRight ? *other : *this;
    const double rightHalf = right.gameDirection() == 1 ? right.backWaitWidth() : right.frontWaitWidth();
    const double leftHalf = left.gameDirection() == 1 ? left.frontWaitWidth() : left.backWaitWidth();
    return std::abs(x() - other->x()) - rightHalf - leftHalf;
}

void ZGameSprite::disposeSkills() {
    if (!skills_.isMade()) return;
    removeEventListener(EVENT_MODIFY_HP, skills_->bind(&Skills::healthHandle));
    skills_->updateSkillV.clear();
    flySkillCheckArr.clear();
    // cso_ is cleared directly, so cancelMoveParticle is not called from here.
    delaySo = gotoSkillObj = cso_ = nullptr;
}

}  // namespace quorin
