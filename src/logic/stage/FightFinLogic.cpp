/*
 * Settles a finished fight: picks the reward row by the time taken, draws the boxes, grants gold
 * and goods, and passes the result to the settlement plugin. The plugin answers through
 * `fightFinRet`, either to open a box or to go on. Leaving the stage needs both `isSendFin`,
 * raised at the end of `show`, and a request to go on, and whichever comes second triggers it.
 * `isShowFightFin` lets one settlement run at a time and is lowered on leaving.
 */
#include "logic/stage/FightFinLogic.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/role/RoleInfo.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "runtime/Guard.h"
#include "runtime/Number.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Drops.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"
#include "ui/ZMaskLoading.h"

namespace quorin {
namespace {

constexpr std::string_view kMaskName = "FightFinLogic";
constexpr int kOpenBox = 2;
constexpr int kEquipment = 2;
constexpr int kWon = 1;
constexpr double kMsPerSecond = 1000;
constexpr std::string_view kRowPrefix = "reward";

struct RewardRow {
    std::string order;
    std::string text;
};

/// The timed reward rows of a stage record: "reward" alone is row 0, "reward" + a number is that row.
std::vector<RewardRow> rewardRows(const Value& stage) {
    std::vector<RewardRow> rows;
    if (!stage.isRecord()) return rows;
    for (const auto& [key, value] : stage.entries()) {
        const std::string_view name = key.view();
        if (!name.starts_with(kRowPrefix)) continue;
        const std::string rest(name.substr(kRowPrefix.size()));
        // Other fields share the prefix: "rewardpa_g" leaves "pa_g", which is no number, and is
        // skipped. "reward3" gives row "3".
        if (!rest.empty() && std::isnan(Value(rest).toNumber())) continue;
        rows.push_back({rest.empty() ? "0" : rest, value.str()});
    }
    return rows;
}

/// Whether one test of a row's conditions, such as "time<=60", lets a fight of `t` ms pass. Only "time" is
/// tested, and only with "<=" and "<".
bool passes(std::string_view test, double t) {
    const size_t opStart = test.find_first_of("<>=");
    // A test without an operator passes, and so do other keys and operators further down. A row is
    // thus turned down only by a time limit it fails.
    if (opStart == std::string_view::npos) return true;
    const size_t opEnd = test.find_first_not_of("<>=", opStart);
    const std::string_view key = test.substr(0, opStart);
    const std::string_view op = test.substr(opStart, opEnd - opStart);
    if (key != "time") return true;
    const double limit =
        Value(test.substr(opEnd == std::string_view::npos ? test.size() : opEnd)).toNumber() * kMsPerSecond;
    // The limit is in seconds and `t` in milliseconds: "time<=60" gives 60000, which a fight of
    // exactly 60000 ms passes, but not with "<". The negated form lets a limit that isn't a number
    // pass, since comparisons with NaN are false.
    if (op == "<=") return !(t > limit);
    if (op == "<") return !(t >= limit);
    return true;
}

bool rowPasses(std::string_view row, double t) {
    // The conditions stand before the first ";" and are joined by "|": "time<=60;m:100" tests only
    // "time<=60". They must all pass.
    const std::string_view conditions = row.substr(0, row.find(';'));
    for (const std::string& test : text::split(conditions, "|")) {
        if (!passes(test, t)) return false;
    }
    return true;
}

double paramNumber(const Value& params, Key key) {
    // An absent or unreadable amount becomes 0, so the totals and the box count never see NaN.
    const double number = params.opt(key).isPresent() ? params[key].toNumber() : kNaN;
    return std::isnan(number) ? 0 : number;
}

}  // namespace

Ref<FightFinLogic> FightFinLogic::getInstance() {
    return Util::managedInstance(instance);
}

void FightFinLogic::construct() {
    // A stage may be left without `fightFinContinue`, so the turn itself has to free `show` for
    // the next fight.
    ShowCurrScriptLogic::getInstance()->addEventListener(ShowCurrScriptLogic::EVENT_TURN_STAGE,
                                                         bind(&FightFinLogic::turnstageHandle));
}

void FightFinLogic::dispose() {
    Util::releaseInstance(instance, this);
    EventDispatcher::dispose();
}

Value FightFinLogic::chooseRewardRow(double t) const {
    std::vector<RewardRow> rows = rewardRows(ShowStageLogic::getInstance()->stageObj);
    if (rows.empty()) return Value::record();
    // Designers number the rows; they sort as texts, so that 9 comes before 10.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const RewardRow& a, const RewardRow& b) { return a.order > b.order; });
    const RewardRow* chosen = &rows.front();
    // The rows are in descending order, so this runs from the lowest number up and takes the first
    // that passes. Row 0 of the vector is the fallback and isn't tested. With "reward1" at
    // time<=30, "reward2" at time<=60 and a "reward3", 45 seconds gives the second and 90 seconds
    // the third. A single row is taken as it is.
    for (size_t i = rows.size() - 1; i >= 1; --i) {
        if (!rowPasses(rows[i].text, t)) continue;
        chosen = &rows[i];
        break;
    }
    const Value params = Util::formatParams(Value(chosen->text));
    return params.isPresent() ? params : Value::record();
}

void FightFinLogic::show(int finishType) {
    // A second call during a settlement would grant the rewards again.
    if (isShowFightFin) return;
    isShowFightFin = true;
    type = finishType;
    const Function hook = Util::plugin("战斗结算");
    isSendFin = false;
    isFightFinContinue = false;
    isFlushEquip = false;
    catchOpen = Value::list();

    // The fight's own time: counted from the start of this fight stage.
    const auto fight = ParseMosterLogic::getInstance();
    // Without a start time the fight counts as having taken about no time.
    const double start = std::isnan(fight->startTime) ? ZSetTimeout::localNow() : fight->startTime;
    const double t = ZSetTimeout::localNow() - start;

    const Value params = chooseRewardRow(t);
    const double money = paramNumber(params, "m");
    const double exp = paramNumber(params, "e");
    const int boxes = toInt(paramNumber(params, "k"));
    const auto role = RoleInfo::getInstance();
    role->modifyGold(toInt(money));

    const Value list = Value::list();
    for (int i = 0; i < boxes; ++i) {
        // Drawn without granting, since the loop grants below. A draw may come back empty, so
        // `catchOpen` can hold fewer rewards than `boxes`.
        const Value reward = getBoxReward(false);
        if (reward.isAbsent()) continue;
        catchOpen.push(reward);
        if (reward.opt("type").toInt() == kEquipment) {
            // The drawn equipment is the player's at once.
            role->buyEquip(reward["pid"].str(), reward.opt("info"), 0);
            list.push(reward);
            isFlushEquip = true;
            continue;
        }
        const int num = reward.opt("num").toInt();
        role->addItem(reward["pid"].str(), num);
        Value same;
        // Equal items are added up for display, while equipment stays in separate entries because
        // each piece has its own `info`.
        for (const Value& entry : list.items()) {
            if (entry.opt("type").toInt() != kEquipment && entry.opt("pid").equals(reward["pid"]))
                same = entry;
        }
        if (same.isPresent()) {
            same.set("num", same.opt("num").toInt() + num);
        } else {
            // A copy, because its `num` may grow: draws of 2 and 3 of one item show as 5, while
            // `catchOpen` still hands out 2 and then 3.
            list.push(reward.shallowCopy());
        }
    }
    clearMissionCatch();

    if (hook) {
        const Value record = Value::record({{"time", t},
                                            {"money", money},
                                            {"exp", exp},
                                            {"key", boxes},
                                            {"ret", bind(&FightFinLogic::fightFinRet)},
                                            {"list", list}});
        Log::debug(fmt::format("战斗完成调用 type:{} 传入参数:{}", type, json::stringify(record)));
        // An exception in the plugin must not keep the event below and `receFromServer` from
        // running.
        try {
            hook(type, record);
        } catch (const std::exception& error) {
            trace(error.what());
        }
    }
    guard("派发战斗完成事件出现异常:", [&] { dispatchEventWith(EVENT_FIGHT_FIN); });
    // Nothing waits on the server: the rewards are granted here.
    receFromServer();
}

Value FightFinLogic::getBoxReward(bool isBuy) {
    const Value stage = ShowStageLogic::getInstance()->stageObj;
    const auto role = RoleInfo::getInstance();
    const std::string jobPool = fmt::format("rewardpa_{}", role->job());
    std::vector<std::string> pool;
    // The shared pool and the pool of the player's job are joined. An id listed twice stays twice
    // and is drawn more often.
    for (const Value& ids : {stage.opt("rewardpa_g"), stage.opt(Key(jobPool))}) {
        if (ids.isAbsent()) continue;
        for (const std::string& id : text::split(ids.str(), "|")) {
            if (!id.empty()) pool.emplace_back(id);
        }
    }
    if (pool.empty()) return nullptr;
    const Value shuffled = Value::list();
    for (const std::string& id : pool) shuffled.push(Value(id));
    // Taking the first entry after the shuffle is the random draw.
    Util::randomizeArray(shuffled);
    const Value drawn = Util::getPropById(shuffled[0].str());
    if (!drawn.isList() || drawn.size() == 0) return nullptr;
    const Value reward = drawn[0];
    const std::string pid = reward.opt("pid").str();
    if (reward.opt("type").toInt() == kEquipment) {
        reward.set("info", role->getPropInfo(pid));
        // With `isBuy` the reward is granted on the spot. Otherwise the caller has to do it, as
        // `show` does.
        if (isBuy) role->buyEquip(pid, reward["info"], 0);
    } else if (isBuy) {
        role->buyItem(pid, reward.opt("num").toInt(), 0);
    }
    reward.set("id", pid);
    return reward;
}

void FightFinLogic::fightFinRet(int retType, const Value& obj) {
    if (retType != kOpenBox) {
        fightFinContinue();
        return;
    }
    Value reward;
    // Rewards waiting here were granted in `show`, so they are only handed over. Once they run
    // out, a new box is drawn and granted at once. `reward` is null if the stage has no pool.
    if (catchOpen.size() > 0) {
        reward = catchOpen.peek<List>()->shift();
    } else {
        reward = getBoxReward(true);
    }
    try {
        if (obj.opt("ret").isFunction()) obj["ret"](reward);
    } catch (const std::exception& error) {
        trace(error.what());
    }
}

void FightFinLogic::fightFinContinue() {
    isFightFinContinue = true;
    // The plugin may call back while `show` is still running. The wish to go on is then kept in
    // `isFightFinContinue` behind the mask, and `receFromServer` comes back here.
    if (!isSendFin) {
        ZMaskLoading::getInstance()->show(kMaskName);
        return;
    }
    // Lowered before the stage is left, so that the next fight's `show` isn't turned away.
    isShowFightFin = false;
    isSendFin = false;
    isFightFinContinue = false;
    const Value stage = ShowStageLogic::getInstance()->stageObj;
    // `winout` counts only for a finish of type 1 and only if the stage has one. Otherwise the way
    // leads through `out`.
    const Value exit = type == kWon && stage.opt("winout").isPresent() ? stage["winout"] : stage.opt("out");
    ShowCurrScriptLogic::getInstance()->parse({}, exit.maybeText());
}

void FightFinLogic::receFromServer() {
    if (isFlushEquip) RoleInfo::getInstance()->flushEquipFromServer();
    // Raised before the test below, since `fightFinContinue` would otherwise only show the mask
    // again.
    isSendFin = true;
    if (isFightFinContinue) fightFinContinue();
}

void FightFinLogic::clearMissionCatch() {
    // Goes through `instance`, so that no mask is created just to be closed.
    if (ZMaskLoading::instance) ZMaskLoading::instance->close(kMaskName);
    const Value info = ShowCurrScriptLogic::getInstance()->currGameStageInfo;
    if (!info.isRecord()) return;
    // Only the entries of the finished fight are taken out, and the rest of the stage info stays
    // for later use.
    for (const Key key : {Key("clearInfo"), Key("farr"), Key("missionObj"), Key("fightObj")})
        info.remove(key);
}

void FightFinLogic::turnstageHandle() {
    isShowFightFin = false;
}

}  // namespace quorin
