/*
 * Checks the lexer and the parser apart from running a script: token types, literals, line
 * numbers, the class a text yields, and the token at which a bad text is refused. Lexical errors
 * are only logged and leave a token out, whereas syntax errors are thrown. A class that parses is
 * entered in GenTree::Branch under its name, which the tests use to tell success from failure. The
 * later tests push the limits on truncated, long and deeply nested texts.
 */
#include "ScriptTest.h"
#include "parse/Lex.h"
#include "runtime/Strings.h"

namespace quorin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using enum TokenType;

class SyntaxTest : public test::ScriptTest {
public:
    // Gives the class name in quotes if the text parses and the error message if not, so one
    // comparison serves both.
    static std::string parsed(const std::string& code) {
        return outcome([&] { return make<GenTree>(code)->name; });
    }
};

TEST_F(SyntaxTest, CutsTextIntoTokens) {
    // A compound assignment is two tokens, the operator and then Assign. 1_2 and 1e5 are read as
    // identifiers, not as numbers.
    const std::pair<std::string, std::vector<TokenType>> cases[] = {
        {"a+=1", {ident, Assign, constant}},
        {"a+ +b++c", {ident, MOP, MOP, ident, INCREMENT, ident}},
        {"a>>=1===!b", {ident, MOP, Assign, constant, COP, Assign, LOPNot, ident}},
        {"血量\u3000=\u00a0-5", {ident, Assign, MOP, constant}},
        {"if(a in this)", {keyif, LParent, ident, COP, ident, RParent}},
        {"1_2 0X1F 1e5", {ident, constant, ident, constant, ident}},
        {"a.b|c||d", {ident, DOT, ident, MOP, ident, LOP, ident}},
        {" /* a */ /**/ // b", {}},
    };
    for (const auto& [code, expected] : cases) {
        std::vector<TokenType> types;
        for (const Token& token : Lex(code).words) types.push_back(token.type);
        EXPECT_EQ(types, expected) << code;
    }
    EXPECT_EQ(Lex("a.b.c", true).words.at(0).value.toText(), "a,b,c");
    EXPECT_EQ(Token::getTypeName("if") + Token::getTypeName("("), "TokenType.keyifTokenType.LParent");
}

TEST_F(SyntaxTest, ReadsLiterals) {
    expectValues({
        {"[#ff0000, #, 0xFF, 0xFFFFFFFFF, 5., 1.2.3, 010]", "16711680,0,255,4294967295,5,NaN,10"},
        {R"("\"\/\\\t\n")", "'\"/\\\t\n'"},
        {R"('it\'s \u0041')", R"('it\'s \u0041')"},
    });
}

TEST_F(SyntaxTest, CountsLinesButNotThoseInsideStrings) {
    const Lex lex("a\r\n/*\r*/ b 'x\ny' c");
    EXPECT_EQ(lex.words.at(1).line, 2);
    EXPECT_EQ(lex.words.at(3).line, 2);
    EXPECT_EQ(lex.words.at(3).getLine(), "*/ b 'x");
    EXPECT_EQ(lex.words.at(3).index, 3);
}

TEST_F(SyntaxTest, ALexicalErrorIsTracedAndLeavesAGap) {
    clearLog();
    EXPECT_EQ(Lex("血?b").words.size(), 2u);
    EXPECT_EQ(Lex("a 'b").words.size(), 1u);
    EXPECT_EQ(Lex("a /*/").words.size(), 1u);
    EXPECT_EQ(Lex("a. b", true).words.size(), 1u);
    EXPECT_THAT(logLines(),
                ElementsAre("词法分析血?b词法分析出错:2Unexpected b encountered当前位置=2",
                            HasSubstr("Unterminated string literal"),
                            HasSubstr("Multi-line comment not closed"), HasSubstr("ID不允许后后缀")));
}

TEST_F(SyntaxTest, ReadsTheFirstClassOfAText) {
    const auto tree = make<GenTree>(
        std::string("package a.b { import x.Missing; class A extends B { private var n:int = 1 import Array "
                    "public function f(p:*, q):int {} } } class C {}"));
    EXPECT_TRUE(GenTree::Branch.contains("A"));
    EXPECT_FALSE(GenTree::Branch.contains("C"));
    // Both imports are kept in the tree, as the printed text below shows, but only the one that
    // names a known class gets into API.
    EXPECT_THAT(tree->API->keys(), ElementsAre("Array"));
    EXPECT_EQ(tree->fields().at(0)->vis, "private");
    EXPECT_THAT(tree->toString(),
                testing::StartsWith("package a.b\r{\rimport Array;\rimport x.Missing;\rclass A{\r"
                                    "public int FunDecl f\r"));
    EXPECT_EQ(logged("脚本类:A解析完成,可以创建其实例了"), 1);
    EXPECT_EQ(logged("____globalclass"), 0);
}

