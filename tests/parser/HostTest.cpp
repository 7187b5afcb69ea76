/*
 * Checks the border between the script interpreter and C++: scripts use registered engine classes,
 * C++ calls and reads script members, and classes are loaded, redeclared, reset and freed. Many
 * tests get an instance from instanceOf, address its class as T and reach it through callMember,
 * call, getMember and setMember. Loose code declares its names on one global instance, where they
 * last until init or reset, so the order of calls within a test matters.
 */
#include "ScriptTest.h"
#include "parse/Lex.h"
#include "parser/ProxyFunc.h"
#include "platform/storage/File.h"
#include "platform/storage/Settings.h"
#include "runtime/ClassInfo.h"
#include "runtime/codec/Json.h"

namespace quorin {
namespace {

using testing::HasSubstr;
using HostTest = test::ScriptTest;

class Lamp : public Object {
public:
    void construct(double initialFuel) { fuel = initialFuel; }
    double burn(double amount) { return fuel -= amount; }

    double fuel = 0;
    // Not registered below, so a script reads it as undefined and gets an error when it writes it.
    double secret = 7;
};

// Its fuel is text where that of Lamp is a number, for the line of script that meets both.
class Drum : public Object {
public:
    std::string fuel = "none";
};

const auto kLamp = defineClass<Lamp>("props.Lamp")
                       .constructor<double>()
                       .field("fuel", &Lamp::fuel)
                       .method("burn", &Lamp::burn)
                       .staticFunction("brightest", [] { return 99; });
const auto kDrum = defineClass<Drum>("props.Drum").field("fuel", &Drum::fuel);

class Torch : public Object {
public:
    double fuel = 0;
    double wick = 1;
};

// glow has a getter and no setter, and is worked out from fuel whenever it is read.
const auto kTorch = defineClass<Torch>("props.Torch")
                        .field("fuel", &Torch::fuel)
                        .field("wick", &Torch::wick)
                        .property("glow", [](Torch& self) { return self.fuel * 2; });

TEST_F(HostTest, AScriptCallsReadsAndWritesAnEngineObject) {
    const auto lamp = make<Lamp>(10);
    const auto script = instanceOf(
        "function use(o) { o.fuel += 5; return [o.burn(3), o['fuel'], o.secret]; }"
        "function fuelOf(o) { return o.fuel; } function pry(o) { o.secret = 1; }");
    const Value onLamp[] = {lamp};
    // 10 + 5 - 3 leaves 12, and the undefined secret prints as nothing after the last comma.
    EXPECT_EQ(script->callMember("use", onLamp).toText(), "12,12,");
    EXPECT_EQ(lamp->fuel, 12);
    EXPECT_THROW(script->callMember("pry", onLamp), Error);

    // One line of script meets objects of two classes.
    EXPECT_EQ(script->callMember("fuelOf", onLamp), 12);
    EXPECT_EQ(script->callMember("fuelOf", std::array{Value(make<Drum>())}), "none");
}

TEST_F(HostTest, EngineClassesAreReachedByImportOrFullName) {
    expectRuns(
        "import props.Lamp;",
        {
            {"var l = new Lamp(4); return [l.fuel, l is Lamp, 1 as Lamp, Lamp.brightest(), brightest()];",
             "4,true,,99,99"},
            {"var l = new props.Lamp(4); for (k in l) { return k; }", "'fuel'"},
            {"return Drum;", "undefined"},
            {"import com.velkor.quorin.tooles.Log; return Log.TIP;", "1"},
        });
    // The import names a class that does not exist yet. The first call gives undefined and the
    // second finds it, so a miss must not be remembered.
    Script::LoadFromString("class U { function f() { import late.Horn; return Horn.pitch; } }");
    EXPECT_TRUE(Script::New("U")->call("f").isUndefined());
    defineStatics("late.Horn").constant("pitch", 3);
    EXPECT_EQ(Script::New("U")->call("f"), 3);
}

TEST_F(HostTest, AScriptExtendsAnEngineObjectThroughItsSuper) {
    const auto lamp = make<Lamp>(0);
    const auto script = instanceOf(
        "var fuel = 8; function burn(n) { return 'own'; }"
        "function run() { fuel++; return [burn(2), this.burn(2)]; }");
    script->setMember("_super", lamp);
    EXPECT_EQ(lamp->fuel, 8);
    // Setting _super moved the script's fuel of 8 into the lamp. In run, fuel++ makes it 9, the
    // bare burn(2) reaches the lamp's method and leaves 7, while this.burn(2) calls the script's
    // own.
    EXPECT_EQ(script->callMember("run").toText(), "7,own");
    EXPECT_EQ(script->getMember("fuel"), 7);
    EXPECT_EQ(script->callMember("burn"), "own");
}

TEST_F(HostTest, ASuperMovedAgainTakesEveryFieldOfTheOneBefore) {
    Script::LoadFromString("class Holder { var kept = 1; }");
    const auto holder = Script::New("Holder");
    const auto script = instanceOf("var own = 2; function note() { this.late = 3; }");
    script->setMember("_super", holder);
    script->callMember("note");
    EXPECT_EQ(holder->getMember("late"), 3) << "written to the super object";

    const Value next = Value::record();
    script->setMember("_super", next);
    // own comes from the script, kept from the class of the holder and late from the write in
    // note; the new super receives all three.
    EXPECT_EQ(json::stringify(next), R"({"own":2,"kept":1,"late":3})");
    EXPECT_EQ(script->getMember("late"), 3);
}

TEST_F(HostTest, ASuperMovedOffAnEngineObjectTakesAllItsProperties) {
    const auto torch = make<Torch>();
    const auto script = instanceOf("var fuel = 8; function trim() { this.wick = 4; }");
    script->setMember("_super", torch);
    script->callMember("trim");
    EXPECT_EQ(torch->wick, 4);

    const Value next = Value::record();
    script->setMember("_super", next);
    // glow goes over as a plain value, 8 * 2 = 16, since a record has no getter to work it out.
    EXPECT_EQ(json::stringify(next), R"({"fuel":8,"glow":16,"wick":4})");

    // Another engine object keeps what it only reports.
    const auto other = make<Torch>();
    script->setMember("_super", other);
    EXPECT_EQ(other->fuel, 8);
    EXPECT_EQ(other->wick, 4);
    EXPECT_EQ(script->getMember("glow"), 16);
}

TEST_F(HostTest, AHostReachesMembersByName) {
    const auto script = instanceOf("var toString = 1; function add(a, b) { return a + b; }");
    script->setMember("hook", Function([] { return 4; }));
    EXPECT_EQ(script->callMember("hook"), 4);
    // The built-in toString wins over the member of that name and gives the name of the class.
    EXPECT_EQ(script->callMember("toString"), "T");
    EXPECT_EQ(script->getMember("call")("add", Value::list({1, 2})), 3);
    EXPECT_TRUE(script->getMember("_rootnode")["motheds"].has("add"));
    EXPECT_EQ(outcome([&] { return script->callMember("onHit"); }),
              "T>SUPER [object Object]>不存在此方法=onHit");
}

TEST_F(HostTest, OnlyAMethodOfOneParameterSwallowsItsFailure) {
    const auto script = instanceOf("function one(e) { e.nope(); } function two(a, b) { a.nope(); }");
    // The number of declared parameters decides, not the number passed: one gets two arguments
    // here, and its error is still logged and turned into undefined.
    EXPECT_TRUE(ProxyFunc::getAFunc(*script, "one")(1, 2).isUndefined());
    EXPECT_EQ(logged("调用>T类的one1出错>"), 1);
    EXPECT_THROW(ProxyFunc::getAFunc(*script, "two")(1, 2), Error);
    EXPECT_THROW(Script::getFunc("absent"), Error);
}

TEST_F(HostTest, LooseCodeRunsOnTheGlobalInstance) {
    EXPECT_EQ(
        Script::execute("var a; var b; function f() { return 1; } function g() { return f(); } return g();"),
        1);
    Script::execute("break;");
    Script::execute("a = 1; b = 2; function f() { return 5; }");
    // g looks up f when it runs, so the redeclared f counts: 1 + 2 + 5 = 8.
    EXPECT_EQ(Script::eval("a + b + g()"), 8);
    EXPECT_EQ(Script::getFunc("g")(), 5);

    const Value arguments[] = {3, 4};
    const size_t parsedBefore = Lex::treecach.size();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Script::eval("args[0] * args[1]", arguments), 12);
        EXPECT_EQ(Script::execute("var n = args.length; return n;", arguments), 2);
    }
    // Two texts ran twice each but added two trees, so the second round took them from the cache.
    EXPECT_EQ(Lex::treecach.size(), parsedBefore + 2);

