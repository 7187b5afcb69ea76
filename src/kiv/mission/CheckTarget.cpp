/*
 * Fills two boxes of a mission row from its term strings, "key:values" parted by ";". For targets,
 * check clears the last fill, walks the terms of `autoFin`, adds the line that says where to go,
 * and then fits the background to the last line. The lines hang together through the shared pItem:
 * it is null at the start of a fill, and each new line is placed under it. For rewards, the
 * display itself records what is taken: a frame is free while its number is hidden, a text line
 * while it is empty. Both fills therefore have to reset the box before they add anything.
 */
#include "kiv/mission/CheckTarget.h"

#include <fmt/format.h>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "logic/mission/MissionLogic.h"
#include "movie/clip/ZClip.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/util/Looks.h"

namespace quorin {
namespace {

// Name given to the copied lines, by which the next fill finds and disposes them; the box's own
// first line keeps the name "item" and survives.
constexpr std::string_view kLine = "tmpItem";
constexpr double kFirstLineY = 38;
constexpr double kLineGap = 10;
constexpr double kBottomMargin = 38;
// Serves both as the key looked for in `autoFin` and as the caption shown for it.
constexpr std::string_view kNoDeaths = "随从不能死亡";
constexpr int kFrames = 5;
/// The lines of the amounts, each written once, in the order of the reward string; a box may have fewer.
constexpr std::string_view kRewardLines[] = {"l1_txt", "l2_txt", "l3_txt"};
// With icons the box is 103 taller and starts 114 higher than without them.
constexpr double kShortBox = 232;
constexpr double kShortBoxY = 772;
constexpr double kTallBox = 335;
constexpr double kTallBoxY = 658;

/// A count that is missing, 0 or no number is one.
int countOf(const std::vector<std::string>& values, size_t index) {
    // "i:1001" has no second value, so its count is 1; "i:1001,3" gives 3.
    if (index >= values.size()) return 1;
    const double count = Value(text::trim(values[index])).toNumber();
    return count > 0 ? toInt(count) : 1;
}

/// The key and the values of a term "key:a,b"; what follows a second ":" is no part of it.
std::pair<std::string, std::vector<std::string>> termOf(const std::string& term) {
    // "i:1001,3" becomes the key "i" with the values "1001" and "3". Only the key is trimmed here,
    // so the values keep their spaces.
    const std::vector<std::string> parts = text::split(term, ":");
    const std::string key = text::trim(parts[0]);
    if (parts.size() < 2) return {key, {}};
    return {key, text::split(parts[1], ",")};
}

// A missing field, a null and an empty text all count as nothing given.
bool hasText(const Value& value) {
    return value.isPresent() && !value.isNull() && !value.toText().empty();
}

/// "去" and the place, with its area when that is named otherwise.
std::string placeText(const Value& place, const Value& area) {
    std::string text = "去" + place["name"].toText();
    if (hasText(area.opt("name")) && !area["name"].equals(place["name"]))
        text += "的" + area["name"].toText();
    return text;
}

}  // namespace

// Targets.

void CheckTarget::check(const Ref<ZClip>& zm, const Value& dmo) {
    // The box stays hidden unless a counted term or a place that can be named shows it again.
    zm->setVisible(false);
    const auto first = findChild<ZClip>(zm, "item");
    if (first && first->parent()) {
        for (const auto& child : first->parent()->children()) {
            if (child->name == kLine) child->dispose();
        }
    }
    // Later lines are placed relative to this one, so its position has to be restored before any
    // is added.
    if (first) first->setY(kFirstLineY);
    // The field is static and still refers to a line of the previous fill. Null makes addItemLabel
    // start again with the box's own "item" instead of copying an old line.
    pItem = nullptr;

    // The mission's own place and person are only the starting values; an unfinished child mission
    // below can replace them.
    std::string npc = dmo.opt("npcId").isPresent() ? dmo["npcId"].toText() : "";
    std::string stage = dmo.opt("stageId").isPresent() ? dmo["stageId"].toText() : "";
    const auto missions = MissionLogic::getInstance();
    if (hasText(dmo.opt("autoFin"))) {
        for (const std::string& term : text::split(dmo["autoFin"].toText(), ";")) {
            // A return inside this lambda ends the current term only; the loop goes on with the
            // next.
            guardQuietly([&] {
                const auto [key, values] = termOf(term);
                if (key == "i" || key == "eq" || key == "怪物") {
                    zm->setVisible(true);
                    if (values.empty()) return;
                    addTarget(zm, text::trim(values[0]), countOf(values, 1), key, dmo);
                } else if (key == "完成子任务") {
                    const std::string mission = dmo["id"].toText();
                    // Finished children are skipped, and each unfinished one overwrites what it
                    // defines, so the last wins. If the second child names stage 5 and the third
                    // stage 7, the line leads to 7; a field the third leaves empty keeps the
                    // second's value. A child without a row ends the walk.
                    for (const std::string& child : values) {
                        if (missions->getIsFin(mission, child)) continue;
                        const Value row = missions->getMissionDataById(mission, child);
                        if (!row.isRecord()) break;
                        if (hasText(row.opt("stageId"))) stage = row["stageId"].toText();
                        if (hasText(row.opt("npcId"))) npc = row["npcId"].toText();
                    }
                } else if (key == kNoDeaths) {
                    addItemLabel(std::string(kNoDeaths), zm);
                }
            });
        }
    }
    // Runs after the terms because they may have changed stage and npc, and because this line
    // belongs at the bottom.
    addGoLine(zm, dmo, stage, npc);
    if (!pItem) return;
    if (const auto background = findChild(zm, "bg")) {
        background->setHeight(pItem->y() + pItem->height() + kBottomMargin);
    }
}

// Adds at most one line. A stage decides the place when there is one, and the npc is then only
// appended to it; without a stage, the place comes from the map in the npc's row. The main
// mission's scene object is preferred in both cases, and without a place that has a name no line
// is added.
void CheckTarget::addGoLine(const Ref<ZClip>& zm, const Value& dmo, const std::string& stage,
                            const std::string& npc) {
    const auto missions = MissionLogic::getInstance();
    if (!stage.empty()) {
        Value place = missions->getMainMissionSceneObj("map", dmo);
        if (!place.isRecord()) place = MissionLogic::checkSceneID("map", stage);
        if (!place.isRecord() || !hasText(place.opt("name"))) return;
        zm->setVisible(true);
        const std::string text =
            placeText(place, missions->getStageObjById(stage, place.opt("sceneid").maybeText()));
        if (npc.empty()) return addItemLabel(text, zm);
        const Value person = missions->getNPCObject(npc);
        if (person.isRecord()) addItemLabel(text + "找" + person.opt("name").toText(), zm);
        return;
    }
    if (npc.empty()) return;
    const Value person = missions->getNPCObject(npc);
    if (!person.isRecord()) return;
    const std::string map = person.opt("map").toText();
    Value place = missions->getMainMissionSceneObj("map", dmo);
    if (!place.isRecord()) place = MissionLogic::checkSceneID("map", map);
    if (!place.isRecord() || !hasText(place.opt("name"))) return;
    zm->setVisible(true);
    const Value area = missions->getStageObjById(map, place.opt("sceneid").maybeText());
    addItemLabel(placeText(place, area) + "找" + person.opt("name").toText(), zm);
}

// Looks up the row in the table that belongs to the type and adds a line such as "name (3/5)". A
// row that is missing or has no name adds nothing.
void CheckTarget::addTarget(const Ref<ZClip>& zm, const std::string& id, int num, const std::string& type,
                            const Value& dmo) {
    const auto role = RoleInfo::getInstance();
    Value row;
    if (type == "怪物") {
        row = role->getMosterData(id);
    } else if (type == "i") {
        row = role->prop.opt(Key(id));
    } else {
        row = role->wuqi().opt(Key(id));
    }
    if (!row.isRecord() || !hasText(row.opt("name"))) return;

    const auto missions = MissionLogic::getInstance();
    int progress = 0;
    std::string text = row["name"].toText();
    if (type == "怪物") {
        text = "消灭" + text;
        // Kills are counted per mission and child: mission 12 with child 3 is asked for as "12_3".
        const std::string key = dmo["id"].toText() + "_" + missions->getMOChildID(dmo);
        progress = missions->getKillMosterNum(id, key);
    } else if (type == "i") {
        progress = role->getItemNum(row["id"].toText());
    }
    addItemLabel(fmt::format("{} ({}/{})", text, progress, num), zm);
    // Has to follow addItemLabel, which makes pItem the new line and hides its tick. For "eq" no
    // progress is looked up, so it reads 0 and is never ticked.
    if (pItem) setChildVisible(pItem, "勾", type != "eq" && progress >= num);
}

// The first label of a fill uses the clip "item" that the box already has; each further one is a
// new clip of the same library symbol, put under the previous line in the same parent.
void CheckTarget::addItemLabel(const std::string& str, const Ref<ZClip>& zm) {
    Ref<ZClip> line;
    if (!pItem) {
        line = findChild<ZClip>(zm, "item");
    } else if (const auto holder = pItem->parent()) {
        line = make<ZClip>(pItem->libObj(), pItem->mcName());
        line->name = std::string(kLine);
        line->setPosition(pItem->x(), pItem->y() + pItem->height() + kLineGap);
        holder->addChild(line);
    }
    if (!line) return;
    setChildText(line, "l_txt", str);
    // The reused first line may still show the tick of the mission displayed before.
    setChildVisible(line, "勾", false);
    pItem = line;
}

// Rewards.

void CheckReward::check(const Ref<ZClip>& zm, const Value& dmo) {
    // `showReward` replaces `reward` as soon as it is present, even when it is empty; the box then
    // gets no entries.
    const Value reward = dmo.opt("showReward").isPresent() ? dmo["showReward"] : dmo.opt("reward");
    for (int i = kFrames; i >= 1; --i) {
        const auto frame = findChild(zm, fmt::format("ico{}", i));
        if (!frame) continue;
        frame->setVisible(false);
        // A hidden number marks the frame as free for setIco.
        setChildVisible(frame, "num_txt", false);
        if (const auto icon = findChild(frame, "ico")) icon->dispose();
    }
    for (const auto name : kRewardLines) {
        if (findChild(zm, name)) setChildText(zm, name, "");
    }
    if (!hasText(reward)) return;

    zm->setVisible(true);
    const auto role = RoleInfo::getInstance();
    static const std::pair<std::string_view, std::string_view> kCurrencies[] = {
        {"m", "金钱 : "}, {"g", "钻石 : "}, {"s", "技能点 : "},
        {"e", "经验 : "}, {"r", "声望 : "}, {"p", "体力 : "}};
    for (const std::string& term : text::split(reward.toText(), ";")) {
        guardQuietly([&] {
            const size_t colon = term.find(':');
            if (colon == std::string::npos) return;
            const std::string key = text::trim(term.substr(0, colon));
            // The value is everything after the first ":", so "m:100" is shown as "金钱 : 100".
            const std::string value = term.substr(colon + 1);
            if (key == "i" || key == "eq") {
                const std::vector<std::string> parts = text::split(value, ",");
                const Value row = key == "i" ? role->prop.opt(Key(text::trim(parts[0])))
                                             : role->wuqi().opt(Key(text::trim(parts[0])));
                return setIco(zm, row, countOf(parts, 1));
            }
            for (const auto& [name, caption] : kCurrencies) {
                if (key == name) return setLabelText(zm, std::string(caption) + value);
            }
        });
    }
    // Frames are filled from the first upwards, so this one tells whether there is an icon at all.
    // A reward of currencies alone gets the short box.
    const auto first = findChild(zm, "ico1");
    const bool isShort = !first || !first->visible();
    if (const auto background = findChild(zm, "bg")) background->setHeight(isShort ? kShortBox : kTallBox);
    zm->setY(isShort ? kShortBoxY : kTallBoxY);
}

// Takes the lowest frame whose number is still hidden. The same item given twice fills two frames,
// as counts are not added up, and once all frames are taken a further item is left out.
void CheckReward::setIco(const Ref<ZClip>& zm, const Value& obj, int num) {
    if (!obj.isRecord() || !hasText(obj.opt("model"))) return;
    for (int i = 1; i <= kFrames; ++i) {
        const auto frame = findChild<Sprite>(zm, fmt::format("ico{}", i));
        const auto count = frame ? findChild<ZTextField>(frame, "num_txt") : nullptr;
        if (!frame || !count || count->visible()) continue;
        frame->setVisible(true);
        count->setVisible(true);
        count->setText(num);
        if (const auto old = findChild(frame, "ico")) old->dispose();
        const auto icon = make<DisplayLoading>();
        // check and the disposal above look for the icon by this name.
        icon->name = "ico";
        icon->setWidth(frame->width());
        icon->setHeight(frame->height());
        icon->showLib(obj["model"].toText(), "res/prop");
        if (hasText(obj.opt("color"))) icon->setColor(Util::toColor(obj["color"]));
        frame->addChild(icon);
        // Added again after the icon so that the number lies on top of it.
        frame->addChild(count);
        return;
    }
}

// Writes into the first line that exists and is still empty; when none is left, the text is
// dropped.
void CheckReward::setLabelText(const Ref<ZClip>& zm, const std::string& str) {
    for (const auto name : kRewardLines) {
        const auto line = findChild<ZTextField>(zm, name);
        if (!line || !line->text().empty()) continue;
        line->setText(str);
        return;
    }
}

}  // namespace quorin