TEST_F(SyntaxTest, NamesTheTokenAtWhichATextGoesWrong) {
    EXPECT_EQ(parsed("class A {\n static var x; }"), "A语法错误>行号:1, static var x; }，单词：static");
    EXPECT_EQ(parsed("klass A {}"), "null语法错误>行号:0,klass A {}，单词：klass");
    EXPECT_EQ(parsed("class A { function f() { for each (1 in a) {} } }"), "for each 匹配失败");

    // Each pair gives a method body and the token named as the culprit. Some everyday forms are
    // refused: a branch without braces, a semicolon after a block, a chained assignment, a
    // trailing comma in an object.
    const Case bodies[] = {
        {"if (a) b();", "b"},
        {"return 1 }", "}"},
        {"if (a) {};", ";"},
        {"a = b = 1;", "="},
        {"for (var k:String in a) {}", "in"},
        {"for (;;) {}", ";"},
        {"x = new A;", ";"},
        {"f().g();", "."},
        {"switch (a) { default: case 1: }", "case"},
        {"x = [1] + 2;", "+"},
        {"x = 1 + [2];", "["},
        {"x = {a:1,};", "}"},
        {"x = a.default;", "default"},
        {"try {} finally {}", "finally"},
        {"[1];", "["},
        {"function g() {}", "function"},
        {"import a.*;", "*"},
        {"} function g(a = 1) {", "="},
        {"+a;", "+"},
    };
    for (const auto& [body, word] : bodies) {
        EXPECT_THAT(parsed("class A { function f() {" + body + "} }"), testing::EndsWith("单词：" + word))
            << body;
    }
    // None of the failed parses may leave a half-read class behind.
    EXPECT_FALSE(GenTree::Branch.contains("A"));
}

TEST_F(SyntaxTest, ATextCutAnywhereIsASyntaxError) {
    const std::string whole =
        "package p { class A { var a:int = {k:[1], e}; function f(x):void { "
        "for (var i = 0; i < 2; i++) { switch (x[i]) { case 1: return new B(-1); default: } } "
        "try {} catch (e:Error) {} for each (v in x) {} } } }";
    // Stops one short of the full text, so even the missing last brace has to be noticed.
    for (size_t length = 1; length < whole.size(); ++length) {
        EXPECT_THROW(make<GenTree>(whole.substr(0, length)), Error) << length;
    }
    EXPECT_EQ(parsed(whole), "'A'");
}

std::string repeated(std::string_view piece, int times) {
    return text::join(std::vector(times, std::string(piece)), "");
}

TEST_F(SyntaxTest, ACaseHoldsAtMost201Statements) {
    const auto withCaseOf = [](int statements) {
        return parsed("class A { function f() { switch (1) { case 1:" + repeated("a++;", statements) +
                      "} } }");
    };
    // Reading stops after statement 201 and logs that. With exactly 201 the closing brace comes
    // next and the text still parses; with 202 the left-over a++ stands where the brace should be.
    EXPECT_EQ(withCaseOf(201), "'A'");
    EXPECT_EQ(logged("分析case结构陷入死循环"), 1);
    EXPECT_THAT(withCaseOf(202), HasSubstr("语法错误"));
}

TEST_F(SyntaxTest, EndlessNestingIsAnError) {
    for (const char* piece : {"(", "[", "{a:", "!", "a[", "f(", "1+", "1&&", "1<"}) {
        const std::string code = repeated(piece, 20'000) + "1";
        EXPECT_THAT(outcome([&] { return Script::eval(code); }), HasSubstr("嵌套过深")) << piece;
    }
    for (const char* piece : {"if(1){", "for("}) {
        EXPECT_THAT(outcome([&] { return Script::execute(repeated(piece, 20'000)); }), HasSubstr("嵌套过深"));
    }
    // Nesting of ordinary size must still pass: 900 additions around 100 brackets give 900 + 1.
    EXPECT_EQ(Script::eval(repeated("1+", 900) + repeated("(", 100) + "1" + repeated(")", 100)), 901);
}

}  // namespace
}  // namespace quorin
