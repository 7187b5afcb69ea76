/*
 * Shows the partner arena's first places and the player's own row. show sends two requests and
 * opens the screen without waiting for them. The replies share rankRet, which tells them apart by
 * their context, and may come in either order, before or after the layout is built. Each is
 * therefore stored in top_ or own_ first and drawn only once content_ exists, while build draws
 * whatever came earlier. fillRow serves both kinds of row.
 */
#include "kiv/UIPaihangbang.h"

#include <cmath>

#include "game/role/RoleInfo.h"
#include "game/text/RichMarkup.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "logic/session/GameConnect.h"
#include "movie/clip/ZClip.h"
#include "runtime/Guard.h"
#include "runtime/codec/Json.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ButtonLogic.h"
#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin {
namespace {

constexpr std::string_view kLayout = "UI排行榜";
constexpr std::string_view kRanking = "伙伴竞技场";
constexpr std::string_view kTopContext = "getRankData";
// The range starts at 0 and includes its last index, so 9 asks for ten places.
constexpr int kTopLast = 9;
constexpr std::string_view kBadgePrefix = "排名_";

/// A figure of the ranking is shown as received, without the roll of a changing number.
void setFigure(const Ref<ZClip>& row, std::string_view name, const Value& value) {
    if (const auto field = findChild<ZTextField>(row, name)) {
        field->isAnimationNum = false;
        field->setText(value);
    }
}

void send(const Value& request, const Function& receFun, const Value& cs) {
    // Neither request may replace the other, though both are of one type and name.
    GameConnect::getInstance()->send(request, receFun, cs, false);
}

}  // namespace

Ref<UIPaihangbang> UIPaihangbang::instance;

Ref<UIPaihangbang> UIPaihangbang::getInstance() {
    return Util::managedInstance(instance);
}

Value UIPaihangbang::show() {
    // The callback holds a Ref, so the screen outlives its closing while a reply is due; rankRet
    // then ignores the reply.
    const Ref<UIPaihangbang> self = this;
    const Function ret = Function([self](const Value& reply, const Value& cs) { self->rankRet(reply, cs); });
    send(Value::record({{"type", "getRank"},
                        {"name", kRanking},
                        {"start", 0},
                        {"stop", kTopLast},
                        {"forceSendToServer", true}}),
         ret, Value(kTopContext));
    send(Value::record({{"type", "getRank"},
                        {"name", kRanking},
                        {"roleId", RoleInfo::getInstance()->roleId()},
                        {"forceSendToServer", true}}),
         ret, nullptr);
    // While it is open, or leaving, it comes in again.
    if (isClosing()) stayOpen();
    // Adding it again brings a screen that is already on the stage to the front.
    if (parent()) Util::root()->addChild(Ref<DisplayObject>(this));
    open({.layout = std::string(kLayout),
          .maskAlpha = 0.5,
          .entry = kit::Entry::fadeWhole,
          .isRegistered = false,
          .isSceneBound = true});
    return Value(this);
}

void UIPaihangbang::build() {
    content_ = ui()->child<ZClip>("内容");
    listenToChild(content_, "close_btn_弹动", ButtonLogic::EVENT_CLICK, bind(&UIPaihangbang::close));
    if (top_.isPresent()) drawList();
    if (own_.isPresent()) drawOwn();
}

void UIPaihangbang::rankRet(const Value& reply, const Value& cs) {
    if (isDispose()) return;
    if (cs.equalsText(kTopContext)) {
        top_ = reply;
        drawList();
    } else {
        own_ = reply;
        drawOwn();
    }
}

