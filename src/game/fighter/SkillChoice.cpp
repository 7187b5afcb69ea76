/*
 * Turns a key string into a running skill and ends that skill on release. execSkillAction gathers
 * the rows filed under the key, checkSo and checkExecCon narrow them to one, exeSo admits it, and
 * execSoFun either parks it in delaySo or makes it the current skill and plays its action.
 * gotoSkill enters at exeSo without a key and keeps its row in gotoSkillObj, beside the current
 * skill, which stays in place. endSkillAction and releaseCharge end whichever of the two is held,
 * and the gauge pl decides whether a charge is complete. clearBufferAction resets the waiting row,
 * the key and the gauge between skills.
 */
#include <algorithm>
#include <map>

#include "game/combat/PowerLogic.h"
#include "game/fighter/FighterFacet.h"
#include "game/role/RoleInfo.h"
#include "runtime/ClassInfo.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Params.h"

// Which skill row a key string starts, when it starts, and how a held or charged skill ends.

namespace quorin {
namespace {

using C = BasicPerson;

/// Conditions that let a buffered row wait without a running skill.
constexpr std::string_view kNoSkillTerm = "无技能";
constexpr std::string_view kLabelTerm = "动作:";
// Prefix of onlyAllowLabel when it allows a skill by id rather than by label.
constexpr std::string_view kOnlySkill = "技能:";
// Rows with this condition are tried before the others and take no part in the tie-break.
constexpr std::string_view kAnytime = "随时";

/// A condition term read as {key, value, number}: "动作:攻击1:500", "技能:1001:大于300".
struct ConTerm {
    std::string key;
    std::string value;
    // The sign carries the comparison: "大于300" reads as -300, "小于300" and a plain "300" as 300.
    // Missing or unreadable numbers are 0.
    double number = 0;
};

// "动作:攻击1:500" gives key 动作, value 攻击1 and number 500. Parts after the third are ignored.
ConTerm getExecConObj(std::string_view term) {
    ConTerm read;
    const auto parts = text::split(term, ":");
    if (!parts.empty()) read.key = parts[0];
    if (parts.size() > 1) read.value = parts[1];
    if (parts.size() > 2) {
        const std::string_view third = parts[2];
        if (third.starts_with("大于")) {
            read.number = -Value(third.substr(std::string_view("大于").size())).toNumber();
        } else if (third.starts_with("小于")) {
            read.number = Value(third.substr(std::string_view("小于").size())).toNumber();
        } else {
            read.number = Value(third).toNumber();
        }
        if (isNaN(read.number)) read.number = 0;
    }
    return read;
}

/// A condition read once: how many terms it has, and the terms by key (of a key used twice the first counts).
struct ConTerms {
    // Counts repeated keys too, so it can exceed the size of terms: "a:1;a:2" counts 2 and keeps
    // one term.
    size_t count = 0;
    std::vector<ConTerm> terms;
};

ConTerms readTerms(std::string_view con) {
    ConTerms read;
    for (const auto& term : text::split(con, ";")) {
        if (term.empty()) continue;
        ++read.count;
        ConTerm one = getExecConObj(term);
        if (std::ranges::none_of(read.terms, [&](const ConTerm& t) { return t.key == one.key; }))
            read.terms.push_back(std::move(one));
    }
    return read;
}

// The pointer leads into the given vector and holds only while that vector is unchanged.
const ConTerm* findTerm(const std::vector<ConTerm>& terms, std::string_view key) {
    const auto found = std::ranges::find(terms, key, &ConTerm::key);
    return found == terms.end() ? nullptr : &*found;
}

/// The negative wins against one that is not, and else the greater.
bool beats(const ConTerm& challenger, const ConTerm& choice) {
    return (challenger.number < 0 && choice.number >= 0) || challenger.number > choice.number;
}

bool coinToss() {
    return Random::next() < 0.5;
}

/// The label of an action list of one step, without its options.
std::string stepName(std::string_view step) {
    // The search starts at the second character, so a leading colon belongs to the label:
    // "攻击1:500" gives "攻击1", and ":a:3" gives ":a".
    const size_t colon = step.find(':', 1);
    return std::string(colon == step.npos ? step : step.substr(0, colon));
}

/// The broader swipe that a swipe which started nothing tries next; empty when there is none.
std::string swipeRetry(std::string_view k) {
    // The steps run 前滑, 平滑, 滑 and then stop, so execSkillAction calls itself at most twice for one
    // swipe.
    if (k == "前滑" || k == "后滑") return "平滑";
    if (k == "上滑" || k == "下滑") return "竖滑";
    if (k == "平滑" || k == "竖滑") return "滑";
    return {};
}

const auto kMembers = defineClass<C, ZGameSprite>(C::kQualifiedName)
                          .method("exeSo", &C::exeSo, {true, false})
                          .method("gotoSkill", &C::gotoSkill, {false})
                          .method("execSoFun", &C::execSoFun, {true})
                          .method("clearBufferAction", &C::clearBufferAction, {Value()});

}  // namespace

// The parsed record replaces the text in the row, so the parse happens once. Text that yields
// nothing becomes an empty record, while an absent or already parsed value is returned as it is.
Value parsedParams(const Value& row, Key key) {
    const Value given = row.opt(key);
    if (!given.isText()) return given;
    Value parsed = Util::formatParams(given);
    if (parsed.isAbsent()) parsed = Value::record();
    row.set(key, parsed);
    return parsed;
}

struct BasicPerson::SkillChoice : FighterFacet {
    using FighterFacet::FighterFacet;