    const auto script = instanceOf("");
    // The loose return sees the global a, and late reaches the instance that was made before the
    // declaration.
    EXPECT_EQ(Script::declare("function late() { return 6; } return a;", "T"), 1);
    EXPECT_EQ(script->call("late"), 6);
    EXPECT_TRUE(Script::declare("return 1;", "Nobody").isUndefined());
}

TEST_F(HostTest, AMethodSurvivesAResetAndItsOwnReplacement) {
    // Replaces run and resets the scripts while run is still executing. The body under way has to
    // keep its locals and return 'old'; the next call takes the new body.
    Script::addAPI("upset", Function([] {
                       Script::declare("function run() { return 'new'; }", "T");
                       Script::reset(nullptr);
                   }));
    const auto script = instanceOf("function run() { var kept = 'old'; upset(); return kept; }");
    EXPECT_EQ(script->call("run"), "old");
    EXPECT_EQ(script->call("run"), "new");
}

TEST_F(HostTest, InitKeepsClassesAndResetForgetsThem) {
    const auto script = instanceOf("function m() {}");
    const Function before = ProxyFunc::getAFunc(*script, "m");
    Script::addAPI("extra", 1);
    Script::execute("var a = 1;");

    Script::init(nullptr, "class Globals { var b = 2; }");
    // init builds fresh globals from the given text: a is gone and b is 2, while extra, added
    // through addAPI, stays.
    EXPECT_EQ(Script::eval("[a, b, extra]").toText(), ",2,1");
    EXPECT_EQ(Script::declare("return b;"), 2);
    EXPECT_NO_THROW(Script::New("T"));

    Script::reset("overlay");
    // reset drops b and extra as well. The built-in int still works, and the argument of reset is
    // now _root.
    EXPECT_EQ(Script::eval("[b, extra, _root, int(2.5)]").toText(), ",,overlay,2");
    EXPECT_THROW(Script::New("T"), Error);
    EXPECT_FALSE(ProxyFunc::getAFunc(*script, "m") == before);
}

