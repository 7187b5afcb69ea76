#pragma once

#include "runtime/Value.h"

#include <string>

namespace quorin {

/// The state and rules of editing one line: its text, caret and selection. It knows no keys and draws
/// nothing.
///
/// Positions count UTF-16 units, and never fall inside a character.
class LineEditor {
public:
    /// How far a move or a deletion goes.
    enum class Step { Character, Word, Line };
    enum class Direction { Back, Forward };

    std::string text() const;
    int length() const { return static_cast<int>(units_.size()); }
    /// Takes the text as it is, whatever the limits. A different text puts the caret at its end.
    void setText(std::string_view text);

    int caret() const { return caret_; }
    int selectionBegin() const { return std::min(anchor_, caret_); }
    int selectionEnd() const { return std::max(anchor_, caret_); }
    bool hasSelection() const { return anchor_ != caret_; }
    std::string selectedText() const;
    /// The selection runs from `anchor` to the caret, in either direction.
    void select(int anchor, int caret);
    void selectWordAt(int index);
    void moveCaretTo(int index, bool extendsSelection) { select(extendsSelection ? anchor_ : index, index); }
    void move(Direction direction, Step step, bool extendsSelection);

    // These two answer whether the text changed.

    /// Puts in place of the selection as much of `typed` as the limits accept. Control characters, line
    /// breaks among them, are dropped. When nothing is accepted the selection stays.
    bool insert(std::string_view typed);
    /// Deletes the selection or, without one, what a move would pass.
    bool erase(Direction direction, Step step = Step::Character);

    /// The most units that typing may bring the text to; 0 is no limit.
    int maxChars = 0;
    /// The characters that may be typed, as a `CharacterFilter` pattern; none accepts all.
    MaybeText restrict;

private:
    bool isBoundary(int index) const;
    int boundaryAtOrBefore(int index) const;
    int reach(int from, Direction direction, Step step) const;
    void replaceSelection(std::u16string_view units);

    std::u16string units_;
    int anchor_ = 0;
    int caret_ = 0;
};

}  // namespace quorin