    /// The conditions of the table's rows, each read the first time that two rows are weighed by it, since
    /// every key press may weigh them.
    const ConTerms& termsOf(std::string_view con) {
        // The map's transparent comparison finds a string_view without building a string; one is
        // built only for a new entry.
        auto found = conTerms.find(con);
        if (found == conTerms.end()) found = conTerms.emplace(std::string(con), readTerms(con)).first;
        return found->second;
    }
    // checkExecCon holds references to two entries at once, the second perhaps just added. A
    // std::map keeps the first one valid; a container that moves its elements would not.
    std::map<std::string, ConTerms, std::less<>> conTerms;

    /// The rows filed under a key string, in registration order.
    std::vector<Value> rowsOf(std::string_view k) const;
    bool isAloftFor(const Value& so, bool isAloft) const;
    // Height is negative jumpY: with minJumpY at 10, a jumpY of -15 is above and -10 is not.
    bool isAboveJumpHeight() const { return -fighter.jumpY() > fighter.minJumpY; }
    bool isDelayLabelWaiting(const Value& so) const;
    /// The running skill, or the one that a forced start has put in its place.
    Value heldSkill() const {
        const Value forced = fighter.gotoSkillObj;
        return forced.isPresent() ? forced : fighter.currSkillObj();
    }
    bool startAnytime(const std::vector<Value>& rows, bool isFree);
    bool startChosen(const std::vector<Value>& rows, bool isFree);
    bool releaseCharge(const std::string& k);
    bool counterOnRelease(const Value& so);
};

// An entry may be a list of rows or a single row. An unknown key gives an empty vector, so callers
// need no separate test.
std::vector<Value> BasicPerson::SkillChoice::rowsOf(std::string_view k) const {
    std::vector<Value> rows;
    const Value filed = fighter.skillActionObj.opt(Key(k));
    if (filed.isList()) {
        for (const Value& row : filed.items()) rows.push_back(row);
    } else if (filed.isRecord()) {
        rows.push_back(filed);
    }
    return rows;
}

// An absent floatType means ground only, 1 means aloft only and 2 means both; other values fit
// neither.
bool BasicPerson::SkillChoice::isAloftFor(const Value& so, bool isAloft) const {
    const Value side = so.opt("floatType");
    if (side.isAbsent()) return !isAloft;
    if (side == 1) return isAloft;
    return side == 2;
}

// A row whose delay names a label waits for that label inside a running skill.
bool BasicPerson::SkillChoice::isDelayLabelWaiting(const Value& so) const {
    auto& f = fighter;
    const std::string delay = so.opt("delay").str();
    const std::string con = so.opt("con").str();
    // True also when there is no label to wait for: the delay is empty, is no label of this clip
    // (a number, say), or the condition brings its own 无技能 or 动作 term.
    if (delay.empty() || !f.getIsExistLabel(delay) || text::contains(con, kNoSkillTerm) ||
        text::contains(con, kLabelTerm))
        return true;
    if (f.currSkillObj().isAbsent()) return false;
    if (f.getCurrLabel() == delay) return true;
    // The label need not be playing yet; it is enough that it stands in the queued steps.
    return std::ranges::any_of(f.actArr,
                               [&](const std::string& step) { return text::contains(step, delay); });
}

// The lookup of a key string.

bool BasicPerson::execSkillAction(std::string k) {
    auto& choice = *skillChoice_.operator->();
    bool answer = false;
    guardQuietly([&] {
        const bool isRight = gameDirection() == 1;
        // Swipes are filed relative to the facing: to a fighter facing right a swipe to the left
        // is 后滑, to one facing left it is 前滑. The second test cannot undo the first, as k is by
        // then neither 左滑 nor 右滑.
        if (k == "左滑") k = isRight ? "后滑" : "前滑";
        if (k == "右滑") k = isRight ? "前滑" : "后滑";
        const auto rows = choice.rowsOf(k);
        // Not being free holds back the 随时 rows and the first attack; other rows are still judged
        // by checkSo.
        const bool isFree = !p_zgs() && !isXuanyuning;

        const auto started = [&] {
            // Set after the start, because execSoFun may call clearBufferAction, which empties the
            // key.
            currDownKey_ = k;
            return true;
        };
        // The order matters: a key that ends an unfinished charge is used up by that, and does not
        // go on to start a row filed under the same key.
        if (choice.startAnytime(rows, isFree)) {
            answer = started();
        } else if (choice.releaseCharge(k)) {
            answer = true;
        } else if (choice.startChosen(rows, isFree)) {
            answer = started();
        } else if (const std::string retry = swipeRetry(k); !retry.empty() && !isDispose()) {
            // The rows tried may have disposed of the fighter, hence the test before the retry.
            // The recorded key is then the broader swipe that succeeded.
            answer = execSkillAction(retry);
        }
    });
    return answer;
}

// The rows that start whatever else holds, while the fighter is free.
bool BasicPerson::SkillChoice::startAnytime(const std::vector<Value>& rows, bool isFree) {
    // Goes from the last row to the first, so a later registration is tried before an earlier one.
    // A row that exeSo refuses passes the turn on.
    for (auto row = rows.rbegin(); row != rows.rend() && isFree; ++row)
        if (row->opt("con").str() == kAnytime && fighter.exeSo(*row)) return true;
    return false;
}

// Of the eligible rows, the one that the tie-break prefers; else the first attack.
bool BasicPerson::SkillChoice::startChosen(const std::vector<Value>& rows, bool isFree) {
    auto& f = fighter;
    Value fallback;
    std::vector<Value> candidates;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (row->opt("con").str() == kAnytime) continue;
        if (row->opt("firstAct").truthy()) {
            if (isFree) fallback = *row;
        } else if (f.checkSo(*row)) {
            // The walk runs backwards and inserts at the front, which keeps the candidates in
            // registration order. The fallback is overwritten on the way, so it ends as the first
            // firstAct row.
            candidates.insert(candidates.begin(), *row);
        }
    }
    if (f.isDebugArea) {
        const Value list = Value::list();
        for (const auto& row : candidates) list.push(row);
        Log::debug(json::stringify(list));
    }

