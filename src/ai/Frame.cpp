/*
 * Loads a fighter's AI table, decides when a row may fire and takes the AI down again. start
 * fetches the table by name and startByObj hands it to init and puts the AI on the animation
 * clock. Before firing, the list runners pass each row through checkIsEnable, checkCDFin, checkNum
 * and checkChildCon, in that order. execEo then adds its own refusals, rolls the row's chance and
 * runs the action. Cool-down, count and parsed texts live on the Row itself, so every list holding
 * the same row shares them.
 */
#include <cmath>

#include "ai/FollowAI.h"
#include "ai/ModelAI.h"
#include "ai/RunAwayAI.h"
#include "ai/ZuandiAI.h"
#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"
#include "runtime/Event.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Codecs.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

// The frame of the table AI: its table, the gates through which each row fires, and its disposal.

namespace quorin {
namespace {

using C = ModelAI;
using ai::Row;
using ai::RowPtr;

constexpr std::string_view kSheet = "Sheet1";
constexpr double kLaneNearMargin = 50;
constexpr double kRunDistance = 1000;
constexpr double kDefaultMinFar = 50;
constexpr double kJumpBackRoom = 1000;
/// A row with a chance and no cool-down waits this long between two rolls.
constexpr double kProbabilityCD = 1000;

// findTarget repeats its default argument here because a member pointer does not carry C++ default
// arguments.
const auto kMembers = defineClass<C>(C::kQualifiedName)
                          .constructor<Ref<ZAI>>()
                          .method("start", &C::start)
                          .method("startByObj", &C::startByObj)
                          .method("findTarget", &C::findTarget, {false})
                          .method("runAwaySuccess", &C::runAwaySuccess)
                          .field("minFar", &C::minFar)
                          .field("maxFar", &C::maxFar)
                          .field("srcMinFar", &C::srcMinFar)
                          .field("srcMaxFar", &C::srcMaxFar)
                          .field("underAttackNum", &C::underAttackNum)
                          .field("stopJumpLine", &C::stopJumpLine)
                          .field("isDispose", &C::isDispose)
                          .field("aiObj", &C::aiObj);

/// "1500" or 1500 as a number; NaN otherwise.
double numberOf(const Value& value) {
    return value.isAbsent() ? kNaN : value.toNumber();
}

}  // namespace

void ModelAI::construct(const Ref<ZAI>& host) {
    ai = host;
    bp = host->bp;
    const double scale = Util::powerScale;
    // Both distances are static and shared by all table AIs: the first one constructed computes
    // them, later ones find a number and leave it. The instance fields below are set for each AI.
    if (isNaN(ljNum)) ljNum = kLaneNearMargin * scale;
    if (isNaN(DEFAULT_RUN_JL)) DEFAULT_RUN_JL = kRunDistance * scale;
    defaultMinFar = kDefaultMinFar * scale;
    minJumpBackJl = kJumpBackRoom * scale;
    if (!bp) return;
    const Value runStop = bp->clipProperty("runStop");
    defRunStopJL = runStop.isPresent() ? runStop.toNumber() * scale : kNaN;
    bp->addEventListener(ZGameClip::EVENT_MC_DISPOSE, bind(&ModelAI::disposeHandle));
    bp->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK, bind(&ModelAI::underAttackHandle));
    bp->addEventListener(ZGameSprite::EVENT_JUMPLINE_END, bind(&ModelAI::jumpLineEndHandle));
}

void ModelAI::start(std::string_view modelStr) {
    if (isDispose) return;
    const auto assets = ZAssetManager::getInstance();
    const std::string file = PinYinUtil::toPinyin(modelStr) + ".jobj";
    // Many fighters are given the generic table's name in games that ship none; theirs stays idle.
    if (!assets->hasTable(Util::tablePath(file))) {
        Log::debug(fmt::format("没有找到AI配置:{}", modelStr));
        return;
    }
    assets->addLoad(file, Util::vmDir, bind(&ModelAI::loadRet), nullptr, nullptr, "/res", false, 0, 0, false);
    assets->loadStart();
}

void ModelAI::loadRet(const Value& table) {
    if (isDispose || !table.isPresent()) return;
    // The sheet is cloned because firing writes back into the records (execEo stores the parsed
    // probability there); without the copy those writes would reach the loaded table.
    const Value sheet = table.opt(Key(kSheet));
    // A table without the sheet counts as an empty one.
    startByObj(sheet.isRecord() ? Util::clone(sheet) : Value::record());
}

void ModelAI::startByObj(const Value& obj) {
    if (isDispose) return;
    aiObj = obj;
    init();
    // A second call replaces the table and runs init again, but the AI must not be added to the
    // clock twice.
    if (!isOnClock_) {
        isOnClock_ = true;
        AnimationClock::add(this);
    }
}

