/*
 * Finds names, pictures and texts in the tables and the role's data, and puts them into display
 * objects or strings. formatPropIco gets its row from findPictured and dresses the icon through
 * formatQ and showPicture. getPersonName and formatTalkContent share heroName, which gives no name
 * while the role still carries its placeholder. Aliases collect in aliasNameCatch, so one row of a
 * talk affects the names of later ones.
 */
#include "logic/rules/Presentation.h"

#include "game/role/RoleInfo.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "logic/stage/ShowStageLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/net/NetworkInterface.h"
#include "platform/storage/File.h"
#include "platform/storage/Folders.h"
#include "platform/time/Date.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Drops.h"
#include "tooles/util/Looks.h"
#include "tooles/util/State.h"

namespace quorin::GameUtil {
namespace {

struct Pictured {
    Value row;
    bool isSoul = false;
};

// A plain number above 0 is short for a soul: "12" is looked up as "魂石:12". An id that has the
// prefix already is used as it is, and anything else is tried as a monster's id.
Value findSoul(std::string_view id) {
    if (toNumber(id) > 0) return Util::getRandomPropData(fmt::format("魂石:{}", id));
    return id.starts_with("魂石:") ? Util::getRandomPropData(id) : RoleInfo::getInstance()->getMosterData(id);
}

// The first match wins, in the order currency, item, soul, equipment. An id known as both item and
// equipment is shown as the item. If nothing matches, the row is empty and formatPropIco stops
// there.
Pictured findPictured(std::string_view id) {
    if (id == "钻" || id == "金币") return {Value::record({{"quality", id == "钻" ? 5 : 1}, {"model", id}})};
    const auto role = RoleInfo::getInstance();
    if (const Value item = role->prop.opt(id)) return {item};
    if (const Value soul = findSoul(id)) return {soul, true};
    return {role->wuqi().opt(id)};
}

void showPicture(const Ref<ZClip>& icon, const Pictured& what) {
    // An icon can be filled again, so the earlier picture goes first; otherwise the two would lie
    // on each other.
    if (const auto old = findChild(icon, "ico")) icon->removeChild(old, /*dispose=*/true);
    const auto picture = make<DisplayLoading>();
    picture->name = "ico";
    // Index 1 puts the picture just above the lowest child and below the rest; an icon without
    // children takes it at 0.
    icon->addChildAt(picture, std::min(1, icon->numChildren()));
    const Rect box = areaRect(icon->getCurrAreaById("ico"));
    picture->setPosition(box.x, box.y);
    picture->setSize(box.width, box.height);
    picture->autoScaleType = DisplayLoading::kFitShorterSide;
    const std::string model = what.row["model"].str();
    // Souls show a portrait from another library, so the model "m1" becomes "头像_m1".
    picture->showLib(what.isSoul ? "头像_" + model : model, what.isSoul ? "res/head" : "res/prop");
    if (what.row["color"]) picture->setColor(Util::toColor(what.row["color"]));
}

Value readTable(std::string_view fileName) {
    return ZAssetManager::getInstance()->readJson(Util::tablePath(fileName));
}

bool isHero(std::string_view speaker) {
    return speaker == "this" || speaker == "#this";
}

/// None until the player has chosen one.
MaybeText heroName() {
    const std::string name = RoleInfo::getInstance()->roleName();
    return name.starts_with(Util::emptyName) ? MaybeText() : name;
}

// A field of the role hides a key of the same name in `replace`. Functions of the role are passed
// over, and no value tells formatTalkContent that the piece was not a key.
MaybeText placeholderValue(const std::string& key, const Value& replace) {
    const auto role = RoleInfo::getInstance();
    // A role not named yet reads as no name at all, never as its placeholder.
    if (key == "this") return heroName().value_or("");
    if (const Value record = role; record.has(key) && !record[key].isFunction()) return record[key].toText();
    return replace.has(key) ? MaybeText(replace[key].toText()) : std::nullopt;
}

}  // namespace

void formatPropIco(const Ref<ZClip>& icon, std::string_view id, const Value& num) {
    const Pictured what = findPictured(id);
    if (!what.row) return;
    // The copy keeps `srcObj` out of the row, which other users of the table or the role share.
    const Value data = what.row.deepCopy();
    if (icon->obj) data.set("srcObj", icon->obj);
    icon->obj = data;

    for (const char* frame : {"品质", "品质背景"})
        formatQ(findChild<Sprite>(icon, frame), data["quality"].toInt());
    if (const auto badge = findChild(icon, "魂石")) badge->setVisible(what.isSoul);
    if (findChild(icon, "num_txt")) setChildText(icon, "num_txt", num.str());
    showPicture(icon, what);
}

void formatQ(const Ref<Sprite>& frame, int quality) {
    if (!frame) return;
    const std::string shown = fmt::format("q_{}", quality);
    for (const auto& child : frame->children()) {
        if (!child->name.empty()) child->setVisible(child->name == shown);
    }
}

std::string getRandName(std::string_view sheetName) {
    const Value table = readTable("wanjiamingzibiao.jobj");
    const Value sheet = table.opt(sheetName) ? table[sheetName] : table.opt("Sheet1");
    const Value familyNames = Value::list();
    const Value givenNames = Value::list();
    for (const Value& row : sheet.items()) {
        // Only the columns "man" and "women" hold given names; names in any other column are drawn
        // as family names.
        for (const auto& [column, name] : row.entries()) {
            (column.view() == "man" || column.view() == "women" ? givenNames : familyNames).push(name);
        }
    }
    const std::string familyName = Util::getRandomObj(familyNames).str();
    return familyName + Util::getRandomObj(givenNames).str();
}

// "this" and "#this" share one key, so an alias set for either holds for both. An alias wins over
// the stage's data; the alias "null" hides the name, and the alias "this" gives the hero's.
// Without an alias the NPC's name is used, then its id, and the speaker as written if no NPC is
// found.
MaybeText getPersonName(const Value& row) {
    const MaybeText speaker = (row["name"].isPresent() ? row["name"] : row["nid"]).maybeText();
    const std::string key = isHero(speaker.value_or("")) ? "this" : speaker.value_or("");
    if (row["alias"].isPresent()) aliasNameCatch[key] = row["alias"].str();
    if (const auto alias = aliasNameCatch.find(key); alias != aliasNameCatch.end()) {
        if (alias->second == "null") return std::nullopt;
        return isHero(alias->second) ? heroName() : alias->second;
    }
    if (isHero(key)) return heroName();
    const Value npc =
        speaker && ShowStageLogic::instance ? ShowStageLogic::instance->getNPCObject(key) : Value();
    if (!npc) return speaker;
    return (npc["name"].isPresent() ? npc["name"] : npc["id"]).maybeText();
}

MaybeText getTipStr(Key key) {
    return readTable("qianduanwenzihuizong.jobj").opt("Sheet1").opt(key).opt("0").opt("value").maybeText();
}

// Pieces between "#" signs are taken in turn as text and key. "a#b#this#c" gives "a", then "b",
// which is no key and goes back as "#b", then "this", which is filled in, and then "c" as text.
std::string formatTalkContent(std::string_view text, const Value& replace) {
    std::string filled;
    bool isKey = false;
    for (const std::string& piece : text::split(text, "#")) {
        if (!isKey) {
            filled += piece;
            isKey = true;
        } else if (const MaybeText value = placeholderValue(piece, replace)) {
            filled += *value;
            isKey = false;
        } else {
            // It was no key, so the "#" that ended it may open one.
            filled += "#" + piece;
        }
    }
    return filled;
}

std::string getLocalIMEI() {
    std::vector<NetworkInterface> adapters;
    // If the adapters cannot be listed, the list stays empty and the id comes from the file below.
    guardQuietly([&] { adapters = NetworkInterface::list(); });
    for (const NetworkInterface& adapter : adapters) {
        if (!adapter.hardwareAddress.empty()) return adapter.hardwareAddress;
    }
    const File file = File(Folders::storage()).child("imeiDebug");
    // The id is made up once, from the time and a random number below 1000. Later calls read it
    // back from the file, so it stays the same as long as the file does.
    if (!file.exists()) file.write(fmt::format("{}_r_{}", Value(Date::now().time()), Random::below(1000)));
    return file.read();
}

}  // namespace quorin::GameUtil
