/*
 * Runs small script texts through the interpreter and compares the outcome, as text, with what is
 * expected. Most tests are tables: `expectValues` evaluates a row as one expression, while
 * `expectRuns` makes it the body of `run` in a newly loaded class T, so fields start afresh for
 * each row but globals carry over. In the compared text a list is joined with commas, a missing
 * element leaves a gap, and a thrown error stands as its message.
 */
#include "ScriptTest.h"

namespace quorin {
namespace {

using testing::HasSubstr;
using LanguageTest = test::ScriptTest;

// The grouping differs from C in places. A shift goes before a sum, so 1 + (1 << 2) is 5, and 6 &
// 3 is taken before the product, giving 4. `&&` takes all of `0 || 1` as its right side, and
// comparisons group from the right: 3 > (2 > 1) is 3 > true, hence true.
TEST_F(LanguageTest, OperatorsBindInTheLanguagesOwnWay) {
    expectValues({
        {"1 + 2 * 3", "7"},
        {"8 - 3 - 2", "3"},
        {"4 | 1 + 1", "6"},
        {"1 + 1 << 2", "5"},
        {"6 & 3 * 2", "4"},
        {"0 && 0 || 1", "false"},
        {"3 > 2 > 1", "true"},
        {"!1 == 2", "false"},
        {"-2 * -(1 + 2)", "6"},
    });
}

// List and object literals stand in brackets because the grammar takes no bare one as an operand.
// Bit operators work on 32 bits and a shift count wraps at 32: 33 becomes 1, so 1 << 33 is 2. `||`
// gives true, not the operand, when its left side holds, and `&&` gives false when its left side
// fails.
TEST_F(LanguageTest, OperatorsConvertTheirOperands) {
    expectValues({
        {"'5' + 1", "'51'"},
        {"'5' - 1", "4"},
        {"([1, null, 2]) + 1", "'1,,21'"},
        {"true + null", "1"},
        {"missing + 1", "NaN"},
        {"[7 % -3, -7 % 3, 5.5 % 2, 1 % 0, 1 / 0]", "1,-1,1.5,NaN,Infinity"},
        {"[1 << 33, -8 >> 1, 0xFFFFFFFF | 0, '6' & 3]", "2,-4,-1,2"},
        {"['10' < '9', '10' < 9, 'a' >= 1, 'a' <= 'a', null <= 0]", "true,false,false,true,true"},
        {"['2' == 2, null == missing, null == 0, true == '1', ([]) != ([])]", "true,true,false,true,true"},
        {"['a' || 2, 0 || 'b', 'a' && 'b', '' && 1]", "true,b,b,false"},
        {"[1 is int, 1.5 is int, 1.5 instanceof Number, '' is String, null is String]",
         "true,false,true,true,false"},
        {"1.5 as int", "null"},
        {"'a' as String", "'a'"},
        {"['a' in ({a:null}), 1 in ([0]), 'a' in null]", "true,false,false"},
        {"String.fromCharCode(0xD83D) + String.fromCharCode(0xDE00)", "'😀'"},
    });
}

// `t++` on the text '5' hands back a number but stores '5' + 1, which is 51. The index on the left
// is worked out before the right side, so l[i++] = i writes 1 at place 0. Of two equal keys the
// last one wins.
TEST_F(LanguageTest, AssignsAndIncrements) {
    expectRuns("var f; var t = '5';",
               {
                   {"var a; return [a, f];", "0,0"},
                   {"var a = 7; a += 3; a *= 2; a -= 1; a %= 10; a /= 2; return a;", "4.5"},
                   {"return [t++ is Number, t, --t, f--, ++f];", "true,51,50,0,0"},
                   {"var o = {n:1, l:[5]}; o.n++; o['l'][0] += o.n; o.l[2] = 1; return o.l;", "7,,1"},
                   {"var i = 0; var l = [0, 0]; l[i++] = i; return l;", "1,0"},
                   {"return a.b.c++;", "0"},
                   {"var o = {a:1, b, c:, a:2, 1_2:3}; return [o.a, o.b + o.c, o.1_2];", "2,,3"},
               });
}

// `note` leaves a mark in s when it is evaluated, so the result shows what ran and in which order.
// In the switch on '2' the first two cases are compared, then the match falls through without
// evaluating note(3), giving '12bcd'. The `break` in `leave` ends that method before the '!' and
// does not touch the caller's loop.
TEST_F(LanguageTest, StatementsSteerTheFlow) {
    // Within a switch, `break` leaves the switch even from inside an `if`, while `continue` goes
    // on to the surrounding loop; with no loop at all it ends the method. The last row expects no
    // mark from the try, catch and finally bodies or from the three bare expressions after them:
    // they are parsed but not run.
    expectRuns(
        "var s = ''; function note(x) { s += x; return x; } function leave() { break; s += '!'; }",
        {
            {"if (0) { s += 1; } else if (note(2)) { s += 3; } else { s += 4; } return s;", "'23'"},
            {"for (var i = 0; i < 9; i++) { if (i == 1) { continue; } if (i == 3) { break; } s += i; } "
             "return s + i;",
             "'023'"},
            {"var i = 0; while (i < 2) { leave(); while (1) { break; } s += i++; } return s;", "'01'"},
            {"for (k in ['a', 'b']) { s += k is String; } for (var k in {x:1}) { s += k; } return s;",
             "'truetruex'"},
            {"for each (var v:int in {x:1, y:2}) { s += v; } for each (v in null) { s += 9; } return s;",
             "'12'"},
            {"switch ('2') { case note(1): s += 'a'; case note(2): s += 'b'; case note(3): s += 'c'; "
             "default: s += 'd'; } return s;",
             "'12bcd'"},
            {"switch (1) { case 1: if (1) { break; } s += 'a'; default: s += 'b'; } return s + '.';", "'.'"},
            {"for each (v in [1, 2]) { switch (v) { case 1: continue; } s += v; } return s;", "'2'"},
            {"switch (9) { case 1: break; default: while (1) { return 5; } } return 6;", "5"},
            {"continue; return 1;", "undefined"},
            {"try { note(1); } catch (e) { note(2); } finally { note(3); } note(4) && note(5); new "
             "Array(note(6)); -note(7); return s;",
             "''"},
        });
}

// Locals come before fields, and fields before globals. A local holding null does not count as
// found: after var f = null both the read and the assignment reach the field. An unknown name
// assigned in a method belongs to that call, so `made` is neither a field nor visible to `peek`,
// yet `late` lasts from one loop pass to the next.
TEST_F(LanguageTest, NamesAreSearchedInOrder) {
    Script::execute("var g = {n:1}; var zero = 0; function twice(x) { return x * 2; }");
    expectRuns(
        "var f = 'field'; var empty = null; function m(a, b) { return [a, b]; } function peek() { return "
        "made; }",
        {
            {"var f = 'local'; return [f, this.f, _super.f];", "local,field,field"},
            {"var f = null; var a = f; f = 'set'; return [a, this.f];", "field,set"},
            {"var x = null; return x;", "undefined"},
            {"empty = 1; return this.empty;", "1"},
            {"made = 1; return [made, this.made, peek()];", "1,,"},
            {"for (i = 0; i < 2; i++) { if (late) { return late; } late = 'seen'; }", "'seen'"},
            {"return [m == this.m, m == this['m'], m(1), this.m(1, 2, 3)];", "true,true,1,,1,2"},
            {"var a = {b:null}; return a.b.c.d;", "undefined"},
            {"return [this, _root.name, twice(4), g.n];", "T,stage,8,1"},
            {"g.n = 2; zero = 5; return zero;", "5"},
            {"g = g.n + 1; return [zero, this.g];", "0,"},
            {"var h = m; return [h(1), h.call(null, 1, 2), h.apply(null, [3, 4])];", ",1,2,3,4"},
            {"return floor(2.5);", "2"},
        });
    // Two rows depend on their order here: one sets g.n to 2, the next stores 2 + 1 in g. The
    // assignment to zero, by contrast, never reached the global.
    EXPECT_EQ(Script::eval("g"), 3);
    // Only h(1) is logged: a function held in a local cannot be called by its bare name, though
    // call and apply on it work.
    EXPECT_EQ(logged("类和全局都不存在该脚本方法=h,是否缺少imoprt?"), 1);
}

TEST_F(LanguageTest, InstancesOfAClassShareItsNameTable) {
    Script::addAPI("level", 1);
    const auto first = instanceOf("function raise() { level += 1; } function read() { return level; }");
    const auto second = Script::New("T");
    first->call("raise");
    EXPECT_EQ(second->call("read"), 2);
    // The new instance is dropped, but creating it puts level back to the value given to addAPI,
    // for the older instances too.
    Script::New("T");
    EXPECT_EQ(second->call("read"), 1);
}

TEST_F(LanguageTest, CreatesInstancesOfScriptClasses) {
    Script::LoadFromString(
        "class Pair { var a; var b; function Pair(x, y) { a = x; b = y; } function sum() { return a + b; } "
        "}");
    // Surplus constructor arguments are ignored and missing ones stay undefined. An unknown class
    // gives null and a log line, not an error.
    expectRuns(
        "",
        {
            {"var p = new Pair(1, 2, 3, 4, 5, 6, 7, 8, 9); p.a = 5; return [p.sum(), p is Pair, 'b' in p];",
             "7,false,true"},
            {"var p = new Pair(1); var s = ''; for (k in p) { s += k + p[k]; } return s;", "'a1bundefined'"},
            {"return new Nobody(1);", "null"},
        });
    EXPECT_EQ(logged("成功创建脚本类=Pair的实例"), 2);
    EXPECT_EQ(logged("脚本类=Nobody尚未定义"), 1);
}

// Each script call that the error leaves puts its class, method and arguments in front of the
// message, outermost call first. The arguments follow the name directly, hence innerx,null.
TEST_F(LanguageTest, ErrorsNameEveryCallThatTheyPassThrough) {
    const std::string prefix = "调用>T类的run出错>\r";
    Script::addAPI("level", 1);
    expectRuns("function inner(a, b) { a.nope(); }",
               {
                   {"inner('x', null);", prefix + "调用>T类的innerx,null出错>\rx不存在nope方法"},
                   {"this.nope(1);", prefix + "调用>T类的nope1出错>\rT的方法:nope 未定义"},
                   {"a.b = 1;", prefix + "左值取值失败=IDENT\n  VarID a\n  VarID b\n"},
                   {"level();", prefix + "[object Object]不存在level方法"},
                   {"return new Array(1, 2, 3, 4, 5, 6, 7, 8, 9);",
                    prefix + "解析出错=未知的语句[class Array]>1,2,3,4,5,6,7,8,9"},
                   {"++1;", prefix + "解析出错=未知的语句"},
               });
    // At the top level an undeclared name can be neither assigned nor used as a loop variable,
    // though both work inside a method.
    EXPECT_THROW(Script::execute("a.b.c();"), Error);
    EXPECT_THROW(Script::execute("undeclared = 1;"), Error);
    EXPECT_THROW(Script::execute("for (k in [1]) {}"), Error);
}

TEST_F(LanguageTest, EndlessRecursionIsAnErrorAndTheInstanceLivesOn) {
    Script::LoadFromString("class Nest { var inner = new Nest(); }");
    std::string tall = "tall()";
    // The additions nest, so each call of `tall` goes far deeper than one of `plain`.
    for (int i = 0; i < 950; ++i) tall += "+1";
    const auto script = instanceOf("function plain() { plain(); } function tall() { return " + tall +
                                   "; }"
                                   "function nest() { return new Nest(); }"
                                   "function chain() { var l = []; var c = l.pop;"
                                   "  for (i = 0; i < 50000; i++) { c = c.call; } c.call(); }"
                                   "function down(n) { if (n == 0) { return 0; } return down(n - 1) + 1; }"
                                   "function ring() { _super = this; return anything; }");
    for (const char* name : {"plain", "tall", "nest", "chain", "ring"}) {
        // A harmless call 200 levels deep shows that the failure before it gave all its depth
        // back.
        EXPECT_EQ(script->call("down", std::array{Value(200)}), 200);
        EXPECT_THAT(outcome([&] { return script->call(name); }), HasSubstr("递归或嵌套过深")) << name;
    }
}

TEST_F(LanguageTest, PlainValuesHaveBuiltInMembers) {
    // In the push row the list grows to 3,10,2,4,5, loses 3 and 5 at its ends and gains 0,1 in
    // front, so join gives 011024. Lengths count UTF-16 units: the emoji takes two, which puts b
    // at index 5. A plain sort compares as text, so 10 comes before 2.
    expectRuns(
        "var t = 'a火😀,b'; var l = [3, 10, 2]; function down(a, b) { return b - a; }",
        {
            {"return [t.length, t.charAt(1), t.charCodeAt(9), t.indexOf('b'), t.lastIndexOf('a')];",
             "6,火,NaN,5,0"},
            {"return [t.substr(-1), t.substring(2, 1), t.slice(0, 1 / 0) == t, t.replace(',', 1)];",
             "b,火,true,a火😀1b"},
            {"var parts = t.split(','); return parts[1].toUpperCase() + parts.length;", "'B2'"},
            {"var n = 255; return [n.toString(16), n.toFixed(1), l.toString()];", "ff,255.0,3,10,2"},
            {"return [l.push(4, 5), l.shift(), l.pop(), l.unshift(0, 1), l.join('')];", "5,3,5,5,011024"},
            {"var cut = l.splice(-2, 1, 'x', 'y'); return cut + ';' + l + ';' + l.slice(1, -1);",
             "'10;3,x,y,2;x,y'"},
            {"return [l.indexOf(2), l.indexOf('2'), l.lastIndexOf(3), l.concat(l, 1)];",
             "2,-1,0,3,10,2,3,10,2,1"},
            {"return String(l.sort()) + ';' + l.sort(down);", "'10,2,3;10,3,2'"},
            {"l.length = 1; var o = {k:null}; return [l, o.hasOwnProperty('k'), o.toString];", "3,true,"},
        });
    // Math.round sends halves upwards, so -2.5 gives -2, while int cuts towards zero. decodeURI
    // keeps %2F, a reserved character, but decodes %41.
    expectValues({
        {"[Number(' 0x10 '), int(-2.7), String(null), isNaN('x'), parseInt('11z', 2), parseFloat('1.5x')]",
         "16,-2,null,true,3,1.5"},
        {"[Math.round(-2.5), Math.max(1, '3', 2), Math.min(1, 'x'), Math.pow(2, 10)]", "-2,3,NaN,1024"},
        {"[isXMLName('火-1'), isXMLName('1a'), isXMLName(null)]", "true,false,false"},
        {"[encodeURI('a/ b'), encodeURIComponent('/'), decodeURI('%2F%41'), decodeURIComponent('%2F')]",
         "a/%20b,%2F,%2FA,/"},
        {"true is getDefinitionByName('Boolean')", "true"},
    });
    EXPECT_THROW(Script::eval("getDefinitionByName('no.Such')"), Error);
}

}  // namespace
}  // namespace quorin
