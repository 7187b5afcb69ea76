#pragma once

#include <gmock/gmock.h>

#include "parser/Script.h"
#include "support/GameTest.h"

namespace quorin::test {

/// An initialised interpreter, and tables of source texts with what they should give.
class ScriptTest : public GameTest {
public:
    struct Case {
        std::string code;
        std::string expected;
    };

    ScriptTest() { Script::init(Value::record({{"name", "stage"}})); }

    /// The text of what `work` gives or throws; a text value comes in quotes.
    static std::string outcome(const std::function<Value()>& work) {
        try {
            const Value value = work();
            return value.isText() ? "'" + value.toText() + "'" : value.toText();
        } catch (const Error& error) {
            return error.what();
        }
    }

    static Ref<DY> instanceOf(const std::string& members, Args arguments = {}) {
        Script::LoadFromString("class T {" + members + "}");
        return Script::New("T", arguments);
    }

    static void expectValues(std::initializer_list<Case> expressions) {
        for (const Case& row : expressions) {
            EXPECT_EQ(outcome([&] { return Script::eval(row.code); }), row.expected) << row.code;
        }
    }

    /// Runs each case as the body of the method `run`, in a fresh class that has `members` too.
    static void expectRuns(const std::string& members, std::initializer_list<Case> bodies) {
        for (const Case& row : bodies) {
            const auto run = [&] {
                return instanceOf(members + " function run(){" + row.code + "}")->call("run");
            };
            EXPECT_EQ(outcome(run), row.expected) << row.code;
        }
    }
};

}  // namespace quorin::test
