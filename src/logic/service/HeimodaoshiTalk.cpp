/*
 * Sells refreshes of the world map's boss, each dearer than the last and with a better chance.
 * start() tries the reasons to refuse in order (the boss list, the boss mission, today's soul, all
 * tiers used) and only when none holds sets a price and passes the tier's chance to
 * CycleFightLogic. accept() charges that price and changes the two mission counts that the next
 * start() reads.
 */
#include "logic/service/HeimodaoshiTalk.h"

#include "game/role/RoleInfo.h"
#include "logic/mission/MissionLogic.h"
#include "logic/stage/CycleFightLogic.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/State.h"

namespace quorin {

namespace {

const auto kClass = defineClass<HeimodaoshiTalk>("logic.HeimodaoshiTalk")
                        .staticFunction("getInstance", HeimodaoshiTalk::getInstance)
                        .staticProperty("instance", [] { return HeimodaoshiTalk::instance; })
                        .field("money", &HeimodaoshiTalk::money);

/// A tier of the refresh, by the refreshes already bought.
struct Tier {
    int price;
    int chance;
    std::string_view word;
};

// The index is the number of refreshes already bought: none gives 10000 gold and 10 %, two give
// 100000 gold and 50 %. start() takes its limit from the size of this table, so another row allows
// another refresh.
constexpr Tier kTiers[] = {{10000, 10, "虎"}, {50000, 30, "凤"}, {100000, 50, "龙"}};
constexpr std::string_view kBossMission = "周期boss";
constexpr std::string_view kRefreshMission = "周期boss刷新";
constexpr Key kSoulTodayKey = "今天已出魂";

// A negative count reads as 0, which keeps the index into kTiers from going below the first row.
int missionNum(std::string_view id) {
    return std::max(0, MissionLogic::getInstance()->getMissionNum(id));
}

}  // namespace

Ref<HeimodaoshiTalk> HeimodaoshiTalk::instance;

Ref<HeimodaoshiTalk> HeimodaoshiTalk::getInstance() {
    if (!instance) instance = make<HeimodaoshiTalk>();
    return instance;
}

MaybeText HeimodaoshiTalk::noBossLine() const {
    Value bosses;
    // A plugin call that fails and an answer that is no list both end in the line that asks for a
    // report; an empty list has a line of its own.
    const bool isRead = guard("getBossArrErr:", [&] { bosses = Util::callPlugin("getBossArr"); });
    if (!isRead || !bosses.isList()) return "你有可能出问题了，看到这句话跟官方汇报一下吧，多谢啦~";
    if (bosses.size() == 0) return "你竟然把大地图怪刷全了……厉害了，这位大佬……";
    return std::nullopt;
}

Value HeimodaoshiTalk::start() {
    // Cleared first, so that a talk without an offer does not keep the price of an earlier one.
    money = 0;
    const int bought = missionNum(kRefreshMission);
    if (const MaybeText line = noBossLine()) {
        talkStr = *line;
    } else if (missionNum(kBossMission) < 1) {
        talkStr = "我感觉这个怪还在大地图上，刷完了再来找我吧";
    } else if (SaveLogic::getInstance()->getObject(kSoulTodayKey).truthy()) {
        talkStr = "今天你已经收到了一个魂，明天再来吧……";
    } else if (bought >= static_cast<int>(std::size(kTiers))) {
        talkStr = "看来今天你的运气真是不太好，这样都没有刷出来，那还是明天再来刷吧";
    } else {
        const Tier& tier = kTiers[bought];
        money = tier.price;
        talkStr = fmt::format(
            "重置大地图需要:<font color='#ff0000'>{}</font>个金币，出魂概率为:{}%,难度上升为:{}级别，"
            "如果没有出魂会必出道具“{}之魂”，要不要重置？",
            tier.price, tier.chance, tier.word, tier.word);
        CycleFightLogic::gchance = tier.chance;
    }
    say(npc(), talkStr);
    waitTap();
    return Value(this);
}

void HeimodaoshiTalk::accept() {
    const int price = money;
    if (!RoleInfo::getInstance()->modifyGold(-price))
        return refuse("看起来您已经没有那么多钱了，如果没钱也可以明天再来刷。");
    const auto missions = MissionLogic::getInstance();
    // With the boss mission gone its count is below 1, and start() turns the player away until it
    // counts again. The +1 below moves the next offer up one tier.
    missions->removeMission(kBossMission);
    missions->addMission(fmt::format("{}:+1", kRefreshMission));
    Util::saveSDK("重置大地图随机boss花费金币", Value::record({{"消耗金币数", fmt::format("m:{}", price)}}));
    refuse("好啦，已经刷新完毕了，您可以继续去大地图刷了");
}

}  // namespace quorin
