/*
 * Decides whether a row may run, from the text in its childCon entry. parseCondition turns that
 * text into a list of tests on first use and leaves them on the row, so later calls just evaluate.
 * checkChildCon picks the sprite to test and stops at the first test that fails; conditionHolds
 * evaluates a single test and passes those that look through the world's fighters to groupHolds.
 * Keys that are not known add no test and so cannot hold a row back.
 */
#include <cmath>

#include "ai/ModelAI.h"
#include "game/ai/ZAI.h"
#include "game/combat/ZMoveLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "logic/stage/ParseMosterLogic.h"
#include "movie/script/ExecZScript.h"
#include "runtime/Strings.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

// Row conditions: the tests on the fighter, its target, a candidate and the battlefield that must all hold
// before a row may run. Each text is read once into tests kept on the row.

namespace quorin {
namespace {

using ai::Condition;
using CK = Condition::Kind;

// Searched for anywhere in the raw text, so it takes effect even if the text does not parse into a
// record.
constexpr std::string_view kIgnoreSilence = "无视沉默";
// One character for each two-character operator, so that op can stay a single char next to "<" and
// ">".
constexpr char kAtMost = '{';
constexpr char kAtLeast = '}';

struct KeyKind {
    std::string_view key;
    CK kind;
};

/// The keys that a condition knows, lower-cased. Others hold; "变量" and "全局变量" match as prefixes.
constexpr KeyKind kKeys[] = {
    {"挨打次数", CK::UnderAttackNum},
    {"敌方数量", CK::FoeNum},
    {"我方数量", CK::OwnNum},
    {"距离目标", CK::TargetDistance},
    {"目标被控", CK::TargetControlled},
    {"动作", CK::Label},
    {"前动作", CK::ParentLabel},
    {"没说话", CK::NotTalking},
    {"hp", CK::Hp},
    {"同界", CK::SameLine},
    {"不同界", CK::OtherLine},
    {"正向", CK::Facing},
    {"背向", CK::Back},
    {"同组", CK::SameGroup},
    {"不同组", CK::OtherGroup},
    {"怪物清空", CK::MonstersCleared},
    {"怪物未清空", CK::MonstersLeft},
    {"非硬直", CK::NotHeld},
    {"非挨打", CK::NotHit},
    {"挨打", CK::Hit},
    {"非眩晕", CK::NotStunned},
    {"眩晕", CK::Stunned},
    {"与敌人同界", CK::TargetSameLine},
    {"与敌人不同界", CK::TargetOtherLine},
    {"移动速率", CK::TargetSpeed},
    {"我方近战", CK::OwnMelee},
    {"我方无buffer", CK::OwnWithoutBuffer},
    {"我方hp", CK::OwnHp},
};

/// The operator and the number of a comparison value.
void readComparison(Condition& c, std::string_view value) {
    // The two-character forms are tried first, or "<=30" would be read as "<" with the number
    // "=30". It gives kAtMost and 30.
    if (value.starts_with("<=") || value.starts_with(">=")) {
        c.op = value[0] == '<' ? kAtMost : kAtLeast;
        c.number = Value(value.substr(2)).toNumber();
    } else if (!value.empty()) {
        // The first byte is taken whatever it is. For kinds that compare text, such as 动作, op and
        // number are filled in too but not read.
        c.op = value[0];
        c.number = Value(value.substr(1)).toNumber();
    }
}

// Reads "a:1,b:>3,c:null" as a equal to 1, b with the operator ">" and 3, and c absent.
std::vector<Condition::VariableTest> readVariables(std::string_view list) {
    std::vector<Condition::VariableTest> tests;
    for (const auto& item : text::split(list, ",")) {
        Condition::VariableTest test;
        const size_t colon = item.find(':');
        test.name = text::trim(item.substr(0, colon));
        std::string_view t =
            colon == std::string::npos ? std::string_view() : std::string_view(item).substr(colon + 1);
        // Tested before the operators, so "=null" asks for an absent value and not for the text
        // "null".
        if (t == "null" || t == "=null") {
            test.op = 'n';
        } else if (!t.empty() && (t[0] == '=' || t[0] == '>' || t[0] == '<' || t[0] == '!')) {
            test.op = t[0];
            test.value = Value(t.substr(1));
        } else {
            test.op = '=';
            test.value = Value(t);
        }
        test.number = test.value.toNumber();
        tests.push_back(std::move(test));
    }
    return tests;
}

// All tests must hold. read fetches a value by name, which lets one routine serve the fighter's
// variables and the global ones.
bool variablesHold(const std::vector<Condition::VariableTest>& tests, const auto& read) {
    for (const auto& test : tests) {
        const Value v = read(Key(test.name));
        switch (test.op) {
            case 'n':
                if (!v.isAbsent()) return false;
                break;
            case '=':
                if (!v.equals(test.value)) return false;
                break;
            // Designer conditions are written against these two holding in the reverse sense, inclusively.
            case '>':
                // For ">5" a value of 8 fails, while 5 and 3 hold. A value that is no number holds
                // too, because a comparison with NaN is false.
                if (test.number < v.toNumber()) return false;
                break;
            case '<':
                if (test.number > v.toNumber()) return false;
                break;
            case '!':
                // Compares as numbers, where "=" uses the equality of Value. If either side is no
                // number, the two never match and the test holds.
                if (v.toNumber() == test.number) return false;
                break;
            default: break;
        }
    }
    return true;
}

/// "<" and "<=" at most, ">" and ">=" at least; other operators, and a number that is none, hold.
bool compareInclusive(const Condition& c, double value) {
    if (isNaN(c.number)) return true;
    if (c.op == '<' || c.op == kAtMost) return value <= c.number;
    if (c.op == '>' || c.op == kAtLeast) return value >= c.number;
    return true;
}

/// "<" fewer, any other operator more.
bool compareCount(const Condition& c, int count) {
    if (isNaN(c.number)) return true;
    // Strict, unlike compareInclusive: "<3" accepts a count of 2 but not 3.
    return c.op == '<' ? count < c.number : count > c.number;
}

// On a scale of 0 to 100 for conditions written in percent: 30 of 120 gives 25.
double hpPercent(const ZGameSprite& p) {
    return p.hp / p.maxHP * 100;
}

bool isFightStage() {
    return Util::uiType == "4" || Util::uiType == "5";
}

bool isControlled(const ZGameSprite& t) {
    return t.isBinding || t.p_zgs() || t.isXuanyuning;
}

}  // namespace

void ModelAI::parseCondition(ai::Row& eo) {
    if (eo.isConditionParsed) return;
    // Set before the text is read, so text that yields nothing is not parsed again at each check.
    eo.isConditionParsed = true;
    const Value raw = eo.rec.opt("childCon");
    eo.hasCondition = raw.isPresent() && !raw.str().empty();
    if (!eo.hasCondition) return;
    eo.ignoresSilence = text::contains(raw.str(), kIgnoreSilence);
    const Value parsed = Util::formatParams(raw);
    // hasCondition stays true here with an empty list of tests, and checkChildCon then lets the
    // row pass.
    if (!parsed.isRecord()) return;
    for (const auto& [name, value] : parsed.entries()) {
        const std::string key = text::toLower(std::string_view(name));
        Condition c;
        bool known = false;
        // Matching by prefix lets one record hold several such entries under different names, such
        // as 变量1 and 变量2.
        if (key.starts_with("全局变量")) {
            c.kind = CK::GlobalVariable;
            c.variables = readVariables(value.str());
            known = true;
        } else if (key.starts_with("变量")) {
            c.kind = CK::Variable;
            c.variables = readVariables(value.str());
            known = true;
        } else {
            for (const auto& entry : kKeys) {
                if (entry.key != key) continue;
                c.kind = entry.kind;
                known = true;
                break;
            }
        }
        if (!known) continue;
        c.text = value.str();
        // Read by 目标被控, where it turns the test round.
        c.isNo = c.text == "否";
        readComparison(c, c.text);
        eo.childConObj.push_back(std::move(c));
    }
}

// True when all tests of the row hold, and also when it has no condition or there is no fighter.
bool ModelAI::checkChildCon(ai::Row& eo, const Ref<ZGameSprite>& zgGiven) {
    parseCondition(eo);
    if (!eo.hasCondition || !bp) return true;
    const Ref<ZGameSprite> target = ai->target;
    // The given sprite comes first, then the target, then the fighter itself. In the last case
    // tests such as 同界 and 同组 compare the fighter with itself and hold.
    ZGameSprite& subject = zgGiven ? *zgGiven : target ? *target : static_cast<ZGameSprite&>(*bp);
    for (const Condition& c : eo.childConObj) {
        if (!conditionHolds(c, subject, target)) return false;
    }
    return true;
}

// Tests on line, facing and group look at subject, while those named for the target use the AI's
// own target, even if another sprite was given.
bool ModelAI::conditionHolds(const Condition& c, ZGameSprite& subject, const Ref<ZGameSprite>& target) {
    const auto world = bp->placedWorld();
    const double scale = Util::powerScale * bp->jScale();
    // Starts as true, so a case that cannot use its operator or number lets the row pass.
    bool holds = true;
    switch (c.kind) {
        case CK::Variable:
            // Without ecz each variable reads as absent, so a null test holds.
            holds =
                variablesHold(c.variables, [&](Key name) { return bp->ecz ? bp->getValue(name) : Value(); });
            break;
        case CK::GlobalVariable:
            holds = variablesHold(c.variables, [](Key name) { return ExecZScript::getValue(name); });
            break;
        case CK::UnderAttackNum:
            // Handled here because compareInclusive lets any "=" through.
            if (c.op == '=') {
                holds = isNaN(c.number) || underAttackNum == c.number;
            } else {
                holds = compareInclusive(c, underAttackNum);
            }
            break;
        case CK::FoeNum:
        case CK::OwnMelee:
        case CK::OwnWithoutBuffer:
        case CK::OwnHp: holds = groupHolds(c, world.get()); break;
        case CK::OwnNum: holds = compareCount(c, world ? world->getGroupNum(bp->group()) : 0); break;
        case CK::TargetDistance:
            // Without a target the distance test fails, whereas the line tests on the target
            // further down hold.
            if (!target) {
                holds = false;
            } else if (!isNaN(c.number) && (c.op == '<' || c.op == '>')) {
                const double gap = getJuli(*bp, *target);
                // The number is scaled to the stage: with powerScale 0.5 and jScale 1, "<200"
                // holds up to a gap of 100.
                holds = c.op == '<' ? gap <= c.number * scale : gap >= c.number * scale;
            }
            break;
        case CK::TargetControlled:
            // Needs a target even in the "否" form: no target does not count as a target that is
            // free.
            holds = target && (c.isNo ? !isControlled(*target) : isControlled(*target));
            break;
        case CK::Label: holds = bp->currPlayLabel() == c.text; break;
        case CK::ParentLabel: holds = bp->getParentPlayLabel() == c.text; break;
        case CK::NotTalking: holds = !bp->isTalkShowing(); break;
        case CK::Hp:
            if (c.op == '<' || c.op == '>') holds = compareInclusive(c, hpPercent(*bp));
            break;
        // Two fighters are on the same line when they share a parent.
        case CK::SameLine: holds = subject.parent() == bp->parent(); break;
        case CK::OtherLine: holds = subject.parent() != bp->parent(); break;
        case CK::Facing:
            // A subject to the right faces the fighter by looking left: at x 300 against 100,
            // direction -1 holds and 1 does not. An equal x is treated as being on the left.
            holds = subject.x() > bp->x() ? subject.gameDirection() != 1 : subject.gameDirection() != -1;
            break;
        case CK::Back:
            holds = subject.x() > bp->x() ? subject.gameDirection() != -1 : subject.gameDirection() != 1;
            break;
        case CK::SameGroup: holds = subject.group() == bp->group(); break;
        case CK::OtherGroup: holds = subject.group() != bp->group(); break;
        case CK::MonstersCleared:
            // With no instance the field counts as cleared, and the opposite test below fails.
            holds = !ParseMosterLogic::instance || ParseMosterLogic::instance->isClearMoster;
            break;
        case CK::MonstersLeft:
            holds = ParseMosterLogic::instance && !ParseMosterLogic::instance->isClearMoster;
            break;
        case CK::NotHeld: holds = !bp->isHoleMovie; break;
        case CK::NotHit: holds = !bp->isUnderAttack(); break;
        case CK::Hit: holds = bp->isUnderAttack(); break;
        case CK::NotStunned: holds = !text::contains(bp->currPlayLabel(), "眩晕"); break;
        case CK::Stunned: holds = text::contains(bp->currPlayLabel(), "眩晕"); break;
        case CK::TargetSameLine:
            // A target in mid-jump belongs to both lines, so this test and the next one both hold
            // for it.
            holds = !target || target->parent() == bp->parent() || target->isJumpLineing;
            break;
        case CK::TargetOtherLine:
            holds = !target || target->parent() != bp->parent() || target->isJumpLineing;
            break;
        case CK::TargetSpeed:
            if (target && target->zml && !isNaN(c.number) && (c.op == '<' || c.op == '>')) {
                // Takes the speed without its sign, unlike checkFoeSpeedLogic, so moving left or
                // right counts alike. Without a target or its zml the test holds.
                const double speed = std::abs(target->zml->xp);
                holds = c.op == '<' ? speed <= c.number * scale : speed >= c.number * scale;
            }
            break;
    }
    return holds;
}

// The conditions that count over the fighters of the world.
bool ModelAI::groupHolds(const Condition& c, ZWorld* world) {
    bool holds = true;
    switch (c.kind) {
        case CK::FoeNum: {
            int count = 0;
            // On other values of uiType the count stays 0, so "<1" holds and ">0" fails.
            if (world && isFightStage())
                for (const auto& p : world->persons)
                    if (p && p->group() != bp->group() && !p->isDie && p->ai) ++count;
            holds = compareCount(c, count);
            break;
        }
        case CK::OwnMelee: {
            if (!world || isNaN(c.number) || (c.op != '<' && c.op != '>')) break;
            int count = 0;
            for (const auto& p : world->persons) {
                // The fighter itself is left out, so the number refers to its living allies that
                // have an AI.
                if (!p || p == bp || p->group() != bp->group() || p->isDie || !p->ai) continue;
                const auto& style = p->ai->type;
                // An ally with no style set counts as melee, along with 近 and 中.
                if (style.empty() || style == "近" || style == "中") ++count;
            }
            holds = c.op == '<' ? count < c.number : count > c.number;
            break;
        }
        case CK::OwnWithoutBuffer: {
            // One living fighter of the side without the buffer named in the text is enough, and
            // the fighter itself is included. Without a world the test fails.
            holds = false;
            if (!world) break;
            for (const auto& p : world->persons)
                if (p && p->group() == bp->group() && !p->isDie && !p->getIsBufferIng(c.text)) {
                    holds = true;
                    break;
                }
            break;
        }
        case CK::OwnHp: {
            // Starts as false, so a missing world, number or operator fails the test, whereas 我方近战
            // holds in those cases.
            holds = false;
            if (!world || isNaN(c.number) || (c.op != '<' && c.op != '>')) break;
            for (const auto& p : world->persons) {
                if (!p || p->group() != bp->group() || p->isDie) continue;
                const double percent = hpPercent(*p);
                // Strict: for "<50" a fighter at exactly 50 percent does not count. The first
                // living one that passes, the fighter itself included, settles it.
                if (c.op == '<' ? percent < c.number : percent > c.number) {
                    holds = true;
                    break;
                }
            }
            break;
        }
        default: break;
    }
    return holds;
}

}  // namespace quorin