    // Each later candidate must win against the one held so far. Ties may be settled by a coin
    // toss, so the same key can start different rows.
    Value chosen = candidates.empty() ? Value() : candidates.front();
    for (size_t i = 1; i < candidates.size(); ++i) {
        if (f.checkExecCon(candidates[i].opt("con").str(), chosen.opt("con").str(), candidates[i], chosen))
            chosen = candidates[i];
    }
    // The fallback also gets its chance when exeSo refuses the chosen row.
    return (chosen.isPresent() && f.exeSo(chosen)) || (fallback.isPresent() && f.exeSo(fallback));
}

// Let go of, or cancelled, before the gauge is full: the charge ends without its powered form.
bool BasicPerson::SkillChoice::releaseCharge(const std::string& k) {
    auto& f = fighter;
    const Value held = heldSkill();
    const Value running = f.currSkillObj();
    // Applies only while the gauge runs below 1. A full gauge is left to endSkillAction, where
    // pl->exec() has its say.
    if (held.opt("time").isAbsent() || !f.pl || !f.pl->isPlay || f.pl->powerBL >= 1) return false;

    std::string releaseKey;
    // The first key present counts, with the forced skill's keys ahead of the current skill's.
    for (const Value& key :
         {held.opt("upKey"), held.opt("action"), running.opt("upKey"), running.opt("action")}) {
        if (key.truthy()) {
            releaseKey = key.str();
            break;
        }
    }
    // A charge entered by 蓄 ends with the matching 抬起 key, which is a different key string.
    if (releaseKey == "a蓄") releaseKey = "a抬起";
    const Value cancel = held.opt("cancelAction");
    // Where a cancelAction is given, it alone ends the charge here, and the release key does
    // nothing.
    if (cancel.truthy() ? k != cancel.str() : k != releaseKey) return false;

    // The gauge stops first, since the end buffer that endSkill runs may dispose of the fighter.
    f.pl->stop();
    f.endSkill(held);
    return true;
}

