/*
 * Takes an entered role to its first scene through one long sequence of asynchronous steps.
 * `start` queues the names of the stored records, `syncNextKey` works through them one at a time,
 * and `next` then walks `kSteps`, where each step moves the chain on once its reply is in. The
 * last step does not call `next`: it keeps the stage record on the session driver and runs the
 * plugins' steps, which end in `handOver`. Failures in optional work are caught so that the chain
 * still moves on, whereas the two prepared tables are retried until they load.
 */
#include "logic/session/LoadChain.h"

#include "game/role/RoleInfo.h"
#include "logic/boot/MainLogic.h"
#include "logic/mission/MissionLogic.h"
#include "logic/rules/GameUtil.h"
#include "logic/rules/Payment.h"
#include "logic/session/GameConnect.h"
#include "logic/session/PluginSteps.h"
#include "logic/session/SaveTimeLogic.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/tables/ParseDaojuLogic.h"
#include "logic/tables/ParseWuqiZhuangbei.h"
#include "runtime/Lists.h"
#include "runtime/codec/Json.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/ErrorLine.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/UserId.h"
#include "ui/ZLoading.h"

namespace quorin {
namespace {

constexpr double kTableRetryMs = 100;
constexpr std::string_view kFightRecord = "fightInfo";
constexpr int kOrderPaid = 1;
/// An order that is still unpaid after three days is cancelled.
constexpr double kOrderLifeMs = 259'200'000;

Ref<RoleInfo> role() {
    return RoleInfo::getInstance();
}

/// Gives the hero and the partners back what they had gained and suffered in an unfinished fight.
void restoreFighters(const Value& minfo) {
    for (const auto& [id, fighter] : minfo.entries()) {
        // Entries that are no record, or have no id, are skipped. "user" stands for the hero;
        // every other id is looked up among the partners.
        if (!fighter.isRecord() || id.view().empty()) continue;
        if (id.view() == "user") {
            role()->setTotalExp(fighter["totalExp"].numberOr(kNaN));
            continue;
        }
        const Value soul = role()->getSoul(id.view());
        // A partner the role does not have is passed over, not created from the fight record.
        if (soul.isAbsent()) continue;

        // A missing mark means that the partner is alive, so an old one has to be removed. Copying
        // only marks that are present would leave a partner dead that the record shows alive.
        if (fighter["isDie"].isPresent()) {
            soul.set("isDie", fighter["isDie"]);
        } else {
            soul.remove("isDie");
        }
        if (fighter["totalExp"].isAbsent()) continue;
        // A partner without `info` gets an empty record first, so that the next line has something
        // to write into.
        if (soul["info"].isAbsent()) soul.set("info", Value::record());
        soul["info"].set("exp", fighter["totalExp"]);
    }
}

void settleOrders(const Value& orders) {
    for (const Value& order : lastFirst(orders)) {
        // A paid order is delivered whatever its age. For the others, 259,200,000 ms is 3 ×
        // 86,400,000. An order without a creation time gives NaN, which is never greater than the
        // limit, so it is kept.
        if (order["type"] == kOrderPaid) {
            GameUtil::paySuccess(order["info"], order["orderId"].str());
        } else if (ZSetTimeout::getNow() - order["createtime"].numberOr(kNaN) > kOrderLifeMs) {
            GameUtil::removeCheckPay(order["orderId"].str());
        }
    }
}

/// The products of the top-up table that are sold on this system.
Value storeProductIds() {
    const std::string path = Util::tablePath("daojubiao/" + PinYinUtil::toPinyin("商城充值") + ".jobj");
    const Value ids = Value::list();
    for (const Value& sheet : ZAssetManager::getInstance()->readJson(path).items()) {
        // Each sheet has its own guard: a malformed one loses its remaining rows, while the ids
        // already collected and the other sheets still count.
        guardQuietly([&] {
            for (const Value& row : lastFirst(sheet)) {
                // A row without an `os` cell is sold on every system.
                const bool isSoldHere = row["os"].isAbsent() || row["os"] == Util::getCurrOS();
                if (row["productId"].isPresent() && isSoldHere) ids.push(row["productId"]);
            }
        });
    }
    return ids;
}

void openProductStore(const Value& productStore) {
    const Value ids = storeProductIds();
    // Stands before the test for an empty list, so open purchases are checked even when the table
    // offers no product. Its separate guard keeps a failure here from blocking the request for
    // product details.
    guard("checkPurchaseTransactionErr:", [] { MainLogic::instance->checkPurchaseTransaction(); });
    if (ids.size() == 0) return;

    guard("requestProductsDetailsErr:", [&] {
        productStore["requestProductsDetails"](ids);
        Log::debug("productsArray:" + json::stringify(ids), Log::TIP);
    });
}

}  // namespace

// The order matters: the item and equipment tables are installed before the role's items and
// equipment are synchronised. Each step but the last must lead to exactly one call of `next`,
// through `done` or through a method of the chain. Without that call the loading stops at the
// step, and a second call would start another step alongside the one that is running.
const LoadChain::Step LoadChain::kSteps[] = {
    {"", [](LoadChain&, const Function& done) { SaveLogic::getInstance()->syncSaveData(done); }},
    {"", [](LoadChain&, const Function& done) { role()->checkRoleInfoFromServer(done); }},
    {"", [](LoadChain&, const Function& done) { role()->checkSkillFormServer(done); }},
    {"",
     [](LoadChain& chain, const Function&) {
         const auto install = [](const Value& table) { role()->prop = table; };
         chain.loadTable({"daojubiao.jobj", ParseDaojuLogic::parseSrcDaoju, install},
                         LoadEntry::kCacheFolder);
     }},
    {"",
     [](LoadChain& chain, const Function&) {
         const auto install = [](const Value& table) { role()->setWuqi(table); };
         chain.loadTable({"wuqizhuangbeibiao.jobj", ParseWuqiZhuangbei::parse, install},
                         LoadEntry::kCacheFolder);
     }},
    {"正在获取任务数据...", [](LoadChain&, const Function& done) { role()->syncMission(done); }},
    {"正在获取道具信息...", [](LoadChain&, const Function& done) { role()->syncProp(done); }},
    {"正在获取装备信息...", [](LoadChain&, const Function& done) { role()->syncEquip(done); }},
    {"正在初始化任务...",
     [](LoadChain&, const Function& done) { MissionLogic::getInstance()->initAutoStartMission(done); }},
    {"正在初始化游戏数据...",
     [](LoadChain& chain, const Function&) {
         // Without a callback, the table counts among the loads that the preloader keeps.
         ZAssetManager::getInstance()->addLoad("chengzhenNPC.jobj", Util::vmDir);
         ZAssetManager::getInstance()->loadQueue(Function(&chain, &LoadChain::queueProgress));
     }},
    {"正在获取伙伴数据...", [](LoadChain&, const Function& done) { role()->syncSoul(done, 0); }},
    {"",
     [](LoadChain& chain, const Function&) {
         guard("checkSoulEquipErr:", [] { role()->checkSoulEquip(); });
         // Stands outside the guard, so a failed equipment check does not hold up the loading.
         chain.next();
     }},
    {"正在获取大地图数据...", [](LoadChain&, const Function& done) { role()->syncMapData(done); }},
    {"正在获取技能数据...",
     [](LoadChain& chain, const Function&) {
         ZAssetManager::load("jinengbiao.jobj", Util::vmDir, Function(&chain, &LoadChain::skillTableRet));
     }},
    {"正在获取战场数据...",
     [](LoadChain& chain, const Function&) {
         SaveLogic::getInstance()->checkServerVerFromKey(kFightRecord,
                                                         Function(&chain, &LoadChain::fightRecordRet));
     }},
    {"正在获取订单数据...",
     [](LoadChain& chain, const Function&) {
         const Value request =
             Value::record({{"type", "getOrder"}, {"noType", "2"}, {"forceSendToServer", true}});
         GameConnect::getInstance()->send(request, Function(&chain, &LoadChain::ordersRet));
     }},
    {"正在获取当前场景...",
     [](LoadChain& chain, const Function&) {
         role()->loadRecord(RoleInfo::stageInfoKey, Function(&chain, &LoadChain::stageRecordRet));
     }},
};

void LoadChain::start(const Value& serverVersions) {
    role()->serVerData = serverVersions;
    // The server's names are queued first, then the device's own that the server lacks. With a and
    // b on the server and b and c here, the queue is a, b, c, and b is compared only once.
    for (const auto& [name, version] : serverVersions.entries()) keysToSync_.emplace_back(name.view());
    // Then what this device once uploaded and the server lacks.
    for (const auto& [name, isSent] : SaveLogic::getInstance()->getSyncKey().entries()) {
        if (!serverVersions.has(name)) keysToSync_.emplace_back(name.view());
    }
    syncNextKey();
}

void LoadChain::dispose() {
    // The plugin steps exist only once the stage record has arrived, so an earlier disposal finds
    // null here.
    if (pluginSteps_) pluginSteps_->dispose();
    Object::dispose();
}

void LoadChain::syncNextKey() {
    if (isDisposed()) return;
    // The last callback finds the queue empty and begins the steps of `kSteps`.
    if (keysToSync_.empty()) return next();

    const std::string key = std::move(keysToSync_.front());
    // The name leaves the queue before the call below. If the callback came back at once, it would
    // otherwise take the same name again.
    keysToSync_.pop_front();
    ZLoading::getInstance()->showLabel("正在同步玩家数据:" + key);
    SaveLogic::getInstance()->syncDataFromeKey(key, bind(&LoadChain::syncNextKey));
}

void LoadChain::next() {
    // A late call after the last step is ignored instead of reading past the end of the table.
    if (isDisposed() || nextStep_ == std::size(kSteps)) return;

    // The index moves on before the step runs, because a step may call `done` before it returns
    // and would otherwise be started again.
    const Step& step = kSteps[nextStep_++];
    if (!step.label.empty()) ZLoading::getInstance()->showLabel(step.label);
    step.run(*this, bind(&LoadChain::next));
}

// The game cannot be played without these tables, so a missing one is asked for until it is there.
void LoadChain::loadTable(const PreparedTable& table, int loadType) {
    if (isDisposed()) return;

    // `self` keeps the chain alive while the load or the retry timer is pending. Disposal does not
    // stop either of them, so both check `isDisposed` when they run.
    const auto loadRet = [self = Ref(this), table, loadType](const Value& content) {
        if (self->isDisposed()) return;
        if (content.isAbsent()) {
            // Whichever folder was tried, the next attempt 100 ms later reads the table that came
            // with the game. A missing cached table therefore costs one failed load and is not
            // looked for in the cache again.
            Timer::setTimeout([self, table] { self->loadTable(table, LoadEntry::kApplicationFolder); },
                              kTableRetryMs);
            return;
        }
        // Only the game's own copy is raw and goes through `prepare`; a cached one is installed as
        // it is.
        table.install(loadType == LoadEntry::kApplicationFolder ? table.prepare(content) : content);
        self->next();
    };
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(table.fileName, Util::vmDir, loadRet, nullptr, nullptr, "/res", /*isAbsPath=*/false,
                    /*isSyncLoad=*/0, loadType);
    assets->loadStart();
}

void LoadChain::queueProgress(double share) {
    // Progress arrives as a share of the queue: 0.5 is ignored, and 1 moves the chain on.
    if (share == 1) next();
}

void LoadChain::skillTableRet(const Value& table) {
    if (isDisposed()) return;
    // An error while skills are learned is caught here, and the loading goes on without the rest
    // of them.
    guard("learnSkillErr:", [&] { GameUtil::learnSkill(table); });
    next();
}

void LoadChain::fightRecordRet() {
    if (isDisposed()) return;

    // The callback brings no data, so the record is read from the local store once the version
    // check is over.
    const Value stored = SaveLogic::getInstance()->readFromSql(kFightRecord);
    // Anything but a record is replaced by an empty one, so the fields of `fightInfo` can be read
    // without a check.
    ParseMosterLogic::fightInfo = stored.isRecord() ? stored : Value::record();
    guard("fightInfoErr:", [] { restoreFighters(ParseMosterLogic::fightInfo["minfo"]); });
    next();
}

void LoadChain::ordersRet(const Value& reply) {
    if (isDisposed()) return;

    // The orders behind one that fails are left for the next login.
    guard("getOrderErr:", [&] { settleOrders(reply["data"]); });
    // These two channels are also asked for completed orders of their own. The separate guard
    // means that neither source of orders can hold up the other, or the loading.
    if (Util::CHANNEL == "corvel" || Util::CHANNEL == "wendo") {
        guard("GetCompleteOrderErr:", [] { Util::getSDK()["GetCompleteOrder"](); });
    }
    next();
}

void LoadChain::stageRecordRet(const Value& record) {
    if (isDisposed()) return;

    // Must be stored before the plugin steps start, because `handOver` reads it from the driver
    // and may be called before `start` returns.
    GameConnect::getInstance()->stageData = record;
    guard("getCurrGameStageInfoErr:", [&] {
        // Held in the member before it is started, so a disposal in the middle of a step can reach
        // it.
        pluginSteps_ = make<PluginSteps>();
        pluginSteps_->start(bind(&LoadChain::handOver));
    });
    // A plugin's step may have disposed the chain during `start`. The call is made only for its
    // effect, as the instance is not used here.
    if (!isDisposed()) SaveTimeLogic::getInstance();
}

void LoadChain::handOver() {
    GameConnect::isLoginFin = true;
    if (const Value productStore = MainLogic::option("productStore")) openProductStore(productStore);

    ZLoading::getInstance()->showLabel("正在设置场景信息...");
    // Read back from the driver, so a record that a plugin's step has put there in the meantime is
    // the one that counts.
    const Value stageData = GameConnect::getInstance()->stageData;
    try {
        ShowCurrScriptLogic::getInstance()->setCurrGameStageInfo(stageData);
    } catch (const std::exception& error) {
        const std::string record = stageData.isPresent() ? " json:" + json::stringify(stageData) : "";
        // An error while the scene is set up is shown on the stage with the user's id and, if
        // there is one, the stage record. It goes no further than this.
        Util::showErrToStage(fmt::format("UserID:“{}”err:{}{}", Util::getUserID(), error.what(), record));
    }
}

}  // namespace quorin
