// The script interpreter against Lua 5.4 on the same four pieces of work. The figure is the geometric mean of
// our time over Lua's, and should stay below 4. The two take turns and each counts its least processor time,
// so that a busy machine does not tilt the result.

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <lua5.4/lua.hpp>
#include <memory>

#include "parser/Script.h"
#include "runtime/Guard.h"

namespace {

using namespace quorin;

// More rounds only lower the least times or leave them, since `Best` keeps a minimum.
constexpr int kRounds = 9;
constexpr int kPasses = 500'000;

/// Each side defines `run(n)`, and both have to give the same number.
struct Work {
    // Printed beside the figures and put before the message when the two answers differ.
    const char* name;
    // Members of a class body, not a whole program: `ratioOf` puts `class Work { }` around them,
    // which is why `this.count` works.
    const char* script;
    // A whole chunk, which leaves `run` as a global for `runLua` to find.
    const char* lua;
};

// The answers can be checked by hand for n = 500,000. The method calls add 1 to n, which gives
// 125,000,250,000, and the record fields give 750,000 + 1,250,000 = 2,000,000. The last text
// starts anew at i = 499,984 and takes 16 items of 11 characters, so its length is 176.
constexpr Work kWorks[] = {
    {"arithmetic loop",
     R"(function run(n) {
            var sum = 0;
            for (var i = 0; i < n; i++) { sum = sum + i * 0.5 - i % 7; if (sum > 100000) { sum = sum / 3; } }
            return sum;
        })",
     R"(function run(n)
            local sum = 0
            for i = 0, n - 1 do sum = sum + i * 0.5 - i % 7; if sum > 100000 then sum = sum / 3 end end
            return sum
        end)"},
    {"method calls",
     R"(var total = 0;
        function add(a, b) { return a + b; }
        function count(step) { total += step; }
        function run(n) {
            total = 0;
            for (var i = 0; i < n; i++) { this.count(add(i, 1)); }
            return total;
        })",
     // One method through the object and one plain function, as in the script.
     R"(local object = {total = 0}
        function add(a, b) return a + b end
        function object:count(step) self.total = self.total + step end
        function run(n)
            local self = object
            self.total = 0
            for i = 0, n - 1 do self:count(add(i, 1)) end
            return self.total
        end)"},
    {"record fields",
     R"(function run(n) {
            var body = {x:0, y:0, speed:{x:1.5, y:2.5}};
            for (var i = 0; i < n; i++) { body.x += body.speed.x; body.y = body.y + body.speed.y; }
            return body.x + body.y;
        })",
     R"(function run(n)
            local body = {x = 0, y = 0, speed = {x = 1.5, y = 2.5}}
            for i = 0, n - 1 do body.x = body.x + body.speed.x; body.y = body.y + body.speed.y end
            return body.x + body.y
        end)"},
    {"text building",
     R"(function run(n) {
            var line = "";
            for (var i = 0; i < n; i++) { if (i % 16 == 0) { line = ""; } line += "item" + i + ";"; }
            return line.length;
        })",
     R"(function run(n)
            local line = ""
            for i = 0, n - 1 do if i % 16 == 0 then line = "" end line = line .. "item" .. i .. ";" end
            return #line
        end)"},
};

struct Best {
    template <class Run>
    void time(Run run) {
        // `std::clock` counts the processor time of the whole process, so time spent waiting is
        // left out.
        const std::clock_t start = std::clock();
        answer = run();
        ms = std::min(ms, 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    }

    // Infinity, so that the first round replaces it whatever it takes.
    double ms = kInfinity;
    double answer = 0;
};

double runLua(lua_State* lua) {
    // Drops the result that the call before left on the stack, which would otherwise grow by one
    // value a round.
    lua_settop(lua, 0);
    lua_getglobal(lua, "run");
    lua_pushinteger(lua, kPasses);
    lua_call(lua, 1, 1);
    return lua_tonumber(lua, -1);
}

double ratioOf(const Work& work) {
    Script::LoadFromString(fmt::format("class Work {{ {} }}", work.script));
    const auto instance = Script::New("Work");
    // No standard library is opened, so the Lua pieces can use only the language's own operators.
    const std::unique_ptr<lua_State, decltype(&lua_close)> lua(luaL_newstate(), lua_close);
    // Runs the chunk once to define `run`. On an error Lua leaves the message on top of the stack.
    if (luaL_dostring(lua.get(), work.lua)) fail("{}", lua_tostring(lua.get(), -1));

    const Value passes[] = {kPasses};
    Best ours;
    Best theirs;
    for (int round = 0; round < kRounds; ++round) {
        ours.time([&] { return instance->call("run", passes).toNumber(); });
        theirs.time([&] { return runLua(lua.get()); });
    }
    // Compared exactly, so both sides must do the same sums in the same order. These are the
    // answers of the last round.
    if (ours.answer != theirs.answer) fail("{}: {} differs from {}", work.name, ours.answer, theirs.answer);

    const double ratio = ours.ms / theirs.ms;
    fmt::print("{:<16} {:7.1f} ms, Lua {:6.1f} ms, {:5.2f} times\n", work.name, ours.ms, theirs.ms, ratio);
    return ratio;
}

}  // namespace

int main() {
    setTraceSink([](std::string_view, Severity) {});
    Script::init(nullptr);
    double product = 1;
    // Multiplied here and brought back by the fourth root below: ratios of 2, 2, 4 and 4 give 64,
    // and so 2.83.
    for (const Work& work : kWorks) product *= ratioOf(work);
    fmt::print("script {:.2f}\n", std::pow(product, 1.0 / std::size(kWorks)));
}