// Runs the end buffer under its own id, "1001_end" for skill 1001, then plays act3, or returns to
// waiting if there is none. Does not itself clear the current skill.
void BasicPerson::endSkill(const Value& so) {
    if (so.opt("endBuffer").truthy())
        execBufferById(so["endBuffer"].str(), so.opt("id").str() + "_end", nullptr, so.opt("action"));
    // The end buffer may have disposed of the fighter, which must not be given a new action.
    if (isDispose()) return;
    if (so.opt("act3").truthy()) {
        gotoPlayAct(so["act3"].str());
    } else {
        isHoleMovie = false;
        wait();
    }
}

// Eligibility.

bool BasicPerson::checkSo(const Value& so) {
    if (isExecsoType == -1) return false;
    const Value cd = so.opt("cd");
    const Value start = so.opt("startTime");
    // With a cd of 5000, a row started 3000 ago is refused, and one started exactly 5000 ago
    // passes. A row without a startTime has no cooldown to wait for.
    if (cd.isPresent() && start.isPresent() && cd.toNumber() > ZSetTimeout::localNow() - start.toNumber()) {
        Log::debug("CD未完成，不能再次发动技能");
        return false;
    }
    // Measures aloft by minJumpY, whereas exeSo asks isFly(), so a row that passes here can still
    // be refused there.
    if (!skillChoice_->isAloftFor(so, skillChoice_->isAboveJumpHeight())) return false;
    // Without a condition the delay is not looked at here; execSoFun deals with it at the start.
    if (!so.opt("con").truthy()) return true;
    return checkCon(so) && skillChoice_->isDelayLabelWaiting(so);
}

// The tie-break: whether the challenger takes the place of the choice.
bool BasicPerson::checkExecCon(const std::string& challengerCon, const std::string& choiceCon,
                               const Value& challenger, const Value& choice) {
    // Equal conditions are settled by delay: equal delays by a coin toss, numbers by the smaller
    // (100 before 300), and labels by the lower place in getActArrNum, provided both are found.
    if (challengerCon == choiceCon) {
        const Value mine = challenger.opt("delay");
        const Value theirs = choice.opt("delay");
        if (mine.equals(theirs)) return coinToss();
        if (mine.isPresent() && theirs.isAbsent()) return true;
        const double n1 = mine.toNumber();
        const double n2 = theirs.toNumber();
        if (!isNaN(n1) && !isNaN(n2)) return n1 < n2;
        const int p1 = getActArrNum(mine.str());
        const int p2 = getActArrNum(theirs.str());
        return p1 >= 0 && p2 >= 0 && p1 < p2;
    }
    const auto& [count1, terms1] = skillChoice_->termsOf(challengerCon);
    const auto& [count2, terms2] = skillChoice_->termsOf(choiceCon);
    // The more specific condition wins by count alone: "动作:攻击1;power:20" goes before "技能:1001".
    if (count1 != count2) return count1 > count2;
    if (count1 == 0) return false;

    // From here the kinds of term are weighed in a fixed order: 技能, 动作, power, 概率. A 技能 term on
    // the challenger's side decides at once, and it wins if the choice has none.
    if (const auto* skill = findTerm(terms1, "技能")) {
        const auto* other = findTerm(terms2, "技能");
        return !other || beats(*skill, *other);
    }
    const auto* label1 = findTerm(terms1, "动作");
    const auto* label2 = findTerm(terms2, "动作");
    if (label1 && label2) return beats(*label1, *label2);

    const auto* power1 = findTerm(terms1, "power");
    const auto* power2 = findTerm(terms2, "power");
    // Only a greater power decides; an equal or smaller one falls through to the 概率 test.
    if (power1 && power2 && Value(power1->value).toNumber() > Value(power2->value).toNumber()) return true;
    if (findTerm(terms1, "概率")) return !findTerm(terms2, "概率") || coinToss();
    return false;
}

