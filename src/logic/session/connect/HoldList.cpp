/*
 * Maintains holdLibArr, the list of held libraries, together with what they rely on. Adding turns
 * a name or library object into one entry and walks its dependencies depth first; removing follows
 * the same links. Entries may be bare names, added before their library was loaded, so lookups
 * resolve each entry again before comparing.
 */
#include <algorithm>

#include "logic/rules/GameUtil.h"
#include "logic/session/GameConnect.h"
#include "platform/module/Module.h"
#include "runtime/Lists.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"

namespace quorin {
namespace {

/// A name stands for the library that is loaded under it, and for itself while there is none.
Value resolved(const Value& lib) {
    const Value loaded = lib.isText() ? ZAssetManager::getInstance()->getLibObj(lib.view()) : Value();
    return loaded.isPresent() ? loaded : lib;
}

// Gives -1 when nothing matches or the list is empty. Only the entries are resolved here, so lib
// must be resolved by the caller.
int lastIndexIn(const List& entries, const Value& lib) {
    int index = entries.size() - 1;
    while (index >= 0 && !resolved(entries.at(index)).same(lib)) --index;
    return index;
}

std::vector<Value> reliedOn(const Value& lib) {
    return lastFirst(lib.isRecord() ? lib["relyArr"] : Value());
}

/// `underWay` holds the libraries whose dependencies are being added, since they may rely on each other.
void hold(GameConnect& driver, const Value& lib, List& underWay) {
    const Value entry = driver.checkHoldLib(lib);
    // If A and B rely on each other, holding A marks A, then B; B's need for A ends here. B is
    // pushed first and A after it, so what a library needs stands before it.
    if (entry.isAbsent() || underWay.contains(entry)) return;

    underWay.push(entry);
    for (const Value& needed : reliedOn(entry)) hold(driver, needed, underWay);
    driver.holdLibArr->push(entry);
}

/// "ui" for the library "/res/ui/loading.zmc".
MaybeText folderOf(const Value& libObj) {
    constexpr std::string_view kResources = "/res/";
    const std::string path = libObj["path"].str();
    if (!path.starts_with(kResources)) return std::nullopt;

    const std::string rest = path.substr(kResources.size());
    // For "/res/ui/loading.zmc", rest is "ui/loading.zmc" and "/loading.zmc" is found at 2, which
    // leaves "ui".
    return rest.substr(0, text::toLower(rest).find("/" + libObj["fileName"].str()));
}

}  // namespace

// Gives the entry to add, or null when lib is absent or already held. A name without a dot gets
// the extension, so "loading" is looked up as "loading.zmc".
Value GameConnect::checkHoldLib(const Value& lib) const {
    if (lib.isAbsent()) return nullptr;

    Value entry = lib;
    if (lib.isText()) {
        const std::string name = PinYinUtil::toPinyin(lib.view());
        entry = resolved(text::contains(name, ".") ? name : name + ".zmc");
    }
    return lastIndexIn(*holdLibArr, entry) >= 0 ? nullptr : entry;
}

void GameConnect::addHoldLibArr(const Value& lib) {
    hold(*this, lib, *make<List>());
}

// What it relies on goes too, even when another held library relies on that as well.
void GameConnect::removeHoldLibArr(const Value& lib) {
    const Value entry = resolved(lib);
    const int index = lastIndexIn(*holdLibArr, entry);
    if (index < 0) return;

    // Removed before its dependencies are visited, so two libraries that rely on each other do not
    // recurse for ever: the second visit finds no index.
    holdLibArr->removeAt(index);
    for (const Value& needed : reliedOn(entry)) removeHoldLibArr(needed);
}

bool GameConnect::checkIsHodLib(std::string_view name) const {
    const bool isModule = text::indexOf(name, Module::kExtension) > 0;
    // A module also counts as held when the ".zmc" library of the same base name is.
    const std::string twin =
        isModule ? text::beforeLast(name, Module::kExtension) + ".zmc" : std::string(name);
    const std::vector<Value> entries = holdLibArr->snapshot();
    return std::any_of(entries.begin(), entries.end(), [&](const Value& entry) {
        const MaybeText held = ZAssetManager::getInstance()->getLibName(entry);
        return held == name || held == twin;
    });
}

void GameConnect::addHoldLib(const Value& libObj, const MaybeText& uiType, bool autoRemove,
                             const MaybeText& dir) {
    addHoldLibArr(libObj);
    if (uiType)
        GameUtil::addInitLoad(*uiType, libObj["fileName"].str(), dir ? dir : folderOf(libObj), autoRemove);
}

}  // namespace quorin
