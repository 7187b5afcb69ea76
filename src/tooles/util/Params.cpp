/*
 * Reads designers' parameter strings into records, and steps through a record's keys by prefix.
 * formatParams first swaps a reference to the configuration table for the text getPeizhi finds
 * there, then hands each separated item to addItem. checkParameterObj works apart from these and
 * keeps its place between calls in `completions`.
 */
#include "tooles/util/Params.h"

#include <map>
#include <unordered_map>

#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/State.h"

namespace quorin::Util {
namespace {

// The matching keys, and how many times one of them has been handed out.
struct Completion {
    std::vector<std::string> keys;
    size_t next = 0;
};

/// By record, then by prefix.
std::unordered_map<Ref<Counted>, std::map<std::string, Completion>> completions;

const auto kMembers = defineStatics("tooles.Util")
                          .staticFunction("formatParams", formatParams, {{}, ";"})
                          .staticFunction("getPeizhi", getPeizhi);

// "time:500" gives the key "time" and the text "500". Only the first colon divides, so "a:b:c"
// gives "a" and "b:c". An item that begins with a colon is taken whole, as a flag.
void addItem(Record& params, std::string_view item) {
    const size_t colon = item.find(':');
    const bool isPair = colon != std::string_view::npos && colon > 0;
    const Key key = text::trimmedView(isPair ? item.substr(0, colon) : item);
    // The key is trimmed, but the value keeps its spaces. The check lets the first of repeated
    // keys win.
    if (!params.has(key)) params.set(key, isPair ? Value(item.substr(colon + 1)) : Value(nullptr));
}

}  // namespace

Value formatParams(const Value& str, std::string_view d_s) {
    MaybeText source = str.maybeText();
    // The text found is not looked up again, so one entry cannot refer to another.
    if (source && source->starts_with(kPeizhiPrefix)) source = getPeizhi(*source);
    if (!source) return nullptr;

    const auto params = make<Record>();
    for (const std::string& item : text::split(*source, d_s)) addItem(*params, item);
    return params;
}

MaybeText getPeizhi(std::string_view dape) {
    dape = text::trimmedView(dape);
    // Cuts off as many characters as the prefix has without checking them, so `dape` must carry
    // the prefix.
    const std::string name = text::substr(dape, text::length(kPeizhiPrefix));

    Value row;
    // A failure while reading the table leaves `row` absent, and is then logged like an unknown
    // name.
    guardQuietly([&] {
        const Value table = ZAssetManager::getInstance()->readJson(tablePath("chixuxiaoguocanshu.jobj"));
        row = table.opt("Sheet1").opt(name).opt("0");
    });
    if (!row) Log::debug(fmt::format("没有找到配置的持续效果参数:{}", dape), Log::ERROR);
    const Value val = row.opt("val");
    return val.isText() ? val.maybeText() : std::nullopt;
}

MaybeText checkParameterObj(const Value& o, std::string_view str) {
    if (!o.identity()) return std::nullopt;

    const std::string prefix = text::trim(str);
    // These are references into the map, so the step made below lasts until the next call.
    auto& [keys, next] = completions[o.identity()][prefix];
    // Once something has matched, the list stays as it is, and keys added to `o` later are not
    // offered. While nothing matches, each call searches again.
    if (keys.empty()) {
        for (const Entry& entry : o.entries()) {
            if (entry.key.view().starts_with(prefix)) keys.push_back(entry.key.str());
        }
    }
    if (keys.empty()) return std::nullopt;
    // With the keys "hp" and "hpMax", successive calls give "hp", "hpMax", "hp".
    return keys[next++ % keys.size()];
}

}  // namespace quorin::Util