// 0 is the current label, i + 1 a queued step and -1 not found. The search runs from the end, so
// for the steps a, b, a the label a gives 3 unless it is playing. The prefix match lets a step
// carry options, as in "攻击1:500".
int BasicPerson::getActArrNum(std::string_view label) const {
    if (label.empty()) return -1;
    if (getCurrLabel() == label) return 0;
    for (size_t i = actArr.size(); i-- > 0;)
        if (actArr[i].starts_with(label)) return static_cast<int>(i) + 1;
    return -1;
}

// Tells whether a delay can be waited for. A number always can. A label must be playing or, if
// steps are queued, be among them; only with an empty queue is checkEndLabel asked.
bool BasicPerson::checkDelay(double n, const std::string& d) const {
    if (!isNaN(n)) return true;
    if (d == getCurrLabel() || d == "max") return true;
    if (!actArr.empty())
        return std::ranges::any_of(actArr, [&](const std::string& step) { return text::contains(step, d); });
    return checkEndLabel(d, currLabelObj);
}

// An upKey, where given, alone decides. Otherwise the running skill must be the very row object
// filed under the key, not just one with the same id.
bool BasicPerson::isCurrSoKey(const std::string& k) const {
    const Value running = currSkillObj();
    const auto rows = skillChoice_->rowsOf(k);
    if (rows.empty() || running.isAbsent()) return false;
    const Value upKey = running.opt("upKey");
    if (upKey.truthy() && upKey.str() != k) return false;
    return upKey.str() == k || std::ranges::any_of(rows, [&](const Value& row) { return row.same(running); });
}

// Admission.

bool BasicPerson::exeSo(const Value& so, bool isCheckCon, bool isClick) {
    // True means that the row was accepted: it may have started, been put in delaySo, or been
    // running already.
    if (isDie || !so.isRecord()) return false;

    const std::string id = so.opt("id").str();
    const std::string act = so.opt("act").str();
    // Either a fragment that the row's act must contain, or 技能: with an id, as in "技能:1001", which
    // lets only that row through.
    if (!onlyAllowLabel.empty()) {
        if (!text::contains(onlyAllowLabel, kOnlySkill)) {
            if (!text::contains(act, onlyAllowLabel)) return false;
        } else if (onlyAllowLabel.starts_with(kOnlySkill)) {
            if (onlyAllowLabel != std::string(kOnlySkill) + id) return false;
            // The story's step is satisfied.
            onlyAllowLabel.clear();
            // The restriction is lifted before the event goes out, so one that a listener sets
            // stays in force. A listener may also dispose of the fighter, hence the test after it.
            dispatchEventWith(EVENT_ALLOW_LABEL_PLAY);
            if (isDispose()) return false;
        }
    }
    if (isJumpLineing || isXuanyuning) return false;
    const bool isAloft = isFly();
    const Value side = so.opt("floatType");
    if ((isAloft && side.isAbsent()) || (!isAloft && side == 1)) return false;
    // Only a single step is checked for its label; an act with several steps passes unchecked.
    if (!act.empty() && !text::contains(act, ";") && !getIsExistLabel(stepName(act))) return false;

    // Without the check, everything below is skipped: the waiting row, the power, the attribute
    // and addSkill. The tests above still hold.
    if (!isCheckCon) {
        if (isClick) gotoSkillObj = nullptr;
        execSoFun(so);
        return true;
    }
    // One row waits at a time and blocks the others, except that a row of status 1 throws the
    // waiting one out.
    if (so.opt("status") == 1) delaySo = nullptr;
    if (delaySo.isPresent()) return false;
    // A row already running without a cd is accepted but not started again.
    if (so.same(currSkillObj()) && so.opt("cd").isAbsent()) return true;
    if (isExecsoType == -1) return false;
    const Value power = so.opt("power");
    // A row that costs power is refused while the fighter has no gauge.
    if (power.isPresent() && (!pl || !pl->checkPower(power.toNumber()))) return false;

    if (so.opt("con").truthy() && so.opt("conObj").isAbsent())
        so.set("conObj", Util::formatParams(so["con"]));
    const Value kind = so.opt("conObj").opt("属性");
    if (kind.isPresent() && !kind.equalsText(dam_type)) return false;

    // Repeats the floatType test because the one above lets through values other than 1 and 2,
    // which isAloftFor refuses.
    if (!skillChoice_->isAloftFor(so, isAloft) || !addSkill(so, nullptr, false)) return false;
    // The current label asks for clicks to be held back, so the row is kept in delaySo instead of
    // starting now.
    if (isExecsoType == 0 && currLabelObj.opt("delayClickCheck").truthy()) {
        delaySo = so;
        return true;
    }
    // A click ends the forced skill's precedence, so heldSkill gives the current skill again.
    if (isClick) gotoSkillObj = nullptr;
    execSoFun(so);
    return true;
}