void UIPaihangbang::drawList() {
    if (!content_) return;
    setChildVisible(content_, "loading_txt", false);
    if (!list_) {
        const Value area = content_->getCurrAreaById(Value("内容"));
        if (area.isAbsent()) return;
        list_ = make<ZScrollPanel>(ZScrollPanel::kVertical);
        list_->name = "列表";
        list_->setViewport(areaRect(area));
        content_->addChild(list_);
    }
    // A later reply rebuilds the rows from the top in the same panel.
    list_->clear();
    double y = 0;
    int k = 0;
    for (const Value& entry : top_.opt("data").items()) {
        const auto row = make<ZClip>(std::string(kLayout), "item");
        row->setY(y);
        list_->addChild(row);
        // The place is the entry's position in the reply, counted from 0, whatever rank it
        // carried.
        entry.set("rank", k++);
        fillRow(row, entry);
        y += row->height();
    }
}

void UIPaihangbang::drawOwn() {
    if (!content_) return;
    fillRow(needChild<ZClip>(content_, "item"), own_);
}

// An entry with rankData brings its own name and team; one without it is taken as the player's and
// filled from RoleInfo. Text that does not parse leaves the name blank, and the row ends after the
// score.
void UIPaihangbang::fillRow(const Ref<ZClip>& row, const Value& entry) {
    const auto role = RoleInfo::getInstance();
    Value saved;
    bool isBroken = false;
    if (const Value text = entry.opt("rankData"); text.isPresent()) {
        try {
            saved = json::parse(text.str());
        } catch (const std::exception& error) {
            // One broken entry costs only its own name and team.
            trace(std::string("UIPaihangbangRankDataErr:") + error.what(), Severity::Error);
            isBroken = true;
        }
    }
    // Another player's name is shown as written, never read as markup.
    std::string name = isBroken ? "" : saved.isPresent() ? saved.opt("name").str() : role->roleName();
    // A role not named yet shows no name rather than its placeholder.
    if (name.starts_with(Util::emptyName)) name.clear();
    setChildText(row, "name_txt", Value(RichMarkup::escape(name)));

    // An entry without a place shows 0.
    const int place = toInt(entry.opt("rank").toNumber() + 1);
    // The prefix also matches 排名_txt, so the number is hidden along with the badges and comes back
    // only when no badge fits. A rank of 2 is place 3 and looks for 排名_3.
    for (const auto& child : row->children()) {
        if (child->name.starts_with(kBadgePrefix)) child->setVisible(false);
    }
    if (const auto badge = row->getChildByName(std::string(kBadgePrefix) + std::to_string(place))) {
        badge->setVisible(true);
    } else {
        setChildVisible(row, "排名_txt", true);
        setFigure(row, "排名_txt", Value(place));
    }
    setFigure(row, "积分_txt", entry.opt("score"));
    if (isBroken) return;

    Value team = saved.opt("team");
    if (saved.isAbsent()) {
        team = Value::record();
        for (const auto& [slot, member] : role->getTeam().entries())
            team.set(slot, role->getSoul(member.opt("id").str()));
    }
    int count = 0;
    double levels = 0;
    double power = 0;
    for (const auto& [slot, member] : team.entries()) {
        if (!member.isRecord()) continue;
        // The shallow copy keeps fields that the plugins might set out of the role's and the
        // reply's own records.
        const Value fight = member.shallowCopy();
        ++count;
        levels += Util::callPlugin("getLVFromFightData", fight).toNumber();
        power += Util::callPlugin("getFightingCapacity", fight).toNumber();
    }
    setFigure(row, "战力_txt", Value(power));
    // Power is a sum, but level is a mean rounded up: members at 10, 11 and 11 give 32 / 3, shown
    // as 11. An empty team shows 0 instead of dividing by zero.
    setFigure(row, "等级_txt", Value(count > 0 ? std::ceil(levels / count) : 0));
}

void UIPaihangbang::dispose() {
    if (isDispose()) return;
    top_ = Value();
    own_ = Value();
    // The panel and the replies go before the base class takes the screen down, and the check
    // above lets this run once.
    if (list_) list_->dispose();
    list_ = nullptr;
    kit::Screen::dispose();
}

void UIPaihangbang::forget() {
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
