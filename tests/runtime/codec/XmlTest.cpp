/*
 * Checks the XML tree: parsing, changes in place and writing back as markup. The same node is
 * reached both directly and through a `Value`, where "@name" stands for an attribute and methods
 * are called by their names, and both ways must act on one tree.
 */
#include <gmock/gmock.h>

#include "Faults.h"
#include "runtime/codec/Xml.h"

namespace quorin::test {
namespace {

using testing::HasSubstr;

TEST(Xml, ReadsMixedContent) {
    // Ordinary blanks around text are trimmed, but the wide ideographic ones stay. "&amp;lt;" is
    // decoded once only, to "&lt;". The comment and the blank stretches leave no child, so four
    // remain.
    const auto root = Xml::parse(
        "<?xml version='1.0'?>\n<div> 　　a &lt;&#x4E2D;&#25991;&amp;lt; <!-- no --> <font size='12' "
        "color=\"&apos;\" w=''>b</font>\n"
        "<br/><![CDATA[ <&> ]]></div>\n");
    ASSERT_EQ(root->children().size(), 4u);
    EXPECT_EQ(root->children()[0]->text(), "　　a <中文&lt;");
    EXPECT_EQ(root->children()[3]->text(), " <&> ");
    EXPECT_EQ(root->elements().size(), 2u);

    const auto font = root->child("font");
    EXPECT_EQ(font->attributes()[1].name, "color");
    EXPECT_EQ(font->attribute("color"), "'");
    EXPECT_EQ(font->number("size"), 12);
    // The fallback serves for an empty attribute as well as for one that is not a number.
    EXPECT_EQ(font->number("w", 5), 5);
    EXPECT_EQ(font->number("color", 5), 5);
    EXPECT_EQ(Xml::parse("<p> a <b>b</b> <i>c</i></p>", Xml::Blanks::Keep)->text(), " a b c");
}

TEST(Xml, ChangesInPlaceAlsoThroughAValue) {
    const auto root = Xml::parse("<p a='1' b='2'><i>old</i><br/></p>");
    root->removeAttribute("b");
    root->removeChild(root->children()[1]);
    // A negative position puts the new child first.
    root->insertChild(-3, Xml::element("img"));

    const Value value = root;
    value.set("@a", "\"&");
    value["child"]("i").set("text", "<new>");
    value["appendChild"](7);
    EXPECT_EQ(value["@a"].view(), "\"&");
    EXPECT_TRUE(value["@b"].isUndefined());
    EXPECT_EQ(root->toMarkup(), R"(<p a="&quot;&amp;"><img/><i>&lt;new&gt;</i>7</p>)");
    EXPECT_THAT(faultOf([&] { root->child("i")->appendChild(root); }), HasSubstr("inside itself"));
}

TEST(Xml, RejectsWhatIsNotWellFormed) {
    // "&#x110000;" is one past the last Unicode character, and an entity that the document
    // declares itself is refused as well.
    for (const char* bad :
         {"", "text", "<a>", "<a></b>", "<a>1 < 2</a>", "<a>a & b</a>", "<a>&nbsp;</a>", "<a>&#;</a>",
          "<a>&#x110000;</a>", "<a b=1/>", "<a b='&'/>", "<a b='<'/>", "<a b='1' b='2'/>", "<a/><a/>",
          "<a/>tail", "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>"}) {
        EXPECT_THAT(faultOf([&] { Xml::parse(bad); }), HasSubstr("bad XML")) << bad;
    }
    EXPECT_THAT(faultOf([] { Xml::parse(repeated("<a>", 100000) + repeated("</a>", 100000)); }),
                HasSubstr("nested too deeply"));
}

TEST(Xml, KnowsNames) {
    for (const char* name : {"a", "_a-1.b", "名字"}) EXPECT_TRUE(Xml::isName(name)) << name;
    for (const char* name : {"", "1a", "-a", "a b", "a:b"}) EXPECT_FALSE(Xml::isName(name)) << name;
}

}  // namespace
}  // namespace quorin::test