// Start.

bool BasicPerson::execSoFun(const Value& so, bool isCheckDelay) {
    // A ground row starts on the ground, so any remaining height is dropped first.
    if (so.opt("floatType").isAbsent() && jumpY() != 0) setJumpY(0);

    const Value delay = so.opt("delay");
    if (delay.truthy() && isCheckDelay) {
        const std::string d = delay.str();
        const double n = delay.toNumber();
        const Value running = currSkillObj();
        const std::string con = so.opt("con").str();
        bool isBuffered = false;
        if (running.isPresent()) {
            // 覆盖 waits whenever a skill is running, whatever its labels or time.
            if (d == "覆盖") {
                isBuffered = true;
            } else if (isNaN(n)) {
                isBuffered = checkDelay(n, d);
            } else if (n > running.opt("passTime").numberOr(0)) {
                isBuffered = true;
                so.set("delay", n);
            }
        } else {
            // With no skill running, a row waits only if its condition names 无技能 or a label;
            // otherwise it starts despite its delay.
            isBuffered =
                (text::contains(con, kNoSkillTerm) || text::contains(con, kLabelTerm)) && checkDelay(n, d);
        }
        if (isBuffered) {
            delaySo = so;
            updateStartTime(so);
            return true;
        }
    }

    // Must be read before delaySo is cleared below, or execBufferByObj could not be told that the
    // row had been waiting.
    const bool wasBuffered = delaySo.same(so);
    execBufferByObj(so, nullptr, wasBuffered);
    delaySo = nullptr;
    if (isDispose()) return true;
    // Clears the old skill while it is still the current one. This also stops the gauge, so it has
    // to come before pl->start(so), or it would stop the new charge.
    if (currSkillObj().isPresent()) clearBufferAction(currSkillObj().opt("id"));

    setCurrSkillObj(so);
    if (isSkillWD) {
        isSkillWD = false;
        setIsNoUnderAttack(false);
    }
    updateStartTime(so);
    // Rows are reused from one start to the next, so the marks left by the last run are reset;
    // endSkillAction would otherwise find isEnd already set.
    so.set("passTime", 0);
    so.set("isEnd", false);
    const Value power = so.opt("power");
    // The cost is written in hundredths of the gauge: a power of 30 takes away 0.3.
    if (power.isPresent() && pl) pl->modifyPower(-power.toNumber() / 100);

    execEffect(so.opt("effect").str());
    Log::debug("触发技能:" + so.opt("id").str(), Log::TIP);
    if (isCurrSkilling()) hiddenGlobalEffect("刀光", false);
    if (isDebugArea) Log::debug(json::stringify(so));
    if (so.opt("time").isPresent()) {
        // The gauge is made with the first row that has a time, and kept for later ones.
        if (!pl) pl = make<PowerLogic>(Ref<ZGameSprite>(this));
        pl->start(so);
    }
    if (so.opt("bati") == "1") defaultRigidBody = true;
    if (so.opt("status") == 1) setIsUnderAttack(false);
    if (isDispose()) return true;

    // The action comes last, when the current skill and the gauge are already in place for
    // whatever it sets off; act2 serves where act is empty.
    const Value act = so.opt("act").truthy() ? so["act"] : so.opt("act2");
    if (act.truthy()) gotoPlayAct(act.str());
    return true;
}

// A forced start.

