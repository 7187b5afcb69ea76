/*
 * Checks the developer helpers that run typed lines as plugins, commands or test scenes, and the
 * parser that turns a documented signature into a record. Arguments and results are compared as
 * JSON text, which makes empty strings, nulls and absent arguments distinguishable.
 */
#include "tooles/util/Developer.h"

#include "game/debug/DebugUDP.h"
#include "runtime/ClassInfo.h"
#include "runtime/codec/Json.h"
#include "support/engine/EngineTest.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

std::string asJson(Args arguments) {
    return json::stringify(std::vector(arguments.begin(), arguments.end()));
}

using DeveloperTest = test::EngineTest;

// A plugin line is split at every space, so two spaces yield an empty argument between a and b. A
// command gets the rest of its line as one string, even when that is empty. Empty, unknown and
// failing lines all give null.
TEST_F(DeveloperTest, CommandsGetTheirArgumentsAsWritten) {
    Util::pluginObj.set("f", Function(asJson));
    Util::pluginObj.set("broken", Function([] { fail("broken"); }));
    DebugUDP::addCommend("cmd", asJson);

    EXPECT_EQ(Util::execPlugin("f a  b").str(), R"(["a","","b"])");
    EXPECT_EQ(Util::execPlugin("f").str(), "[]");
    EXPECT_EQ(Util::execCommand("cmd a  b").str(), R"(["a  b"])");
    EXPECT_EQ(Util::execCommand("cmd").str(), R"([""])");
    for (const char* line : {"", "unknown x", "broken"}) {
        EXPECT_TRUE(Util::execPlugin(line).isNull()) << line;
        EXPECT_TRUE(Util::execCommand(line).isNull()) << line;
    }
}

// Since the factory fails each time, every known line shows both attempts. Without an argument the
// scene is tried with none and then with null; with one, it gets the trimmed "two words" and then
// none. Unknown and empty lines start nothing.
TEST_F(DeveloperTest, StartsATestSceneWithItsArgument) {
    std::string starts;
    defineStatics("test.Scene").factory([&](Args arguments) {
        starts += asJson(arguments);
        fail("a failure is tried once the other way, and then passed over");
    });
    for (const char* line : {"test.Scene", "test.Scene  two words ", "test.Scene ", "test.Unknown", ""}) {
        Util::test(line);
    }
    EXPECT_EQ(starts, R"([][null]["two words"][][][null])");
}

// Parsing is tolerant, and its quirks are fixed here: a space after the colon leaves the type
// empty and moves the word to the description, and an unclosed "f(a:int" takes int as the return
// type. Only a missing name or missing parentheses gives null.
TEST(ClassDocTest, ReadsSignatures) {
    const std::pair<const char*, const char*> cases[] = {
        {"no parentheses", "null"},
        {"(a)", "null"},
        {"f()", R"({"name":"f","ret":"void"})"},
        {"f does it() at once;", R"({"name":"f","desc":"does it","ret":"void","retDesc":"at once"})"},
        {"f(): int", R"({"name":"f","ret":"","retDesc":"int"})"},
        {"f(a:int", R"({"name":"f","ret":"int"})"},
        {"f(x, y=5 the y, z:int):Number the result;",
         R"({"name":"f","parameterArr":[{"name":"x","type":null,"def_optional":null,"desc":null},)"
         R"({"name":"y","type":null,"def_optional":"5","desc":"the y"},)"
         R"({"name":"z","type":"int","def_optional":null,"desc":null}],"ret":"Number","retDesc":"the result"})"},
        {R"(f(keep:Number = 500,p:String="a=b" 坐标点,n: int):void;)",
         R"({"name":"f","parameterArr":[{"name":"keep","type":"Number","def_optional":"500","desc":null},)"
         R"({"name":"p","type":"String","def_optional":"\"a=b\"","desc":"坐标点"},)"
         R"({"name":"n","type":"","def_optional":null,"desc":"int"}],"ret":"void"})"},
    };
    for (const auto& [signature, expected] : cases) {
        EXPECT_EQ(json::stringify(Util::parseClassDocStr(signature)), expected) << signature;
    }
}

}  // namespace
}  // namespace quorin
