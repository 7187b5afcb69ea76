/*
 * Decides whether a condition text holds, such as "等级:5&钱:>100|调试模式", where "|" parts alternatives
 * and "&" parts terms that must hold together. checkCon gathers what its caller knows into one
 * Context, then holds() looks each term's key up in two tables of tests, with the caller's trigger
 * word checked between them. The tests read the live role, mission, stage and story state, and no
 * result is kept. While story debugging is on, saved figures can replace some of the real ones. An
 * unknown key makes its term false, unless it is the trigger word.
 */
#include "logic/rules/Conditions.h"

#include <algorithm>
#include <map>

#include "game/actor/ZGameSprite.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "logic/mission/MissionLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/story/StoryLogic.h"
#include "movie/script/ExecZScript.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Params.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"

namespace quorin::GameUtil {
namespace {

/// What the caller of `checkCon` knows.
struct Context {
    // References to the arguments of checkCon, so a Context must not outlive that call.
    const MaybeText& checkStr;
    const Value& startMO;
    const Value& otherInfo;
    /// Figures that a designer has put in place of the real ones.
    Value overrides;
};

// One term, split at its first colon only: "道具:红药:>2" gives the key "道具" and the value "红药:>2". A
// text that starts with a colon stays whole as the key and has no value.
struct Term {
    Term(std::string_view text, const Context& context) : context(context) {
        const size_t colon = text.find(':');
        hasValue = colon != std::string_view::npos && colon > 0;
        key = text::trim(hasValue ? text.substr(0, colon) : text);
        if (hasValue) value = text::trim(text.substr(colon + 1));
    }

    /// A value such as "红药:>2" names a subject, and then a comparison.
    std::string subject() const { return text::before(value, ":"); }
    // With no second colon the question is whether there is any at all: "红药" compares as ">0".
    std::string comparison() const { return text::contains(value, ":") ? text::after(value, ":") : ">0"; }
    // The figure is looked up by key alone, so one override answers for each subject named under
    // that key. A missing or non-numeric override leaves the real figure.
    double unlessOverridden(double real) const { return context.overrides.opt(key).numberOr(real); }

