#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/reward/ExpSprite.h"
#include "game/role/RoleInfo.h"
#include "game/ui/ZFightUI.h"
#include "game/world/ZWorld.h"
#include "logic/arena/ColosseumHall.h"
#include "logic/arena/PartnerArenaLogic.h"
#include "logic/guide/ShoufuLogic.h"
#include "logic/mission/ShowMissionLogic.h"
#include "logic/rules/Scenes.h"
#include "logic/rules/UIState.h"
#include "logic/stage/ChuanSongMenLogic.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/fight/FightSteps.h"
#include "logic/story/StoryLogic.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Drops.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/State.h"
#include "ui/UIFightFin.h"

// The reward budget of a war and its shares, the settlement that pays the fight out, the fight finish with
// its victory screen, leaving backwards, and fleeing.

namespace quorin {
namespace {

using C = ParseMosterLogic;

constexpr int kEquipment = 2;
constexpr double kRetryMs = 100;
/// In per cent: how often an ordinary monster carries one of the war's drops.
constexpr int kDropChance = 10;
constexpr double kBubbleWidth = 400;
constexpr double kBubbleMs = 5000;

C& logic() {
    return *C::getInstance();
}

double numberOf(const Value& v) {
    return v.isAbsent() ? kNaN : v.toNumber();
}

bool isNumber(const Value& v) {
    return !std::isnan(numberOf(v));
}

/// Takes up to a share from what remains; what remains shrinks by it.
double takeShare(double& remaining, double share) {
    if (std::isnan(remaining)) return kNaN;
    if (remaining > share) {
        remaining -= share;
        return share;
    }
    const double last = remaining;
    remaining = 0;
    return last;
}

void finishRetry();

const Function& retryFun() {
    static const Function fun([] { logic().fightFin(); });
    return fun;
}

/// The end of a hold, a story or a capture: the finish is tried again a moment later.
void finishRetry() {
    ZSetTimeout::setTimeout(retryFun(), kRetryMs);
}

const Function& holdWaitFun() {
    static const Function fun([] {
        if (GameUtil::checkIsHold()) return;
        GameUtil::removeHoldStateChangeListener(holdWaitFun());
        finishRetry();
    });
    return fun;
}

const Function& storyWaitFun() {
    static const Function fun([] {
        if (StoryLogic::instance)
            StoryLogic::instance->removeEventListener(StoryLogic::EVENT_FIN_STATE_MODIFY, storyWaitFun());
        finishRetry();
    });
    return fun;
}

const Function& captureWaitFun() {
    static const Function fun([] {
        ShoufuLogic::removeCloseListener(captureWaitFun());
        finishRetry();
    });
    return fun;
}

/// The player's fighter, or null.
Ref<ZGameSprite> hero() {
    return ShowStageLogic::getInstance()->user;
}

void payGains(const Value& gains) {
    const auto role = RoleInfo::getInstance();
    if (isNumber(gains.opt("coin"))) role->modifyGold(toInt(gains["coin"].toNumber()), true, "战斗获得");
    for (const Value& item : lastFirst(gains.opt("propArr"))) {
        const std::string pid = item.opt("pid").str();
        if (item.opt("type").toInt() == kEquipment) {
            role->buyEquip(pid, item.opt("info"), 0);
        } else {
            role->buyItem(pid, item.opt("num").toInt(), 0);
        }
    }
    if (gains.opt("soulNum").isRecord()) {
        for (const auto& [gid, count] : gains["soulNum"].entries())
            role->addSoulNum(gid.view(), count.toInt());
    }
    if (!isNumber(gains.opt("exp"))) return;

    const Ref<ZGameSprite> user = hero();
    const bool isOnStage = user && user->stage();
    const int levelBefore = role->level();
    const double live = role->getTotalExp();
    const Value record = C::fightInfo;
    const double base = isNumber(record.opt("totalUserExp")) ? record["totalUserExp"].toNumber() : live;
    // Experience gained during the run by other means than the fight's tally (items, missions, rewards)
    // stays gained: it joins the run's starting total before the tally is added.
    const double otherGains = live - base - C::takeOrbExp();
    const double total = base + otherGains + gains["exp"].toNumber();
    role->setTotalExp(total);
    record.set("totalUserExp", total);
    // A login gives the hero back the total of his entry in a record that is still kept, as after a won
    // fight; the status update wrote it before this tally, and a relaunch there took the win's experience.
    const Value ownEntry = record.opt("minfo").opt("user");
    if (ownEntry.isRecord()) ownEntry.set("totalExp", total);
    if (isOnStage && role->level() != levelBefore) {
        guard("userLevelUPLogicErr:", ExpSprite::userLevelUPLogic);
        // The level-up stands the hero at his new full health, but his entry in the record, which the
        // carry-over hands on to the next stage, still holds the health that he had before it.
        const Value entry = record.opt("minfo").opt("user");
        if (entry.isRecord() && !entry.opt("isDie").truthy()) entry.set("hp", user->hp);
    }
    if (user) record.set("maxUserHP", user->maxHP);
    role->saveRoleInfo();
}

/// The toasts of a settlement made on the way out of a fight, kept until the next stage has shown, since the
/// loading screen would cover them and the stage being left takes its toasts down with it.
std::vector<std::string>& keptToasts() {
    static std::vector<std::string> toasts;
    return toasts;
}

const Function& showKeptToasts() {
    static const Function fun([](const Event&) {
        ShowCurrScriptLogic::getInstance()->removeEventListener(ShowCurrScriptLogic::EVENT_START,
                                                                showKeptToasts());
        for (const std::string& toast : std::exchange(keptToasts(), {})) Util::showTip(toast);
    });
    return fun;
}

/// A settlement outside the victory screen, as a retreat's, pays what the fight gathered without a screen of
/// its own, so the next stage's toasts say what the player keeps. A piece whose pick-up was told in the
/// fight (`told`, by item id) is not told again.
void tellKept(const Value& gains, const Value& told) {
    std::vector<std::string> toasts;
    const int coin = isNumber(gains.opt("coin")) ? toInt(gains["coin"].toNumber()) : 0;
    if (coin > 0)
        toasts.push_back(
            fmt::format("<font color='#ffffff'>钱:</font><font color='#f0d687'>+{}</font>", coin));
    // The kills' experience is paid as the coins are, and shown whole as the victory board shows it.
    const double exp = isNumber(gains.opt("exp")) ? std::trunc(gains["exp"].toNumber()) : 0;
    if (exp > 0)
        toasts.push_back(
            fmt::format("<font color='#ffffff'>经验:</font><font color='#0fff03'>+{}</font>", toInt(exp)));
    const auto role = RoleInfo::getInstance();
    for (const Value& item : lastFirst(gains.opt("propArr"))) {
        const std::string pid = item.opt("pid").str();
        const bool isEquipment = item.opt("type").toInt() == kEquipment;
        const Value row = isEquipment ? role->wuqi().opt(Key(pid)) : role->prop.opt(Key(pid));
        if (!row.isRecord()) continue;
        const int gained = isEquipment ? 1 : item.opt("num").toInt();
        const Key key{pid};
        const int seen = told.opt(key).intOr(0);
        told.set(key, std::max(0, seen - gained));
        const int num = gained - seen;
        if (num <= 0) continue;
        toasts.push_back(fmt::format(
            "<font color='#ffffff'>{}</font><font color='#{}'>{}({}个)</font>",
            isEquipment ? "获得装备:" : "获得道具:", Util::getQualityColor(row.opt("quality").str()),
            row.opt("name").str(), num));
    }
    if (toasts.empty()) return;
    if (keptToasts().empty())
        ShowCurrScriptLogic::getInstance()->addEventListener(ShowCurrScriptLogic::EVENT_START,
                                                             showKeptToasts());
    keptToasts().insert(keptToasts().end(), toasts.begin(), toasts.end());
}

void carryOver(int type) {
    const Value entries = C::fightInfo.opt("minfo");
    if (!entries.isRecord()) return;
    const auto role = RoleInfo::getInstance();
    const auto switcher = ShowCurrScriptLogic::getInstance();
    for (const auto& [key, entry] : entries.entries()) {
        if (type != 0) continue;
        if (key.view() == "user") {
            if (entry.opt("isDie").truthy()) continue;
            switcher->setFightObj("user_hp", entry.opt("hp"));
            switcher->setFightObj("user_power", entry.opt("powerBL"));
            continue;
        }
        const Value soul = role->getSoul(key.view());
        if (soul.isAbsent()) continue;
        entry.opt("hp").isPresent() ? soul.set("hp", entry["hp"]) : (void)soul.remove("hp");
        role->saveSoul(soul);
    }
    role->saveRoleInfo();
}

/// The bag and the purse that a settlement changed are written at once, in one go with the record that no
/// longer holds what it paid or charged, so that a quit at any moment settles it neither twice nor not at
/// all.
void saveWithRole() {
    SaveLogic::getInstance()->writeTogether([] {
        RoleInfo::getInstance()->flushSaves();
        C::saveFightInfo(0);
    });
}

/// The run is over: its record goes, and what orbs added stays in the player's total.
void emptyRecord() {
    if (C::fightInfo.isRecord()) C::fightInfo.peek<Record>()->clear();
    C::dropSectionStart();
    ExpSprite::fightStageExp = 0;
    Util::difficult = 1;
    ZFightUI::cdTimeObj = nullptr;
}

/// The continuation check: on the harder difficulties the way on needs an entry left today in the next group.
void checkNextContinue(C& m, const Value& stage, const Value& portals) {
    if (!m.isContinue || (Util::difficult != 2 && Util::difficult != 3)) return;
    const auto stages = ShowStageLogic::getInstance();
    for (const Value& portal : lastFirst(portals)) {
        const Value row = stages->getStageObjById(portal.opt("arrive"), stage.opt("arr"));
        if (row.isAbsent() || row.opt("group").equals(stage.opt("group"))) continue;
        if (stages->getStageDataNum(row.opt("group")) <= 0) {
            m.isContinue = false;
            return;
        }
        m.nextGroup = row.opt("group");
    }
}

/// The finish proper: the fight is over, and the victory screen shows unless stories end the stage.
void fightFinFun(C& m) {
    Util::setFightType(1);
    m.dispatchEventWith(C::EVENT_CLEAR_MISSION, false, 1);
    const Value stage = ShowStageLogic::getInstance()->stageObj;
    if (stage.opt("warty").equalsText("0")) {
        trace("场景为不可退出战场，战斗结算界面和退出战场必须由剧情触发，不会自动触发结算以及退出战场");
        return;
    }
    const Value portals = ChuanSongMenLogic::getInstance()->csm;
    m.isContinue = portals.isList() && portals.size() > 0;
    checkNextContinue(m, stage, portals);
    m.hold();
    UIFightFin::getInstance()->show(Function(&m, &ParseMosterLogic::fightFinEnd));
}

}  // namespace

namespace fight {

void fillBudget(const Value& entry, const Value& stage) {
    if (stage.opt("lv").isPresent()) {
        const Value basis = GameUtil::getStageObjFromLV(stage["lv"].toInt());
        const Value groupRows =
            ShowStageLogic::getInstance()->getStageGroupArr(stage.opt("group"), stage.opt("arr"));
        const int wars = groupRows.isList() && groupRows.size() > 0 ? groupRows.size() : 1;
        entry.set("money", std::ceil(basis.opt("money").toNumber() / wars));
        entry.set("exp", std::ceil(basis.opt("exp").toNumber() / wars));
    }
    if (stage.opt("rewardpa").isPresent()) {
        const Value drops = Util::getPropByStr(stage["rewardpa"].str());
        if (drops.isPresent()) entry.set("prop", drops);
    }
}

void keepBudgetLeft(const Value& entry) {
    if (!entry.isRecord()) return;
    const C& m = logic();
    if (!std::isnan(m.infoMoney)) entry.set("money", m.infoMoney);
    if (!std::isnan(m.infoExp)) entry.set("exp", m.infoExp);
    if (entry.opt("prop").isAbsent()) return;
    m.infoProp.isList() ? entry.set("prop", m.infoProp.shallowCopy()) : (void)entry.remove("prop");
}

void dropFinishWaits() {
    GameUtil::removeHoldStateChangeListener(holdWaitFun());
    if (StoryLogic::instance)
        StoryLogic::instance->removeEventListener(StoryLogic::EVENT_FIN_STATE_MODIFY, storyWaitFun());
    ShoufuLogic::removeCloseListener(captureWaitFun());
}

}  // namespace fight

void ParseMosterLogic::formatDieInfo(const Ref<ZGameSprite>& p, const Value& mo) {
    if (!p) return;
    if (mo.isPresent()) {
        currMosterNum += 1;
        if (mo.opt("params").isPresent()) p->fightParams = mo["params"].str();
    }
    const bool isLast = currMosterNum >= totalMosterNum || fight::fightParam(p, "死亡全员逃跑").isPresent();
    if (isLast) {
        infoAddExp = std::isnan(infoExp) ? 0 : infoExp;
        infoAddMoney = std::isnan(infoMoney) ? 0 : infoMoney;
        if (infoProp.isList() && infoProp.size() > 0) {
            p->setPropArr(infoProp);
            infoProp = nullptr;
        }
    }
    const Value data = p->fightData();
    if (data.isAbsent()) return;
    const Value monster = p->mo;
    const auto yield = [&](Key key, double& remaining, double share) {
        const double got = takeShare(remaining, share);
        if (std::isnan(got)) return;
        const double own = numberOf(monster.opt(key));
        data.set(key, std::isnan(own) ? got : own + got);
    };
    yield("exp", infoExp, infoAddExp);
    yield("coin", infoMoney, infoAddMoney);

    if (infoProp.isList() && infoProp.size() > 0 &&
        (data.opt("boss").equalsText("1") || Util::randomProbability(kDropChance))) {
        p->addPropObj(infoProp.peek<List>()->pop());
        if (infoProp.size() == 0) infoProp = nullptr;
    }
}

Value ParseMosterLogic::jiesuan(bool isFightFin, int type) {
    if (!fightInfo.isRecord()) {
        fightInfo = Value::record();
        return nullptr;
    }
    Value answer = nullptr;
    guard("jiesuanErr:", [&] {
        updateCurrStatus();
        const auto role = RoleInfo::getInstance();
        int usedItems = 0;
        bool isCharged = false;
        if (fightInfo.opt("useItem").isRecord()) {
            isCharged = true;
            for (const auto& [id, used] : fightInfo["useItem"].entries()) {
                const int num = used.opt("num").toInt();
                usedItems += num;
                role->sellItem(id.view(), num, 0);
            }
            fightInfo.remove("useItem");
            if (isFightFin && ZFightUI::instance) ZFightUI::instance->flushItems();
        }

        const Value gains = fightInfo.opt("getObj");
        const bool hasTime = isNumber(fightInfo.opt("fightTime")) && fightInfo["fightTime"].toNumber() != 0;
        if (gains.isAbsent() && !hasTime) {
            const bool isEmptied = !isFightFin && fightInfo.size() > 0;
            if (isEmptied) {
                emptyRecord();
                ShowStageLogic::maxHurtNum = 0;
                ZFightUI::fightTime = 0;
                ZFightUI::maxAttackNum = 0;
            }
            if (isCharged) {
                saveWithRole();
            } else if (isEmptied) {
                saveFightInfo();
            }
            return;
        }
        if (gains.isRecord()) {
            isCharged = true;
            answer = gains;
            payGains(gains);
            const Value told = takeToldPieces();
            if (!isFightFin) tellKept(gains, told);
            fightInfo.remove("getObj");
            dropSectionStart();
        }
        carryOver(type);

        if (isFightFin) {
            Util::setFightType(1);
            if (answer.isAbsent()) answer = Value::record();
            answer.set("fightTime", fightInfo.opt("fightTime"));
            answer.set("maxAttackNum", fightInfo.opt("maxAttackNum"));
            answer.set("useItemNum", usedItems);
            double maxHP = numberOf(fightInfo.opt("maxUserHP"));
            if ((std::isnan(maxHP) || maxHP == 0) && hero()) maxHP = hero()->maxHP;
            double hurt = numberOf(fightInfo.opt("maxHurtNum"));
            if (std::isnan(hurt)) hurt = 0;
            answer.set("hpBl", hurt / maxHP);
            if (numberOf(answer["fightTime"]) > 0) ShowStageLogic::getInstance()->finStage(answer);
        } else {
            emptyRecord();
        }
        ShowStageLogic::maxHurtNum = 0;
        ZFightUI::fightTime = 0;
        ZFightUI::maxAttackNum = 0;
        fightInfo.remove("fightTime");
        fightInfo.remove("maxAttackNum");
        fightInfo.remove("maxHurtNum");
        if (isCharged) {
            saveWithRole();
        } else {
            saveFightInfo();
        }
    });
    return answer;
}

void ParseMosterLogic::fightFin() {
    if (Util::fightType() != 0) return;
    const Value stage = ShowStageLogic::getInstance()->stageObj;
    if (stage.opt("warty").equalsText("3") || ShowStageLogic::getInstance()->uiType == "1") {
        trace("当前场景为竞技场或者是城里，不可退出也不会做战斗完成逻辑");
        return;
    }
    // A hero who has fallen does not win by the foes who fall after him: his fall takes its course, and a
    // revive on the spot asks for the win again.
    if (const auto hero = ShowStageLogic::getInstance()->user; hero && (hero->isDie || hero->isDispose())) {
        isFinWaitingForHero = true;
        return;
    }
    isFinWaitingForHero = false;
    fight::dropFinishWaits();
    if (ShoufuLogic::zg) {
        ShoufuLogic::addCloseListener(captureWaitFun());
        return;
    }
    if (!ZWorld::instance) return;
    if (GameUtil::checkIsHold()) {
        GameUtil::addHoldStateChangeListener(holdWaitFun());
        return;
    }
    ShowMissionLogic::getInstance()->checkFightFinMission(1);
    if (GameUtil::checkIsHold()) {
        GameUtil::addHoldStateChangeListener(holdWaitFun());
        return;
    }
    const auto stories = StoryLogic::getInstance();
    if (!stories->checkIsFin()) {
        stories->addEventListener(StoryLogic::EVENT_FIN_STATE_MODIFY, storyWaitFun());
        return;
    }
    if (mosterNum() != 0) return;
    fightFinFun(*this);
}

void ParseMosterLogic::heroRevived() {
    if (std::exchange(isFinWaitingForHero, false)) fightFin();
}

void ParseMosterLogic::fightFinEnd() {
    if (!isContinue) {
        chetui();
        return;
    }
    unhold();
    showGo();
}

bool ParseMosterLogic::chetui() {
    const auto stages = ShowStageLogic::getInstance();
    const Value stage = stages->stageObj;
    if (stage.opt("warty").equalsText("0") || stage.opt("warty").equalsText("3") || stages->uiType == "1")
        return false;
    // The colosseum's hall tells one who left a bout there that he did, as it tells one who fell.
    const bool isArena = stage.opt("warID").equalsText(ColosseumHall::kFightStage) ||
                         stage.opt("warID").equalsText(PartnerArenaLogic::kStage);
    if (const auto hall = ColosseumHall::instance; hall && isArena) hall->hasLeft = true;
    const auto switcher = ShowCurrScriptLogic::getInstance();
    Value town;
    for (const Value& row : stage.opt("arr").items()) {
        const Value id = row.opt("warID").isPresent() ? row["warID"] : row.opt("warid");
        if (id.equals(stage.opt("warID"))) break;
        if (row.opt("uiType").toInt() == 1) town = row;
    }
    if (town.isPresent()) {
        stages->clearStageInfo();
        const Value id = town.opt("warID").isPresent() ? town["warID"] : town.opt("warid");
        switcher->parse({}, id.maybeText());
        return true;
    }
    const Value parent = stages->parentStageObj;
    const auto toParent = [&] {
        if (parent.opt("sceneID").isPresent()) {
            switcher->parse(parent["sceneID"].maybeText());
        } else {
            switcher->parse({}, parent.opt("warID").maybeText());
        }
    };
    const auto save = SaveLogic::getInstance();
    if (save->getObject("fightStoryId").isPresent()) {
        save->saveObject("fightStoryId", {});
        toParent();
    } else if (stage.opt("out").isPresent()) {
        switcher->parse({}, stage["out"].maybeText());
    } else {
        toParent();
    }
    return true;
}

void ParseMosterLogic::runAway(const MaybeText& talkStr, std::string_view group, int type) {
    currMoserArr = nullptr;
    const Ref<ZWorld> world = ZWorld::instance;
    if (!world) return;
    const double centre = std::floor(world->getCameraLeft() + world->getCameraWidth() / 2);
    const Ref<ZGameSprite> user = hero();
    Ref<ZGameSprite> nearest;
    double nearestGap = kNaN;
    const auto persons = std::vector(world->persons);
    for (auto it = persons.rbegin(); it != persons.rend(); ++it) {
        const Ref<BasicPerson> p = *it;
        if (!p || p->isDie || p->group() != group) continue;
        const Ref<ZAI> ai = p->getAi();
        if (!ai) continue;
        if (type == 1 && p->mo.opt("boss").isPresent()) continue;
        ai->start();
        ai->runAway(p->x() > centre ? "右" : "左");
        if (type == 1) p->setIsCheckBorder(false);
        const double gap = user ? std::abs(p->x() - user->x()) : 0;
        if (!nearest || gap < nearestGap) {
            nearest = p;
            nearestGap = gap;
        }
    }
    if (talkStr && nearest) nearest->talkBubble(*talkStr, kBubbleWidth, nearest->name, true, 0, kBubbleMs);
}

}  // namespace quorin