// With a at 100 and a right width of 30, and b at 250 and a left width of 40, the gap is 150 - 30
// - 40 = 80. Overlapping bodies give a negative gap, and at equal positions a counts as the left
// one.
double ModelAI::getJuli(const ZGameSprite& a, const ZGameSprite& b) {
    const bool aIsLeft = a.x() <= b.x();
    const ZGameSprite& left = aIsLeft ? a : b;
    const ZGameSprite& right = aIsLeft ? b : a;
    return std::abs(a.x() - b.x()) - left.rightWidth() - right.leftWidth();
}

// The action text is parsed on the first call and kept on the row. "a,b|c:2" becomes the groups
// {a, b} and {c:2}. A row without an action never passes, and one whose action names no labels
// passes at once. Otherwise a single existing label in any group is enough.
bool ModelAI::checkIsEnable(Row& eo) {
    if (!eo.isParsed) {
        eo.isParsed = true;
        const Value action = eo.rec.opt("action");
        eo.actionObj = action.isPresent() ? Util::formatParams(action) : Value();
        const Value labels = eo.actionObj.opt("动作");
        eo.hasLabels = eo.actionObj.isRecord() && eo.actionObj.has("动作");
        if (eo.hasLabels)
            for (const auto& group : text::split(labels.str(), "|"))
                eo.dzarr.push_back(text::split(group, ","));
    }
    if (!eo.actionObj.isRecord()) return false;
    if (!eo.hasLabels) return true;
    if (bp->isFly() && !eo.isAirRow) return false;
    for (const auto& group : eo.dzarr)
        for (const auto& step : group) {
            // Only the part before the colon is a label, so "c:2" looks up "c". Without a colon
            // find gives npos and substr keeps the whole step.
            const std::string_view name = std::string_view(step).substr(0, std::string_view(step).find(':'));
            if (bp->getIsExistLabel(Key(name))) return true;
        }
    return false;
}

// For a range of 1000 to 3000 and a draw of 0.5 this gives 1000 + floor(2000 * 0.5) = 2000, before
// the fighter's cdScale.
int ModelAI::cdDraw(Row& eo) const {
    return toInt(eo.minCD + std::floor((eo.maxCD - eo.minCD) * Random::next()));
}

void ModelAI::drawRangeCD(Row& eo) const {
    if (isNaN(eo.minCD) || isNaN(eo.maxCD)) return;
    eo.cdNum = cdDraw(eo) * bp->cdScale;
}

// True once cdNum milliseconds have passed since exectime. Both are filled in at the first check
// and then kept, so a range is not drawn anew on each tick.
bool ModelAI::checkCDFin(Row& eo) {
    if (eo.hasProbability && eo.cd.isAbsent()) eo.cd = kProbabilityCD;
    if (eo.cd.isAbsent()) return true;
    if (isNaN(eo.exectime)) {
        const double initCD = numberOf(eo.initCD);
        // Moving the last firing back shortens the first wait: with a cool-down of 5000, an initCD
        // of 2000 leaves 3000 after the AI's start, and one of 5000 leaves none.
        eo.exectime = isNaN(initCD) ? aiStartTime : aiStartTime - initCD;
    }
    if (isNaN(eo.cdNum)) {
        double value = eo.cd.toNumber();
        if (isNaN(value) && eo.cd.isText()) {
            const std::string_view text = eo.cd.view();
            // The search starts at the second character so that a leading minus sign is not taken
            // for the dash of a range such as "1000-3000".
            const size_t dash = text.size() > 1 ? text.find('-', 1) : std::string_view::npos;
            if (dash != std::string_view::npos) {
                eo.minCD = Value(text.substr(0, dash)).toNumber();
                eo.maxCD = Value(text.substr(dash + 1)).toNumber();
                value = eo.minCD + std::floor((eo.maxCD - eo.minCD) * Random::next());
            }
        }
        // A cool-down that is neither a number nor a range does not hold the row back.
        if (isNaN(value)) return true;
        eo.cdNum = value * bp->cdScale;
    }
    return ZSetTimeout::getNow() - eo.exectime >= eo.cdNum;
}