    const Context& context;
    std::string key;
    std::string value;
    bool hasValue;
};

using Test = bool (*)(const Term&);
using Tests = std::map<std::string_view, Test>;

Ref<RoleInfo> role() {
    return RoleInfo::getInstance();
}

// The comparisons are written as denials, so that a bound which is no number lets every ordered test hold.

bool comparesStrictly(double figure, std::string_view comparison) {
    // ">2" holds for 3 but not for 2; without an operator, "2" asks for equality.
    if (comparison.starts_with('>')) return !(figure <= toNumber(comparison.substr(1)));
    if (comparison.starts_with('<')) return !(figure >= toNumber(comparison.substr(1)));
    return figure == toNumber(comparison);
}

/// ">" means at least, and any other first character at most.
bool isWithinBound(double figure, std::string_view comparison) {
    // The first character is dropped whatever it is, so the value must begin with its operator:
    // ">50" gives the bound 50, which a figure of 50 meets.
    const double bound = toNumber(text::substring(comparison, 1));
    return comparison.starts_with('>') ? !(figure < bound) : !(figure > bound);
}

// Turns ">50%" into ">50"; a value without a percent sign comes back whole.
std::string withoutPercent(const std::string& value) {
    return value.substr(0, value.find('%', 1));
}

// The caller's otherInfo, when given, outranks the global difficulty.
template <int kDifficulty>
bool isDifficulty(const Term& term) {
    const Value& info = term.context.otherInfo;
    return info ? info["difficult"] == kDifficulty : Util::difficult == kDifficulty;
}

// A mission is main when its first row has type or group "1". Only running ones count against the
// term, so a main mission already won or failed does not.
bool hasNoMainMission(const Term&) {
    const auto missions = MissionLogic::getInstance();
    for (const auto& [id, state] : missions->getCurrMission().entries()) {
        const Value head = missions->renwu.opt(id).opt("0");
        const bool isMain = head.opt("missionType") == "1" || head.opt("missionGroup") == "1";
        if (isMain && missions->getMissionType(id.view()) == MissionLogic::kRunning) return false;
    }
    return true;
}

bool hasDiedSoOften(const Term& term) {
    if (!term.hasValue) return false;
    const auto story = StoryLogic::instance;
    // The mission of the running story comes before the one the caller passed; with neither, the
    // deaths count as 0.
    const Value mission = story && story->startMO ? story->startMO : term.context.startMO;
    const Value state = mission ? MissionLogic::getInstance()->getCurrMission(mission["id"].str()) : Value();
    const double deaths = state.opt("dieNum_" + mission.opt("childId").textOr("0")).numberOr(0);
    // Here any other first character is an operator too, and means equality.
    const bool isPlain = term.value.find_first_of("0123456789<>") == 0;
    // "3" and ">3" go through as they are, while "=3" loses its sign and is compared as "3".
    return comparesStrictly(term.unlessOverridden(deaths),
                            isPlain ? term.value : text::substring(term.value, 1));
}

Value summonSoulId() {
    return role()->getEquipItem().opt("5").opt("soulId");
}

// Needs a soul in equipment slot "5" that is neither shown nor dead.
bool hasSummonReady(const Term&) {
    const Value id = summonSoulId();
    const Value soul = id ? role()->getSoul(id.str()) : Value();
    return soul && !soul["isShow"] && !soul["isDie"];
}

// "a:1,b" holds when a equals the text "1" and b is absent. Without the variable store even the
// test for absence fails.
bool hasVariables(const Term& term) {
    const Value variables = ExecZScript::gobj();
    return variables && std::ranges::all_of(text::split(term.value, ","), [&](const std::string& pair) {
               const Value variable = variables[text::before(pair, ":")];
               return text::contains(pair, ":") ? variable == Value(text::after(pair, ":"))
                                                : variable.isAbsent();
           });
}

// The world is searched first; the stage's NPCs are asked only when it has no such child.
Value findCharacter(std::string_view name) {
    const Value actor = ZWorld::instance ? ZWorld::instance->getChildByGameSpriteName(name) : nullptr;
    return actor || !ShowStageLogic::instance ? actor : ShowStageLogic::instance->getNPCByName(name);
}

// Each comma-separated name is resolved by findCharacter before the predicate sees it, so the
// predicate must cope with an absent character.
template <class Predicate>
bool areAllCharacters(const Term& term, Predicate holds) {
    return std::ranges::all_of(text::split(term.value, ","), holds, findCharacter);
}

// What is no actor passes for dead and for alive.
bool isGone(const Value& character) {
    // A name that finds nobody also lands here, and counts as dead.
    const auto actor = character.as<ZGameSprite>();
    return !actor || actor->isDie;
}

bool isAlive(const Value& character) {
    const auto actor = character.as<ZGameSprite>();
    // Something present that is no actor passes; an absent character does not.
    return actor ? !actor->isDie : character.truthy();
}

// "12_3" asks for the state of mission "12" with "3" as the second argument.
double missionState(const Term& term) {
    return term.unlessOverridden(MissionLogic::getInstance()->getMissionType(
        text::piece(term.value, "_", 0), text::piece(term.value, "_", 1)));
}

template <int kState>
bool isMissionIn(const Term& term) {
    return missionState(term) == kState;
}

// A mission without a record counts as progress 0, so "12:<1" holds for it.
bool hasProgress(const Term& term) {
    const Value state = MissionLogic::getInstance()->getCurrMission(term.subject());
    return comparesStrictly(state.opt("num").numberOr(0), term.comparison());
}

bool hasGroupNum(const Term& term) {
    const double num = term.unlessOverridden(MissionLogic::getInstance()->getGroupNum(term.subject()));
    // This test sits in the first table, where holds() does not ask for a value, so it checks for
    // one itself.
    return term.hasValue && comparesStrictly(num, term.comparison());
}

bool hasArmour(const Term& term) {
    const auto hero = role()->user();
    // What is left of 100 after each disabling: 2 disablings at a decay of 20 leave 60, which
    // meets ">60%". With no hero the term holds.
    return !hero ||
           isWithinBound(100.0 - hero->batiDisableNum() * hero->batiDecay(), withoutPercent(term.value));
}

bool hasHealth(const Term& term) {
    const auto hero = role()->user();
    return !hero || isWithinBound(hero->hp / hero->maxHP * 100, withoutPercent(term.value));
}

// "true" holds until the stage script's effect has finished, any other value only afterwards. No
// script instance counts as not finished.
bool isSceneStarting(const Term& term) {
    const bool isStarted = ShowCurrScriptLogic::instance && ShowCurrScriptLogic::instance->isEffectFin;
    return term.value == "true" ? !isStarted : isStarted;
}

bool isDrawn(const Term& term) {
    const double percent = toNumber(withoutPercent(term.value));
    // "30%" holds when the draw is below 0.3. A value that is no number holds without drawing.
    return isNaN(percent) || Util::getRandom() * 100 < percent;
}

bool isAllowedByHook(const Term& term) {
    // Stays true when no hook has that name, or when its call ends before giving an answer.
    bool holds = true;
    if (const Function hook = Util::plugin(term.value)) guardQuietly([&] { holds = hook().truthy(); });
    return holds;
}

/// The terms that a trigger word cannot stand in for.
const Tests kFirstTests{
    {"进入场景", [](const Term& t) { return t.hasValue && t.context.otherInfo.opt("warID") == t.value; }},
    {"普通", isDifficulty<1>},
    {"1星", isDifficulty<1>},
    {"困难", isDifficulty<2>},
    {"2星", isDifficulty<2>},
    {"传奇", isDifficulty<3>},
    {"3星", isDifficulty<3>},
    {"调试模式", [](const Term&) { return Util::isShowStats; }},
    {"用户ID",
     [](const Term& t) { return t.hasValue && SaveLogic::getInstance()->getKey().starts_with(t.value); }},
    {"无主线任务", hasNoMainMission},
    {"死亡次数", hasDiedSoOften},
    {"任务组数", hasGroupNum},
    {"伙伴数",
     [](const Term& t) { return t.hasValue && comparesStrictly(role()->getSoulNum(), t.comparison()); }},
    {"召唤兽装备中", hasSummonReady},
    {"召唤兽未装备", [](const Term&) { return !summonSoulId(); }},
    {"版本号", [](const Term& t) { return !Util::checkVersion(Util::appVer, ">", t.value); }},
    {"pad", [](const Term& t) { return Util::isPad == (t.value != "false"); }},
    {"系统", [](const Term& t) { return Util::getCurrOS() == t.value; }},
    {"渠道", [](const Term& t) { return t.hasValue && Util::CHANNEL == t.value; }},
    {"剧情调试", [](const Term&) { return Util::isStoryDebug; }},
    {"道具存在", [](const Term& t) { return role()->getItemNum(t.value) > 0; }},
    {"和谐", [](const Term&) { return Util::isHexie(); }},
    {"不和谐", [](const Term&) { return !Util::isHexie(); }},
    {"召唤兽存在", [](const Term&) { return true; }},
    {"召唤兽不存在", [](const Term&) { return true; }},
};

/// The terms that need a value.
const Tests kValueTests{
    {"钱", [](const Term& t) { return !role()->user() || isWithinBound(role()->gold(), t.value); }},
    {"道具",
     [](const Term& t) { return isWithinBound(role()->getItemNum(t.subject()), text::after(t.value, ":")); }},
    {"护甲", hasArmour},
    {"hp", hasHealth},
    {"任务数", hasProgress},
    {"全局变量", hasVariables},
    {"场景初始化", isSceneStarting},
    {"人物存在", [](const Term& t) { return areAllCharacters(t, &Value::isPresent); }},
    {"人物不存在", [](const Term& t) { return areAllCharacters(t, &Value::isAbsent); }},
    {"人物死亡", [](const Term& t) { return areAllCharacters(t, isGone); }},
    {"人物未死亡", [](const Term& t) { return areAllCharacters(t, isAlive); }},
    {"任务已接", [](const Term& t) { return missionState(t) != MissionLogic::kNotTaken; }},
    {"任务未接", isMissionIn<MissionLogic::kNotTaken>},
    {"任务未完成", isMissionIn<MissionLogic::kRunning>},
    {"任务完成", isMissionIn<MissionLogic::kWon>},
    {"任务失败", isMissionIn<MissionLogic::kFailed>},
    {"随机", isDrawn},
    {"等级小于", [](const Term& t) { return !(role()->level() > toNumber(t.value)); }},
    {"等级", [](const Term& t) { return !(role()->level() < toNumber(t.value)); }},
    {"脚本", isAllowedByHook},
};

// Takes the term by copy, because a bare "场景初始化" is rewritten below to carry the value "true".
bool holds(Term term) {
    if (const auto test = kFirstTests.find(term.key); test != kFirstTests.end()) return test->second(term);
    if (term.key == "场景初始化" && !std::exchange(term.hasValue, true)) term.value = "true";
    // Only the key is compared: with the trigger "任务完成", the term "任务完成:12" passes whatever the
    // state of mission 12. It must come after the first table, whose tests the trigger may not
    // bypass.
    if (term.key == term.context.checkStr) return true;
    const auto test = kValueTests.find(term.key);
    return term.hasValue && test != kValueTests.end() && test->second(term);
}

// Read once per checkCon call, so all terms of one condition see the same figures. Outside story
// debugging the result is absent and real figures apply.
Value debugOverrides() {
    if (!Util::isStoryDebug) return {};
    const Value text = SaveLogic::getInstance()->getObject("debugStoryCon");
    return text.isText() ? Util::formatParams(text) : Value();
}

}  // namespace

bool checkCon(const Value& con, const MaybeText& checkStr, bool defaultRet, const Value& startMO,
              const Value& otherInfo) {
    if (con.str().empty()) return defaultRet;
    const Context context{checkStr, startMO, otherInfo, debugOverrides()};
    // From right to left, which shows in the hooks that are called and the numbers that are drawn.
    const auto alternatives = text::split(con.str(), "|");
    // Both loops stop early: in "A|B&C", C is tested first, B only if C holds, and A only if that
    // pair fails. Terms with side effects therefore run only when those to their right let them.
    return std::any_of(alternatives.rbegin(), alternatives.rend(), [&](const std::string& alternative) {
        const auto terms = text::split(alternative, "&");
        return std::all_of(terms.rbegin(), terms.rend(), [&](const std::string& term) {
            return holds({term, context});
        });
    });
}

Function checkConByName() {
    // The third default stands for defaultRet: a caller by name who leaves it out gets true for an
    // empty condition.
    return Function(checkCon).withDefaults({{}, {}, true});
}

}  // namespace quorin::GameUtil
