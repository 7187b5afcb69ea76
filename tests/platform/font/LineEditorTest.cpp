/*
 * Checks the editing rules of a single line without any display: which characters are accepted,
 * what a selection does, and how the caret moves. Positions count UTF-16 units, but the caret
 * stays out of the middle of a character.
 */
#include "platform/font/LineEditor.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

using enum LineEditor::Direction;
using enum LineEditor::Step;

TEST(LineEditor, AcceptsOnlyWhatThePatternAndTheLimitAllow) {
    struct Case {
        MaybeText pattern;
        int maxChars;
        std::string typed, kept;
    };
    // A leading ^ allows all but what follows, a later one takes characters away again, and a
    // backslash makes the next sign literal. In the last row the emoji needs two units where one
    // is left, and the insertion ends there although b would fit.
    const Case cases[] = {
        {std::nullopt, 0, "a\r\n\tb😀", "ab😀"},
        {"一-龥 A-Z a-z 0-9 ·", 0, "灰·谷 A_z-9！", "灰·谷 Az9"},
        {"0-9", 3, "1a2b3c4", "123"},
        {"^0-9", 0, "a1b", "ab"},
        {"a-z^q", 0, "aqz1", "az"},
        {"a\\-\\^z-", 0, "ab-^z", "a-^z"},
        {"", 0, "abc", ""},
        {std::nullopt, 2, "a😀b", "a"},
    };
    for (const Case& c : cases) {
        LineEditor editor;
        editor.restrict = c.pattern;
        editor.maxChars = c.maxChars;
        EXPECT_EQ(editor.insert(c.typed), !c.kept.empty());
        EXPECT_EQ(editor.text(), c.kept);
    }
}

TEST(LineEditor, ASelectionMakesRoomButARefusedCharacterLeavesItAlone) {
    LineEditor editor;
    editor.maxChars = 4;
    editor.restrict = "0-9";
    // Text set by code may exceed the limit, which binds only insertions.
    editor.setText("abcde");
    EXPECT_FALSE(editor.insert("1"));
    editor.select(4, 1);
    EXPECT_FALSE(editor.insert("x"));
    EXPECT_EQ(editor.selectedText(), "bcd");
    // Removing "bcd" leaves two characters and so room for two more; the 3 is dropped.
    EXPECT_TRUE(editor.insert("123"));
    EXPECT_EQ(editor.text(), "a12e");
    EXPECT_EQ(editor.caret(), 3);
}

TEST(LineEditor, MovesAndDeletesByWholeCharactersAndWords) {
    LineEditor editor;
    editor.setText("old ash  e\u0301😀");
    // Unit 12 is the second half of the emoji, so the caret goes back to 11.
    editor.select(12, 12);
    EXPECT_EQ(editor.caret(), 11);
    editor.erase(Forward);
    editor.erase(Back);
    EXPECT_EQ(editor.text(), "old ash  ");
    EXPECT_FALSE(editor.erase(Forward));

    editor.move(Back, Word, true);
    EXPECT_EQ(editor.selectedText(), "ash  ");
    // With a selection, a plain move only collapses it to its near end, here 4.
    editor.move(Back, Character, false);
    EXPECT_EQ(editor.caret(), 4);
    editor.erase(Back, Word);
    EXPECT_EQ(editor.text(), "ash  ");
}

}  // namespace
}  // namespace quorin
