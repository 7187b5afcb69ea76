/*
 * Runs the counter talk as a chain of callbacks. start() picks one of three ways: payout() for
 * rounds won, a jump into the partner arena's talk, or question(). The payout ends in question()
 * as well, which first settles a debt through repayRet() and otherwise offers the challenge,
 * answered in choiceRet(). The steps share their state through the role tags arenaRoundNum,
 * arenaNum and arenaMoney and the arenaFin mark, so the order of reading and resetting them
 * matters. sendClose() is what lets a waiting talk go on.
 */
#include "logic/arena/ArenaTalkLogic.h"

#include "game/actor/ZGameSprite.h"
#include "game/debug/DebugUDP.h"
#include "game/reward/ShowExpEffectLogic.h"
#include "game/role/RoleInfo.h"
#include "logic/arena/ArenaLogic.h"
#include "logic/arena/ArenaTable.h"
#include "logic/mission/MissionLogic.h"
#include "logic/story/StoryLogic.h"
#include "logic/story/TouchMask.h"
#include "logic/talk/ShowTalkLogic.h"
#include "logic/talk/StartShowTalkLogic.h"
#include "logic/talk/TalkSelectLogic.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"
#include "ui/book/Handbook.h"

namespace quorin {

namespace {

using C = ArenaTalkLogic;

// The default argument of save lets a script call it with nothing, which stores the record in use.
const auto kClass = defineClass<C>("logic.arena.ArenaTalkLogic")
                        .staticFunction("getInstance", C::getInstance)
                        .staticProperty("instance", [] { return C::instance; })
                        .method("start", &C::start)
                        .method("save", &C::save, {Value()})
                        .field("talkStr", &C::talkStr);

constexpr std::string_view kAttemptsKey = "ArenaObj";
constexpr std::string_view kNoLimitKey = "cancelArenaNum";
constexpr int kDailyAttempts = 3;
constexpr std::string_view kResetHour = "4";
constexpr double kDayHours = 24;
constexpr int kChallenge = 1;
constexpr int kContractPage = 2;
constexpr int kPay = 1;
constexpr double kGoldSoundVolume = 5;
constexpr std::string_view kNoSoulToTame =
    "您还没有可以收服的魂哦~契约之书里列着的伙伴，在召唤台召唤到它的魂石，就能来契约竞技场收服它了~";

Ref<SaveLogic> store() {
    return SaveLogic::getInstance();
}

int whole(const Value& v) {
    return v.toInt();
}

}  // namespace

Ref<ArenaTalkLogic> ArenaTalkLogic::instance;

Ref<ArenaTalkLogic> ArenaTalkLogic::getInstance() {
    if (!instance) instance = make<ArenaTalkLogic>();
    return instance;
}

// The debug command switches the daily limit: the parameter "否" clears the stored switch and any
// other text sets it. The switch lives in the save store, and choiceRet() reads it at each
// challenge.
void ArenaTalkLogic::construct() {
    DebugUDP::addCommend("取消竞技场次数", Function([](std::string_view parameter) {
                             if (parameter == "否") {
                                 store()->saveObject(kNoLimitKey, Value());
                             } else {
                                 store()->saveObject(kNoLimitKey, true);
                             }
                         }),
                         "竞技场每日次数的开关");
}

// Looked up from the running talk at each use instead of being kept, so it follows whoever is
// being talked to. It is null when no talk is running, and callers must check.
Ref<ZGameSprite> ArenaTalkLogic::npc() {
    const auto talk = ShowTalkLogic::instance;
    if (!talk || !talk->currTalkObj.isRecord()) return nullptr;
    return talk->currTalkObj.opt("d").as<ZGameSprite>();
}

// The text goes into talkStr before the speaker is looked up, so question() can use it as a prompt
// even when there is no one to show the bubble. The animation label is played only if the sprite
// has it.
void ArenaTalkLogic::say(std::string_view text, std::string_view label) {
    talkStr = std::string(text);
    const auto who = npc();
    if (!who) return;
    if (!label.empty() && who->getIsExistLabel(Key(label))) who->gotoPlayLabel(std::string(label));
    who->talkBubble(text);
}

void ArenaTalkLogic::tapWait(double timeout, double delay, const Function& next) {
    TouchMask::getInstance()->show(next, {}, timeout, delay);
}

void ArenaTalkLogic::showTop(bool b) {
    if (Util::plugin("uiShowTop")) guardQuietly([&] { Util::callPlugin("uiShowTop", b, Value(this)); });
}

// The local reference keeps this object alive while listeners run, should one of them drop the
// last other reference. Removing the listeners afterwards keeps an earlier talk from hearing the
// close of a later one.
void ArenaTalkLogic::sendClose() {
    const Ref<ArenaTalkLogic> self(this);
    dispatchEventWith(Util::EVENT_CLOSE);
    removeEventListeners(Util::EVENT_CLOSE);
}

void ArenaTalkLogic::save(const Value& obj) {
    if (obj.isPresent()) saveObj = obj;
    store()->saveObject(kAttemptsKey, saveObj);
}

// Unpaid rounds come before everything else, so a partner fight's start flag stays stored until a
// talk that has nothing to pay out.
Value ArenaTalkLogic::start() {
    if (arena::tagInt("arenaRoundNum") >= 1) {
        say("这是你在竞技场获得的赏金和经验，再接再厉哦~", "哇哦");
        tapWait(3000, 500, bind(&ArenaTalkLogic::payout));
        return Value(this);
    }
    const Value partner = store()->getObject("PartnerArenaObj");
    if (partner.isRecord() && partner.opt("start").truthy()) {
        // The flag is removed and saved before the jump, so the next talk does not take this
        // branch again.
        partner.remove("start");
        store()->saveObject("PartnerArenaObj", partner);
        const Function close = bind(&ArenaTalkLogic::sendClose);
        StartShowTalkLogic::checkGotoID(Value("插件:伙伴竞技场"), close, close);
        return Value(this);
    }
    question();
    return Value(this);
}

// Adds up the rewards of the rounds won, sets the gold against the debt, and resets the round
// count before the question follows. It must run before question(), which clears the arenaFin mark
// read here.
void ArenaTalkLogic::payout() {
    showTop(true);
    // With the arenaFin mark set, the tier paid is the one before arenaNum: 4 pays tier 3, while 1
    // stays at 1.
    const int tierID = std::max(1, arena::tagInt("arenaNum") - (arena::isFin() ? 1 : 0));
    const Value tier = arena::tier(tierID);
    if (!tier.isRecord()) return question();

    const auto role = RoleInfo::getInstance();
    const Value rounds = tier.opt("arr");
    // At least one round is paid but no more than the tier has, so a count of 7 in a tier of 5
    // rounds pays 5, and a tier without rounds pays nothing.
    const int paid = std::min(std::max(arena::tagInt("arenaRoundNum"), 1), rounds.size());
    int gold = 0;
    int diamonds = 0;
    int experience = 0;
    for (int i = 0; i < paid; ++i) {
        const Value round = rounds[i];
        gold += whole(round.opt("money"));
        diamonds += whole(round.opt("diamond"));
        for (const Value& entry : round.opt("arr").items()) {
            const Value monster = role->getMosterData(entry.opt("monsterId").str());
            if (!monster.isRecord()) continue;
            // A monster's own exp value goes first; only without one is the experience worked out
            // from its level by the plugin. A monster with neither adds nothing.
            if (monster.opt("exp").isPresent()) {
                experience += whole(monster["exp"]);
            } else if (monster.opt("lv").isPresent() && Util::plugin("getLVOutEXP")) {
                experience += whole(Util::callPlugin("getLVOutEXP", monster["lv"]));
            }
        }
    }

    const int debt = arena::tagInt("arenaMoney");
    // Only gold is set against the debt; diamonds and experience are paid in full. Winning 500
    // with a debt of 200 pays 300 and clears the debt. Winning 100 with a debt of 300 gives net
    // -200: no gold is paid and the debt tag becomes 200. An exact match clears the debt without
    // touching the player's gold.
    const int net = gold - debt;
    if (net > 0) {
        role->modifyGold(net, true, "竞技场获得金币");
        Util::showTip(fmt::format("<font color='#ffffff'>钱:</font><font color='#f0d687'>+{}</font>", net));
        Util::playSound("收钱", {}, {.volume = kGoldSoundVolume});
    }
    if (net >= 0 && debt > 0) {
        Util::showTip("竞技场赊账清除");
        arena::setTag("arenaMoney", 0);
    } else if (net < 0) {
        Util::showTip(fmt::format("赊账竞技场:<font color='#ff0000'>{}</font>", net));
        // The debt is stored as a positive number, hence the sign change.
        arena::setTag("arenaMoney", -net);
    }
    if (diamonds > 0) {
        role->modifyDiamond(diamonds, true, "竞技场获得钻石");
        Util::showTip(
            fmt::format("<font color='#ffffff'>钻:</font><font color='#ff6699'>+{}</font>", diamonds));
    }
    if (const auto from = npc()) ShowExpEffectLogic::show(from, experience);
    Util::showTip(
        fmt::format("<font color='#ffffff'>经验:</font><font color='#0fff03'>+{}</font>", experience));
    // Without this reset the next start() would pay the same rounds again.
    arena::setTag("arenaRoundNum", 0);
    ZSetTimeout::setTimeout(bind(&ArenaTalkLogic::question), 2000);
}

// At step 2 of the mercenary mission the story takes the place of the question and arenaFin is
// left as it is. Otherwise the mark is cleared, and a debt leads to the repayment list instead of
// the challenge list.
void ArenaTalkLogic::question() {
    const auto missions = MissionLogic::getInstance();
    if (missions->getCurrMission("佣兵").opt("num").toInt() == 2) {
        ZSetTimeout::setTimeout(Function([self = Ref<ArenaTalkLogic>(this)] {
                                    self->showTop(false);
                                    // The hold taken here is given back in storyFin(), so the two
                                    // must stay paired.
                                    StoryLogic::getInstance()->addHold(Value(self));
                                    if (const auto talk = ShowTalkLogic::getInstance()) {
                                        talk->gotoStoryID("佣兵任务1", self->bind(&ArenaTalkLogic::storyFin));
                                    }
                                }),
                                500);
        return;
    }
    arena::setFin(false);
    const int debt = arena::tagInt("arenaMoney");
    if (debt > 0) {
        say(fmt::format("您还赊账竞技场:{}金币，请先把金币补上才可以继续挑战竞技场哦~", debt));
        // Copied because talkStr may be overwritten by another say() before the player taps.
        const std::string prompt = talkStr;
        tapWait(3000, 500, Function([self = Ref<ArenaTalkLogic>(this), prompt] {
                    self->ask("还钱竞技场", prompt, self->bind(&ArenaTalkLogic::repayRet));
                }));
    } else {
        ask("竞技场", "是否要挑战竞技场？", bind(&ArenaTalkLogic::choiceRet));
    }
    showTop(true);
}

void ArenaTalkLogic::ask(std::string_view list, std::string_view prompt, const Function& answered) {
    // The list's prompt stands where the keeper's bubble stands, so his last words, the payout's or the
    // debt's that the prompt repeats, make way for it.
    if (const auto who = npc()) who->hiddenBubble();
    TalkSelectLogic::getInstance()->show(Value(Text(list)), std::string(prompt), answered);
}

void ArenaTalkLogic::storyFin() {
    StoryLogic::getInstance()->removeHold(Value(this));
    sendClose();
}

// Gives the stored record, or a new one with three attempts that is saved at once. This method
// only reads and renews the count; it takes no attempt off.
Value ArenaTalkLogic::attempts() {
    const auto data = store();
    Value record = data->getObject(kAttemptsKey);
    // Offline the old day goes on: an expired record is renewed only once the server has answered.
    if (record.isRecord() && Util::isConnServerSuccess &&
        Util::timestamp() >= record.opt("timeout").toNumber()) {
        record = Value();
    }
    // A player without any record gets one even offline; only the renewal of an expired one waits
    // for the server.
    if (!record.isRecord()) {
        record = Value::record({{"num", kDailyAttempts},
                                {"timeout", Util::getTimeout(kResetHour, kDayHours)},
                                {"cycle", kDayHours},
                                {"time", std::string(kResetHour)},
                                {"timestamp", Util::timestamp()}});
        save(record);
    }
    saveObj = record;
    return record;
}

// Answers the challenge list. The contract page and the challenge have fixed types; any other
// option either jumps to the talk named by its toId or gets a farewell. The farewell and the
// refusal share the tap wait at the end, after which the talk closes.
void ArenaTalkLogic::choiceRet(const Value& option) {
    showTop(false);
    if (const auto who = npc()) who->hiddenBubble();
    const int type = option.opt("type").toInt();
    if (type == kContractPage) {
        // The contract page offers a challenge only on a soul known and not yet tamed. It opens at the spread
        // of the first such soul, which may lie beyond the first; with none, it would open on nothing to do
        // and say nothing.
        if (const MaybeText soul = Handbook::soulToChallenge()) {
            Handbook::getInstance()->show(soul, Handbook::kContractArena);
            return sendClose();
        }
        say(kNoSoulToTame, "去吧");
        return tapWait(5000, 500, bind(&ArenaTalkLogic::sendClose));
    }
    if (type == kChallenge) {
        // With the limit switched off, or in a demo, the attempts record is not even read, so none
        // is made or renewed here.
        if (store()->getObject(kNoLimitKey).truthy() || Util::isDemo) {
            ArenaLogic::getInstance()->start();
            return;
        }
        if (attempts().opt("num").toInt() > 0) {
            ArenaLogic::getInstance()->start();
            return;
        }
        say("今天的竞技场次数已经打完了，明天你再来吧~", "去吧");
    } else if (option.opt("toId").truthy()) {
        StartShowTalkLogic::checkGotoID(option["toId"], bind(&ArenaTalkLogic::sendClose));
        return;
    } else {
        say("希望下次能看到您的精彩表现", "去吧");
    }
    tapWait(5000, 500, bind(&ArenaTalkLogic::sendClose));
}

void ArenaTalkLogic::repayRet(const Value& option) {
    showTop(false);
    if (const auto who = npc()) who->hiddenBubble();
    if (option.opt("type").toInt() == kPay) {
        const int debt = arena::tagInt("arenaMoney");
        // The debt is cleared only if the gold could be taken. The question is then asked again,
        // and with arenaMoney at 0 it now offers the challenge; a failed payment leaves the debt
        // standing and ends the talk.
        if (RoleInfo::getInstance()->modifyGold(-debt, true, "竞技场消耗金币")) {
            Util::showTip("竞技场赊账清除");
            arena::setTag("arenaMoney", 0);
            ZSetTimeout::setTimeout(bind(&ArenaTalkLogic::question), 1000);
            return;
        }
        say("哎呀，没那么多钱可不成啊！", "没事就退下");
    } else {
        say("不给钱可不能再参加竞技场了哦！", "没事就退下");
    }
    tapWait(3000, 500, bind(&ArenaTalkLogic::sendClose));
}

}  // namespace quorin
