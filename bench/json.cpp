// The time in which a 5 MB designer table becomes Values, as a multiple of RapidJSON's own DOM parse.

#include <malloc.h>
#include <rapidjson/document.h>

#include <memory>

#include "bench/Duel.h"
#include "runtime/codec/Json.h"

using namespace quorin;

namespace {

constexpr size_t kTableBytes = 5'000'000;
constexpr int kRounds = 30;

/// An item row: some cells are unique, some come from a small set, and half are numbers.
std::string rowText(int id) {
    const char* const kinds[] = {"武器", "防具", "饰品", "材料", "魂石"};
    return json::stringify(Value::record({
        {"id", id},
        {"名称", fmt::format("灰谷之剑{}", id)},
        {"类型", kinds[id % std::size(kinds)]},
        {"说明", fmt::format("攻击时有{}%的几率造成{}点额外伤害。", id % 100, id * 3)},
        {"model", fmt::format("item_{}", id % 400)},
        {"quality", id % 5},
        {"lv", id % 60},
        {"price", id * 37 % 10000},
        {"atk", id % 977},
        {"crit", id % 100 / 100.0},
        {"speed", 1 + id % 8 / 8.0},
        {"stackable", id % 2 == 0},
        {"con", fmt::format("等级:{}&任务:{}", id % 60, id % 211)},
        {"drops", Value::list({id + 1, id + 2, id + 3})},
    }));
}

}  // namespace

int main() {
    std::string table = "{\"Sheet1\":[" + rowText(0);
    for (int id = 1; table.size() < kTableBytes; ++id) table += "," + rowText(id);
    table += "]}";

    const auto parseToDom = [&] {
        auto document = std::make_unique<rapidjson::Document>();
        if (document->Parse(table.c_str()).HasParseError()) fail("the table is no JSON");
        return document;
    };
    const auto measure = [&](std::string_view heap, auto prepare) {
        const auto times = bench::duel(
            kRounds, [&] { return json::parse(table); }, parseToDom, prepare);
        fmt::print("{} heap: Values {:.1f} ms, DOM {:.1f} ms, ratio {:.2f}\n", heap, times.ours * 1e3,
                   times.yardstick * 1e3, times.ratio());
        return times.ratio();
    };

    // Fresh pages cost as much as the parsing. Left alone, the allocator gives them to either side by chance,
    // so both are measured with and without, and the worse ratio counts.
    mallopt(M_TRIM_THRESHOLD, -1);
    mallopt(M_MMAP_MAX, 0);
    const double warm = measure("warm", [] {});
    const double cold = measure("cold", [] { malloc_trim(0); });
    fmt::print("json {:.2f}\n", std::max(warm, cold));
}