TEST_F(HostTest, AnUnknownClassIsLookedForInTheScriptFolder) {
    const File app(test::tempDir());
    Settings::current().appDir = app.nativePath();
    // The file begins with a UTF-8 byte order mark, which must not get in the way of reading the
    // class.
    app.child("script/Door.zs").write("\xEF\xBB\xBFpublic class Door { var width = 3; }");
    app.child("script/Gate.zs").write("class Fence {}");
    app.child("Outside.zs").write("class Outside {}");

    EXPECT_EQ(Script::eval("new Door()")["width"], 3);
    EXPECT_TRUE(GenTree::hasScript("Door"));
    EXPECT_EQ(logged("load==Door"), 1);
    EXPECT_EQ(logged("词法分析"), 0);
    // Asking for Gate loads Gate.zs, which defines Fence instead. The next check relies on that
    // load, as there is no Fence.zs.
    EXPECT_FALSE(GenTree::hasScript("Gate"));
    EXPECT_TRUE(GenTree::hasScript("Fence"));
    // The file does exist one folder up, but a name that leads out of the script folder is not
    // followed and is logged as missing.
    EXPECT_FALSE(GenTree::hasScript("../Outside"));
    EXPECT_EQ(logged("../Outside不存在"), 1);
}

TEST_F(HostTest, DisposingAnInstanceBreaksItsCycles) {
    // The instance refers to itself through self and to one of its own functions through hook, so
    // dispose has to let go of both.
    instanceOf("var self = this; var hook = m; function m() {}")->dispose();
    Script::reset(nullptr);
    settle();
    EXPECT_EQ(Census::count("DY"), 1);  // The global instance.
}

TEST_F(HostTest, VisibilityWordsGoOnlyWhereTheyAreKeywords) {
    // The letters "public" inside republic and inside the quoted text have to stay.
    Script::LoadFromString("public class V { private var republic = 'a public place'; }");
    EXPECT_EQ(Script::New("V")->getMember("republic"), "a public place");
}

TEST_F(HostTest, TraceAndTimersReachTheHost) {
    Script::execute(
        "function tick(a, b) { trace(a, b); } import clearInterval;"
        "setTimeout(tick, 50, 'once', 1); var id = setInterval(tick, 100, 'again', 2);");
    advance(250);
    Script::execute("clearInterval(id);");
    advance(250);
    EXPECT_EQ(logged("once,1"), 1);
    // The interval fires at 100 and 200 within the first 250; once cleared, it adds nothing in the
    // second 250.
    EXPECT_EQ(logged("again,2"), 2);

    std::string printed;
    Script::output = [&](const std::string& text) { printed = text; };
    Script::execute("output(1, 2);");
    EXPECT_EQ(printed, "1,2");
}

TEST_F(HostTest, EncodesValuesAsLiteralsAndReadsThemBack) {
    const std::string literal = R"({a.b:[1,-2.5,[],{}],text:"\"\\\n\t火",no:null,1_2:true})";
    EXPECT_EQ(Script::encode(Script::decode(literal)), literal);
    EXPECT_EQ(Script::encode(Value::list({nullptr})), "[]");
    // A null between other values is written as an empty place. decode does not accept that, so
    // such a list cannot be read back.
    EXPECT_EQ(Script::encode(Value::list({1, nullptr, 2})), "[1,,2]");
    EXPECT_THROW(Script::decode("[1,,2]"), Error);

    const Value ring = Value::list();
    ring.push(ring);
    EXPECT_THAT(outcome([&] { return Script::encode(ring); }), HasSubstr("嵌套过深"));
    // The list holds a reference to itself, so it is emptied to break the cycle and let it be
    // freed.
    ring.as<List>()->clear();
}

}  // namespace
}  // namespace quorin
