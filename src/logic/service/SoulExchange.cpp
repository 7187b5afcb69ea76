/*
 * Trades ten soul items and a sum of gold for a partner. `start` scans the bag for grades it can
 * pay for, `gradeRet` turns the chosen one into the fields and the spoken offer, and `accept`
 * finds a soul, takes the payment and plays the show. Between the last two steps the base class
 * runs the tap and the confirming list, relying on the `money` and `talkStr` set here.
 */
#include "logic/service/SoulExchange.h"

#include "game/actor/ZGameSprite.h"
#include "game/effect/MagicBall.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "logic/talk/TalkSelectUI.h"
#include "movie/clip/ZClip.h"
#include "runtime/ClassInfo.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Instances.h"
#include "tooles/util/State.h"

namespace quorin {

namespace {

const auto kClass = defineClass<SoulExchange>("logic.SoulExchange")
                        .staticFunction("getInstance", SoulExchange::getInstance)
                        .staticProperty("instance", [] { return SoulExchange::instance; })
                        .field("q", &SoulExchange::q)
                        .field("expend", &SoulExchange::expend)
                        .field("expendType", &SoulExchange::expendType);

/// A grade of boss souls: its option, the item that pays, the partner's quality and the price in gold.
struct Grade {
    std::string_view option;
    std::string_view itemId;
    int quality;
    int price;
};

// The middle grade's option says "凤" while its item is "鬼之魂": saved bags and the boss drop use that id.
constexpr Grade kGrades[] = {
    {"虎之魂召唤", "虎之魂", 2, 100000},
    {"凤之魂召唤", "鬼之魂", 3, 500000},
    {"龙之魂召唤", "龙之魂", 4, 1000000},
};

constexpr int kItemsPerExchange = 10;
constexpr std::string_view kLeave = "离开";
constexpr Key kKillsKey = "dieSoul";
constexpr std::string_view kMage = "黑魔导士";

// `isItem` selects the column to compare: "鬼之魂" as an item and "凤之魂召唤" as an option both give the
// middle entry. The pointer leads into the constant table, so it stays valid and equal pointers
// mean equal grades.
const Grade* gradeOf(std::string_view name, bool isItem) {
    for (const Grade& grade : kGrades) {
        if ((isItem ? grade.itemId : grade.option) == name) return &grade;
    }
    return nullptr;
}

}  // namespace

Ref<SoulExchange> SoulExchange::instance;

Ref<SoulExchange> SoulExchange::getInstance() {
    return Util::managedInstance(instance);
}

Value SoulExchange::start() {
    money = 0;
    const Value options = Value::list();
    const Value bag = RoleInfo::getInstance()->item();
    std::vector<const Grade*> offered;
    for (int i = bag.size() - 1; i >= 0; --i) {
        const Value stack = bag[i];
        const Grade* grade = gradeOf(stack.opt("itemId").str(), true);
        // Stacks are judged one by one and not added up: a stack of 10 offers its grade, stacks of
        // 6 and 4 do not.
        if (!grade || stack.opt("num").toInt() < kItemsPerExchange) continue;
        // A second full stack of the same item must not list its grade twice.
        if (std::ranges::find(offered, grade) != offered.end()) continue;
        offered.push_back(grade);
        options.push(Value::record({{"name", Value(Text(grade->option))}, {"ico", "交易"}}));
    }
    if (offered.empty()) {
        refuse("你身上还没有足够的魂石用来召唤，先去收集一些再来找我吧");
        return Value(this);
    }
    options.push(Value::record({{"name", Value(Text(kLeave))}, {"ico", "关闭"}}));
    make<TalkSelectUI>()->show(options, std::nullopt, bind(&SoulExchange::gradeRet));
    return Value(this);
}

void SoulExchange::gradeRet(const Value& option) {
    const Grade* grade = option.isRecord() ? gradeOf(option.opt("name").str(), false) : nullptr;
    // The leave option has no entry in the table, so it ends the talk here, just as an answer
    // without a record does.
    if (!grade) return sendClose();
    q = grade->quality;
    expend = grade->price;
    expendType = grade->itemId;
    // A price above zero makes the tap open the confirming list instead of closing the talk.
    money = expend;
    talkStr = fmt::format("{}需要金币：{} 是否确定要召唤？", grade->option, expend);
    say(npc(), talkStr);
    waitTap();
}

MaybeText SoulExchange::findSoul() const {
    const auto role = RoleInfo::getInstance();
    const Value kills = SaveLogic::getInstance()->getObject(kKillsKey);
    if (!kills.isRecord()) return std::nullopt;
    for (const auto& [id, count] : kills.entries()) {
        const std::string soulId(id);
        if (role->getMosterData(soulId).opt("quality").toInt() != q) continue;
        // A soul record stored as null counts as not held, so such a soul can still be bought.
        if (role->getSoul(soulId).isPresent() && !role->getSoul(soulId).isNull()) continue;
        return soulId;
    }
    return std::nullopt;
}

void SoulExchange::accept() {
    hide(npc());
    const MaybeText soul = findSoul();
    // The search comes before the payment, so a player with nothing left to collect in this grade
    // loses neither gold nor items.
    if (!soul) return refuse(fmt::format("现在您将遇到过的{}的同伴已经都收集全了！", expendType));
    const auto role = RoleInfo::getInstance();
    // A false result ends the deal before the soul is added or the items are sold.
    if (!role->modifyGold(-expend)) return refuse("哎呀，没那么多钱可不成啊！");
    role->addSoul(*soul);
    role->sellItem(expendType, kItemsPerExchange, 0);
    summonShow();
}

void SoulExchange::summonShow() {
    const auto world = ZWorld::instance;
    // Without a world there is no scene to play, and the talk goes on at once.
    const auto mage = world ? world->getChildByGameSpriteName(kMage).as<ZGameSprite>() : nullptr;
    // The exchange is already complete here, so a missing mage costs only the show; "close" must
    // then be sent directly, as no cast will call it.
    if (!mage) return sendClose();
    magicBall::cast(mage, bind(&SoulExchange::sendClose), "soulExchangeErr:");
}

void SoulExchange::dispose() {
    Util::releaseInstance(instance, this);
    NpcService::dispose();
}

}  // namespace quorin