// False means that the row was refused before its roll, and its cool-down and count stay
// untouched. A lost roll still gives true, so execArr counts it as that row's turn.
bool ModelAI::execEo(bool isRun, const RowPtr& eo, const Ref<ZGameSprite>& zgGiven) {
    if (!eo || isDispose || !bp) return false;
    // A row whose action is being carried out does not fire again from inside it: a row that raises its own
    // trigger would otherwise run past its cool-down and count without end.
    if (eo->isRunning) return false;
    if (bp->pastNum() != 0 || bp->pzm) return false;
    parseCondition(*eo);
    if (bp->isSilent() && !eo->ignoresSilence) return false;
    if (!eo->isParsed) checkIsEnable(*eo);

    const Ref<ZGameSprite> zg = zgGiven ? zgGiven : ai->target;
    if (eo->actionObj.has("动作") && zg && !turnToTarget(zg, eo->actionObj.has("背向"))) return false;

    // The chosen skill set its own distances; once it fires, the fighter goes back to those of the
    // table.
    if (eo == currSkillObj) {
        currSkillObj = nullptr;
        maxFar = srcMaxFar;
        minFar = srcMinFar;
    }
    std::erase(execSkillArr, eo);
    std::erase(execSkillArr2, eo);

    if (!eo->isProbabilityRead) {
        eo->isProbabilityRead = true;
        const Value p = eo->rec.opt("probability");
        if (p.isPresent()) {
            double n = p.toNumber();
            // "30%" is read as 30. The number is written back to the record, so listeners of
            // EVENT_AI_TURN get it as a number too.
            if (isNaN(n) && p.isText()) n = Value(text::before(p.view(), "%")).toNumber();
            eo->probability = n;
            if (!isNaN(n)) eo->rec.set("probability", n);
        }
    }
    const bool runs = isNaN(eo->probability) || Util::randomProbability(toInt(eo->probability));
    if (runs) {
        if (isRun) noRun(0);
        eo->isRunning = true;
        execAction(eo, false, zg);
        eo->isRunning = false;
        // The action may have disposed of this AI, so its state is tested again before the event
        // goes out.
        if (bp && !isDispose) bp->dispatchEventWith(ZAI::EVENT_AI_TURN, false, eo->rec);
    } else {
        drawRangeCD(*eo);
    }
    // Won and lost rolls alike restart the cool-down and use up a firing: a num of 1 drops to 0,
    // which checkNum rejects from then on, while -1 is left as it is.
    eo->exectime = ZSetTimeout::getNow();
    if (eo->num > 0) --eo->num;
    return true;
}

void ModelAI::execEoArr(const std::vector<RowPtr>& arr) {
    // execEo can erase the fired row from the very list passed in. Going backwards, such a removal
    // does not shift the rows still to come, and the size test below covers a list that shrank
    // further.
    for (size_t i = arr.size(); i-- > 0;) {
        if (isDispose) return;
        if (i >= arr.size()) continue;
        // This copy of the pointer keeps the row alive when execEo erases it from the list.
        const RowPtr eo = arr[i];
        if (checkIsEnable(*eo) && checkCDFin(*eo) && checkNum(*eo) && checkChildCon(*eo)) execEo(true, eo);
    }
}

// The search starts behind the row that fired last and then wraps round. With three rows, after
// row 1 fires both cursors are 2: the next call tries row 2, then 0 and 1. When no row fires, et
// stays, so the next call may try again without waiting for the gap.
void ModelAI::execArr(ai::RowList& list, double gap) {
    const double now = ZSetTimeout::getNow();
    if (!(now - list.et > gap)) return;
    const auto& rows = list.rows;
    const int size = static_cast<int>(rows.size());
    if (list.i >= size) list.i = 0;
    list.si = std::min(list.si, size);
    const auto tryRow = [&](int k) {
        if (k >= static_cast<int>(rows.size())) return false;
        const RowPtr eo = rows[k];
        if (!(checkIsEnable(*eo) && checkCDFin(*eo) && checkNum(*eo) && checkChildCon(*eo))) return false;
        if (!execEo(true, eo)) return false;
        list.et = now;
        list.i = list.si = k + 1;
        return true;
    };
    for (int k = list.i; k < size; ++k)
        if (tryRow(k)) return;
    if (size > 1) {
        const int until = list.si;
        for (int k = 0; k < until; ++k)
            if (tryRow(k)) return;
    }
}

void ModelAI::disposeHandle(const Event&) {
    dispose();
}

// Runs once; later calls return at the flag. Listeners go first, and the target is released before
// isDispose is set.
void ModelAI::dispose() {
    if (isDispose) return;
    removeListeners();
    setTarget(nullptr);
    zw = nullptr;
    // The pending timer is cleared only while the timer service still exists.
    if (checkTnum && ZSetTimeout::instance) ZSetTimeout::clearTimeout(checkTnum);
    checkTnum = 0;
    isDispose = true;
    AnimationClock::remove(this);
    isOnClock_ = false;
    currSkillObj = nullptr;
    currActEO = nullptr;
    rzg = nullptr;
    // The helpers hold this AI.
    if (fai) fai->dispose();
    // Only the follow helper is disposed of explicitly above, because it may still listen to its
    // ally; the other two are just released.
    fai = nullptr;
    raa = nullptr;
    zdai = nullptr;
    Object::dispose();
}

}  // namespace quorin