bool BasicPerson::gotoSkill(std::string id, bool force) {
    if (isDie) return false;
    bool answer = false;
    guardQuietly([&] {
        std::string level;
        // An id may carry a level: "1001:3" asks for skill 1001 at level 3.
        if (const size_t colon = id.find(':'); colon != id.npos) {
            level = id.substr(colon + 1);
            id.resize(colon);
        }
        Value row = fightData().opt("skill").opt(Key(id));
        if (row.isList()) row = row[0];
        // A level that differs from the fighter's own row refuses the start, unless it is forced.
        if (row.isPresent() && !level.empty() && !force && !row.opt("level").equalsText(level)) return;
        if (row.isAbsent() && force) {
            // A forced start may use a skill that the fighter does not have, taken from RoleInfo.
            const Value rows = RoleInfo::getInstance()->getSkillContArr(id);
            row = rows.isList() ? rows[0] : rows;
        }
        if (!row.isRecord()) return;

        const Value running = currSkillObj();
        if (!exeSo(row)) return;
        // exeSo may have made the row the current skill. The former one is put back and the forced
        // row kept in gotoSkillObj, where heldSkill looks first.
        setCurrSkillObj(running);
        gotoSkillObj = row;
        if (isUser) hiddenGlobalEffect("刀光", false);
        answer = true;
    });
    return answer;
}

// The end on release.

bool BasicPerson::endSkillAction(const std::string& k) {
    const Value running = currSkillObj();
    if (running.isAbsent()) return false;

    const Value loop = currLabelObj.opt("loop");
    // A loop of 0 repeats without end, so the release has to stop it. A loop of 3 ends by itself
    // and takes the branch below, unless noLoop is set.
    const bool isEndless = loop.isPresent() && loop.toNumber() == 0;
    if (loop.isPresent() && !isEndless && !currLabelObj.opt("noLoop").truthy()) {
        // The label ends by itself: the skill is marked, and its action cut short after this step.
        if (isCurrSoKey(k) && !running.opt("isEnd").truthy()) {
            // Done once per run: isEnd keeps further releases from cutting the queue again. False
            // is returned because the skill has not ended yet.
            checkFinActArr();
            running.set("isEnd", true);
        }
        return false;
    }
    const Value upKey = running.opt("upKey");
    if (!running.opt("endKeyStop").truthy() && upKey.str() != k && !text::contains(k, "蓄")) return false;

    const auto rows = skillChoice_->rowsOf(k);
    const bool isMine = std::ranges::any_of(rows, [&](const Value& row) { return row.same(running); });
    if (rows.empty() || !(isMine || upKey.str() == k)) return false;
    if (upKey.truthy() && upKey.str() != k) return false;

    const Value held = skillChoice_->heldSkill();
    // The counter comes first, since it replaces the ending: neither the gauge nor endSkill is
    // touched after it.
    if (skillChoice_->counterOnRelease(held)) return true;
    if (held.opt("time").isPresent() && pl) {
        // If exec() takes the release, the skill is not ended here; otherwise the gauge stops and
        // the ordinary end follows.
        if (pl->exec()) return true;
        pl->stop();
    }
    // Cleared before the end, because clearBufferAction may empty actArr and would cut off the
    // act3 that endSkill plays.
    clearBufferAction(running.opt("id"));
    endSkill(held);
    return true;
}

// Let go soon enough after a hit, a skill may answer with its counter skill.
bool BasicPerson::SkillChoice::counterOnRelease(const Value& so) {
    auto& f = fighter;
    const auto attacker = f.underAttackData_.opt("gs").as<ZGameSprite>();
    if (attacker && text::contains(attacker->name, "道具")) return false;
    if (f.underAttackData_.isAbsent() || !so.opt("gotoSkill").truthy() || !so.opt("gotoSkillCon").truthy())
        return false;

    const double window = parsedParams(so, "gotoSkillCon").opt("抬起挨打").toNumber();
    // With a window of 200, a release 150 after the hit counters. Both times come from getNow(),
    // unlike checkUnderAttack, which measures from the skill's startTime with localNow().
    if (isNaN(window) || !(ZSetTimeout::getNow() - f.underAttackTime_ < window)) return false;
    return f.gotoSkill(so["gotoSkill"].str());
}

// Clearing.

void BasicPerson::clearBufferAction(const Value& skillId) {
    ZGameSprite::clearBufferAction(skillId);
    // Queued steps are dropped only while the fighter is under attack; otherwise they play on.
    if (isUnderAttack()) actArr.clear();
    currDownKey_.clear();
    delaySo = nullptr;
    if (pl && pl->isPlay) pl->stop();
    // NaN means that there is no time scale to restore. It is set again after the restore, so a
    // second call leaves the scale alone.
    if (!isNaN(srcActTimeScale_)) {
        setTimeScale(srcActTimeScale_);
        srcActTimeScale_ = kNaN;
    }
}

}  // namespace quorin
