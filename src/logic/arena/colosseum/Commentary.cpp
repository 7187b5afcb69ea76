/*
 * Leads the host's show around a series of fights: introductions, gate entrances, cheering and
 * comments between rounds. talkNext is the hub: it picks tierStep for a tier of rounds or
 * contractStep for a single summoned monster, and each runs the case that talkType names and sets
 * the next one. Many steps end in tapWait, which calls talkNext again. A round's monster data must
 * be filled in before names are joined or models are queued. skipLogic breaks out of the talk and
 * heads straight for the fight.
 */
#include <stdexcept>

#include <fmt/format.h>

#include "game/actor/ZGameSprite.h"
#include "game/role/RoleInfo.h"
#include "game/talk/Skip.h"
#include "game/talk/TalkBubble.h"
#include "game/talk/TalkBubbleLogic.h"
#include "game/world/ZWorld.h"
#include "logic/arena/ArenaTable.h"
#include "logic/arena/ColosseumHall.h"
#include "logic/rules/Presentation.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/story/TouchMask.h"
#include "movie/clip/ZClip.h"
#include "movie/script/ExecZScript.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "runtime/codec/Json.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/State.h"
#include "ui/ZMaskLoading.h"

namespace quorin {

namespace {

// Positions are in design units and go through ps before they reach the camera; zooms and the
// speed are passed on unchanged.
constexpr double kHostX = 11930;
constexpr double kHostY = -607;
constexpr double kHostZoom = 1.5;
constexpr double kLeftGateX = 1893;
constexpr double kLeftGateY = 683;
constexpr double kRightGateX = 22106;
constexpr double kRightGateY = 577;
constexpr double kGateZoom = 0.8;
constexpr double kSummonerY = 683;
constexpr double kCameraSpeed = 0.1;
constexpr double kCheerMs = 5000;
constexpr double kBubbleWidth = 300;
constexpr std::string_view kLeftGate = "左下门";
constexpr std::string_view kUnnamed = "无名挑战者";
/// The reputation's colour in reward toasts, and the red of a debt for a loss.
constexpr std::string_view kGainColour = "16f5f2";
constexpr std::string_view kLossColour = "ff0000";

double ps(double units) {
    return units * Util::powerScale;
}

/// Joins the names from the last entry to the first: "C、B和A".
std::string joinNames(const Value& entries) {
    // Two entries give "B和A", one gives the bare name, and an empty list gives an empty string.
    std::string names;
    const int n = entries.size();
    for (int i = n - 1; i >= 0; --i) {
        if (i != n - 1) names += i == 0 ? "和" : "、";
        names += entries[i].opt("data").opt("name").str();
    }
    return names;
}

// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, since it would match at every position and the
// loop would not end.
std::string replaceAll(std::string text, std::string_view what, std::string_view with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

std::string formatted(std::string_view text) {
    return GameUtil::formatTalkContent(text);
}

int roundCount(const Value& tier) {
    return tier.opt("arr").size();
}

}  // namespace

namespace arena {

// Calls a function that the scene's script has put in the global object under this name. If there
// is none, nothing happens, so scenes without it still work. An undefined argument means a call
// with no argument at all.
void sceneCall(std::string_view name, const Value& argument) {
    guardQuietly([&] {
        const Function fun = ExecZScript::gobj().opt(Key(name)).asFunction();
        if (!fun) return;
        if (argument.isUndefined()) {
            fun();
        } else {
            fun(argument);
        }
    });
}

void cheer() {
    sceneCall("欢呼", kCheerMs);
}

// A change of 0 neither touches the reputation nor shows a toast. The format always writes the
// sign: 15 appears as +15, -5 as -5 in the loss colour.
void changeReputation(int change, double tipMs) {
    if (change == 0) return;
    RoleInfo::getInstance()->modifyReputation(change);
    Util::showTip(fmt::format("<font color='#ffffff'>声望:</font><font color='#{}'>{:+}</font>",
                              change > 0 ? kGainColour : kLossColour, change),
                  tipMs);
}

// Cheers at once and then every 100 ms: with times = 5 there are six calls, the last after 500 ms.
void cheerBurst(int times) {
    cheer();
    for (int i = 1; i <= times; ++i) ZSetTimeout::setTimeout(Function([] { cheer(); }), 100.0 * i);
}

}  // namespace arena

// Counts from 1 to 10; 0 or 11 gives an empty string. roundNum starts from 0, so callers pass
// roundNum + 1.
std::string ColosseumHall::roundWord(int round) {
    static constexpr std::string_view cObj[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    return round >= 1 && round <= 10 ? std::string(cObj[round - 1]) : std::string();
}

std::string ColosseumHall::roundWordEnglish(int round) {
    static constexpr std::string_view eObj[] = {"first", "second",  "third",  "fourth", "fifth",
                                                "sixth", "seventh", "eighth", "ninth",  "tenth"};
    return round >= 1 && round <= 10 ? std::string(eObj[round - 1]) : std::string();
}

void ColosseumHall::talkNext() {
    // Taps and timeouts armed before a skip or before the fight may still arrive; they end here
    // and do not move talkType on.
    if (isSkip || isFightInit) return;
    if (!currJO.isRecord() && !soul.isRecord()) {
        ShowCurrScriptLogic::getInstance()->parse({}, std::string(kLobby));
        return;
    }
    // A contract takes precedence: while soul is a record, the tier's steps are not run.
    if (soul.isRecord()) return contractStep();
    tierStep();
}

// One round goes through cases 1 to 4; the default case comments on it and sets 1 again for the
// next round. talkType is moved on before the work of a later step starts, so a call that comes
// back early finds the new state. Cases 0 and 2 arm no tap, so the flow rests until talkNext is
// called again.
void ColosseumHall::tierStep() {
    switch (talkType) {
        case 0:
            arena::cheer();
            cameraToGate(kLeftGate);
            talkType = 1;
            break;
        case 1:
            hostLabel("初始化");
            talkType = 2;
            // No round is left, so the tier ends here instead of preparing a round beyond the
            // list.
            if (roundNum >= roundCount(currJO)) return fightComplete();
            prepareRound();
            break;
        case 2:
            arena::cheer();
            talkType = 3;
            loadRound();
            break;
        case 3:
            arena::cheer();
            hostLabel("初始化");
            cameraToHost(1000);
            hostText("第" + roundWord(roundNum + 1) + "回合开始！");
            hostLabel("欢呼", 1000);
            arena::cheerBurst(5);
            talkType = 4;
            tapWait(2000, 1500);
            break;
        case 4:
            talkType = 5;
            fightInit();
            break;
        default:
            talkType = 1;
            roundComment();
            break;
    }
}

void ColosseumHall::contractStep() {
    switch (talkType) {
        case 0: {
            arena::cheer();
            const Value monster = RoleInfo::getInstance()->getMosterData(soul.opt("id").str());
            const std::string name =
                monster.opt("name").isPresent() ? monster["name"].str() : monster.opt("model").str();
            hostText("下面有请召唤师召唤出我们今天挑战者挑战的“" + name + "”");
            hostLabel("欢呼");
            talkType = 1;
            tapWait(5000, 1000);
            break;
        }
        case 1: {
            hostLabel("初始化");
            talkType = 2;
            const auto world = ZWorld::instance;
            const auto summoner =
                world ? world->getChildByGameSpriteName("召唤法师").as<ZGameSprite>() : nullptr;
            // Without a world or a summoner the camera stays where it is, but the timer below is
            // set all the same.
            if (world && summoner) world->cameraMoveToP(summoner->x(), ps(kSummonerY), 1, kCameraSpeed);
            ZSetTimeout::setTimeout(Function([self = Ref<ColosseumHall>(this)] { self->startSummoning(); }),
                                    1000);
            break;
        }
        case 2:
            hostText("下面有请我们的挑战者登场");
            cameraToHost(1000);
            hostLabel("左介绍", 1000);
            Skip::getInstance()->show(bind(&ColosseumHall::skipLogic));
            talkType = 3;
            tapWait(5000, 2000);
            break;
        case 3:
            arena::cheer();
            talkType = 4;
            cameraToGate(kLeftGate);
            break;
        case 4:
            hostText("战斗开始");
            hostLabel("初始化");
            cameraToHost(1000);
            hostLabel("欢呼", 1000);
            arena::cheerBurst(5);
            talkType = 5;
            tapWait(2000, 1500);
            break;
        default: fightInit(); break;
    }
}

// Attaches each monster's row to its entry as data, which joinNames and queueChallengers read, so
// it has to run before them. The first unknown monster throws, and the callers show the message in
// the host's bubble.
bool ColosseumHall::fillChallengers(const Value& round) {
    const auto role = RoleInfo::getInstance();
    for (const Value& entry : round["arr"].items()) {
        const Value monster = role->getMosterData(entry["monsterId"].str());
        if (!monster.isRecord()) throw std::runtime_error("没有找到怪物:" + entry["monsterId"].str());
        if (monster.opt("name").isAbsent()) monster.set("name", std::string(kUnnamed));
        entry.set("data", monster);
    }
    return true;
}

void ColosseumHall::prepareRound() {
    try {
        Skip::getInstance()->show(bind(&ColosseumHall::skipLogic));
        currFO = currJO["arr"][roundNum];
        if (!currFO.isRecord() || !currFO.opt("arr").isList()) throw std::runtime_error("回合数据错误");
        fillChallengers(currFO);
        // The round's own opening line comes first, then one from the general commentary, then the
        // fixed sentence below. The names go in before the text is formatted.
        std::string intro = arena::pick(currFO.opt("hostTalkStart"))
                                .value_or(arena::pick(arena::commentary("开场语")).value_or(""));
        if (intro.empty()) intro = "下面有请“#challenger#”登场";
        hostText(formatted(replaceAll(intro, "#challenger#", joinNames(currFO["arr"]))));
        cameraToHost(1000);
        const auto hero = RoleInfo::getInstance()->user();
        const auto world = ZWorld::instance;
        // The host points to the side opposite the hero: with a content width of 4800, a hero at x
        // = 3000 is on the right, so the left introduction plays.
        const bool isRight = hero && world && hero->x() > (toInt(world->contentWidth()) >> 1);
        hostLabel(isRight ? "左介绍" : "右介绍", 1500);
        tapWait(5000, 2000);
    } catch (const std::exception& error) {
        // The flow stops here, with the round on show for the designer.
        hostText(std::string(error.what()) + " " + json::stringify(currFO));
        cameraToHost(1000);
    }
}

void ColosseumHall::queueChallengers(const Value& round) {
    const auto assets = ZAssetManager::getInstance();
    for (const Value& entry : round["arr"].items()) {
        const std::string model = entry.opt("data").opt("model").str();
        if (model.empty()) continue;
        assets->addLoad(model, "person");
        // Two challengers may share a model; the list keeps each name once.
        if (std::ranges::find(mosterCatch, model) == mosterCatch.end()) mosterCatch.push_back(model);
    }
}

void ColosseumHall::loadRound() {
    if (!currFO.isRecord()) return;
    queueChallengers(currFO);
    // Set before the queue starts, so a skip during loading sees it and waits instead of loading
    // the round a second time.
    isLoading = true;
    ZAssetManager::getInstance()->loadQueue(bind(&ColosseumHall::loadMosterProgress));
}

void ColosseumHall::roundComment() {
    if (const auto world = ZWorld::instance) {
        // The camera is released from the fight's lock before cameraToHost moves it.
        world->setStoryLockCamera(false);
        world->cameraUnlock(nullptr, nullptr, 1);
    }
    cameraToHost(1000);
    arena::cheer();
    if (htb) {
        Tween::cancel(bubbleTween_);
        bubbleTween_ = Tween::to(htb, 1, {{"alpha", 1}, {"y", tp.y}}, {.transition = "easeOutBack"});
    }
    MaybeText comment;
    // With rounds still to come the comment is the finished round's own line, or else one from the
    // general closing lines. After the last round the fixed sentence is used.
    if (roundNum < roundCount(currJO)) {
        comment = arena::pick(currFO.opt("hostTalk"));
        if (!comment) comment = arena::pick(arena::commentary("结束语"));
    }
    hostText(formatted(comment.value_or("真是场精彩的比赛")));
    hostLabel("欢呼", 500);
    hostLabel("初始化", 1000);
    tapWait(5000, 1000);
}

// Sets talkType to 5, the value from which tierStep goes on to the comment after a fight. A
// contract or a round already loaded starts its fight at once; a load under way only gets the
// loading mask. Otherwise the round is read and filled here, because prepareRound may not have run
// yet.
void ColosseumHall::skipLogic() {
    if (isSkip) return;
    Skip::getInstance()->hidden();
    isSkip = true;
    talkType = 5;
    if (soul.isRecord() || isLoadMosterFin) return fightInit();

    ZMaskLoading::getInstance()->show();
    if (isLoading) return;
    if (roundNum >= roundCount(currJO)) {
        ZMaskLoading::getInstance()->close();
        return fightComplete();
    }
    try {
        currFO = currJO["arr"][roundNum];
        fillChallengers(currFO);
    } catch (const std::exception& error) {
        ZMaskLoading::getInstance()->close();
        hostText(std::string(error.what()) + " " + json::stringify(currFO));
        return cameraToHost(1000);
    }
    loadRound();
}

void ColosseumHall::hostText(std::string_view text) {
    if (htb) htb->showText(text, kBubbleWidth);
}

void ColosseumHall::cameraToHost(double time) {
    TalkBubbleLogic::hiddenAll();
    const auto world = ZWorld::instance;
    if (!world) return;
    world->removeAllFollowCameraDisplay();
    world->cameraMoveToTween(ps(kHostX), ps(kHostY), kHostZoom, time);
    if (nearBg) {
        // The earlier fade is cancelled first, so two tweens do not pull on the same alpha.
        Tween::cancel(bgTween_);
        bgTween_ = Tween::to(nearBg, 1, {{"alpha", 1}});
    }
}

void ColosseumHall::cameraToGate(std::string_view gate) {
    openStr = std::string(gate);
    if (const auto world = ZWorld::instance) {
        if (gate == kLeftGate) {
            world->cameraMoveToP(ps(kLeftGateX), ps(kLeftGateY), kGateZoom, kCameraSpeed);
        } else {
            world->cameraMoveToP(ps(kRightGateX), ps(kRightGateY), kGateZoom, kCameraSpeed);
        }
    }
    // Copied for the timer, as openStr may name another gate by the time it fires. The gate's
    // scene function runs after 1 second and the hero starts at 1.5, so the gate has a head start.
    const std::string name = openStr;
    walkTimers_.push_back(ZSetTimeout::setTimeout(Function([name] { arena::sceneCall(name, true); }), 1000));
    // The hero walks in here; challengers come after loading, at the gate that the hero left free.
    if (!isLoadMosterFin) {
        walkTimers_.push_back(ZSetTimeout::setTimeout(
            Function([self = Ref<ColosseumHall>(this)] { self->startMove(); }), 1500));
    }
}

void ColosseumHall::hostLabel(std::string_view label, double after) {
    if (!host) return;
    const std::string name(label);
    if (after <= 0) {
        host->gotoPlayLabel(name);
        return;
    }
    // The timer holds only a weak reference: it does not keep the host alive, and a host that is
    // gone or disposed is left alone. The label is copied above because the view may not outlive
    // the call.
    const Weak<ZClip> clip(host);
    ZSetTimeout::setTimeout(Function([clip, name] {
                                if (const auto h = clip.lock(); h && !h->isDisposed()) h->gotoPlayLabel(name);
                            }),
                            after);
}

void ColosseumHall::tapWait(double timeout, double delay) {
    TouchMask::getInstance()->show(bind(&ColosseumHall::talkNext), {}, timeout, delay);
}

// Without a world or a summoner it returns before zhaohuan is published, so no script can call
// that step.
void ColosseumHall::startSummoning() {
    const auto world = ZWorld::instance;
    if (!world) return;
    const auto summoner = world->getChildByGameSpriteName("召唤法师").as<ZGameSprite>();
    if (!summoner) return;
    summoner->gotoPlayLabel("召唤");
    if (!summoner->zobj.isRecord()) summoner->zobj = Value::record();
    // Published in the same global object that sceneCall reads, so that a script can call it by
    // name.
    ExecZScript::gobj().set("zhaohuan", bind(&ColosseumHall::zhaohuan));
}

}  // namespace quorin
