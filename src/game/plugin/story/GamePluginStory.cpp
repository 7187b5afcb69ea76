#include "game/plugin/story/GamePluginStory.h"

#include "game/role/RoleInfo.h"
#include "logic/stage/ParseMosterLogic.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/State.h"

namespace quorin::GamePluginStory {
namespace {

constexpr std::string_view kScriptModel = "脚本:";
/// A model naming a random monster variant; it is preloaded as written.
constexpr std::string_view kVariantMark = "{";

/// The folder kind of a row type; another type is its own pinyin.
std::string folderOf(const Value& type) {
    static constexpr std::pair<std::string_view, std::string_view> kFolders[] = {
        {"物品", "prop"}, {"人物", "person"}, {"场景", "stage"},  {"音乐", "sound"}, {"音效", "sound"},
        {"动画", "ui"},   {"UI", "ui"},       {"特效", "effect"}, {"其它", "other"},
    };
    if (type.isAbsent()) return "person";
    for (const auto& [word, folder] : kFolders) {
        if (type == word) return std::string(folder);
    }
    return PinYinUtil::toPinyin(type.str());
}

/// The model that a script function names; the text as it was when there is none or it fails.
void resolveScriptModel(const Value& row) {
    const std::string model = row.opt("model").str();
    if (!model.starts_with(kScriptModel)) return;
    const Function function = Util::plugin(Key(model.substr(kScriptModel.size())));
    if (function) guardQuietly([&] { row.set("model", function()); });
}

bool isPreloaded(const Value& row) {
    const Value type = row.opt("type");
    if (row.opt("delayLoad") == "1" || type == "视频" || type == "道具") return false;
    return !text::trim(row.opt("model").str()).empty();
}

/// The weapon library of the hero's equipped weapon: job, its model and "_wuqi"; the job's own without one.
std::string heroWeaponModel() {
    const auto role = RoleInfo::getInstance();
    std::string library;
    guardQuietly([&] { library = role->weaponLook().library; });
    return library.empty() ? std::to_string(role->job()) + "_wuqi" : library;
}

Value entry(const Value& model, std::string_view dir) {
    return Value::record({{"model", model}, {"dir", dir}});
}

bool namesModelByID(const Value& entry) {
    const std::string model = entry["model"].str();
    return model.starts_with("id:") || model.starts_with("fid:");
}

}  // namespace

void getStoryLoadArr(const Value& arr, const Function& storyInitRet, const Value& argas) {
    const Value list = Value::list();
    for (const Value& row : arr.items()) {
        if (!row.isRecord()) continue;
        resolveScriptModel(row);
        // The rows keep what the designers wrote, so that a second pass converts nothing again.
        if (row.opt("model").isPresent() && !row.has("srcmodel")) {
            row.set("srcmodel", row["model"]);
            row.set("model", PinYinUtil::toPinyin(row["model"].str()));
        }
        if (!isPreloaded(row)) continue;

        const bool isVariant = text::contains(row["model"].str(), kVariantMark);
        list.push(entry(isVariant ? row["srcmodel"] : row["model"], folderOf(row.opt("type"))));
        const Value name = row.opt("name");
        if (row.opt("type") == "人物" && (name == "#this" || name == "this") && !row.has("wqModel")) {
            row.set("wqModel", heroWeaponModel());
            list.push(entry(row["wqModel"], "other"));
        }
    }

    // The list goes in front of the caller's own argument list.
    const Value callArgs = argas.isList() ? argas : Value::list();
    callArgs.as<List>()->insert(0, list);
    const auto handOver = [=] {
        if (storyInitRet) storyInitRet.apply(fromValue<std::vector<Value>>(callArgs));
    };
    const Value byID = Value::list();
    for (const Value& item : list.items()) {
        if (namesModelByID(item)) byID.push(item);
    }
    if (byID.size() == 0) return handOver();
    ParseMosterLogic::getInstance()->getModelArrByID(byID, handOver);
}

}  // namespace quorin::GamePluginStory
