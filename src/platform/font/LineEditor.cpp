/*
 * Holds one line of text as UTF-16 units, with a selection between an anchor and a caret that are
 * indices into them. insert and erase both work by replacing the selection, which then collapses
 * behind the new text; erase first selects what it is to remove. Positions given to select, and
 * those that reach finds, are brought to a boundary, so that they split neither a surrogate pair
 * nor a character from its combining marks.
 */
#include "platform/font/LineEditor.h"

#include "platform/font/CharacterFilter.h"
#include "platform/font/LineBreaking.h"
#include "runtime/Strings.h"

#include <algorithm>

namespace quorin {
namespace {

bool isControl(char32_t code) {
    // Line breaks, tabs and the delete character are among these, so pasted text stays on one
    // line.
    return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

enum class Sort { Space, Sign, Letter, Other };

/// A word is a run of one sort.
Sort sortOf(char16_t unit) {
    // The wide space U+3000 must be tested before the next line, which would call it Other.
    if (unit == ' ' || unit == 0x3000) return Sort::Space;
    // Both halves of a surrogate pair land here, so a word does not end inside one. A run of
    // Chinese characters counts as one word.
    if (unit >= 0x2000) return Sort::Other;
    // The first test also shields std::isalnum, which is defined only for values that fit an
    // unsigned char.
    return unit >= 0x80 || std::isalnum(unit) || unit == '_' ? Sort::Letter : Sort::Sign;
}

}  // namespace

std::string LineEditor::text() const {
    return text::fromUtf16(units_);
}

void LineEditor::setText(std::string_view text) {
    std::u16string units = text::toUtf16(text);
    // Setting the same text again leaves the caret and the selection alone.
    if (units == units_) return;
    units_ = std::move(units);
    anchor_ = caret_ = length();
}

std::string LineEditor::selectedText() const {
    return text::fromUtf16(units_.substr(selectionBegin(), selectionEnd() - selectionBegin()));
}

void LineEditor::select(int anchor, int caret) {
    anchor_ = boundaryAtOrBefore(anchor);
    caret_ = boundaryAtOrBefore(caret);
}

void LineEditor::selectWordAt(int index) {
    if (units_.empty()) return;
    // A position behind the last unit picks the last word. In "go home", index 4 selects 3 to 7,
    // and index 2 just the space.
    int begin = std::clamp(index, 0, length() - 1);
    int end = begin;
    const Sort sort = sortOf(units_[begin]);
    while (begin > 0 && sortOf(units_[begin - 1]) == sort) --begin;
    while (end < length() && sortOf(units_[end]) == sort) ++end;
    select(begin, end);
}

void LineEditor::move(Direction direction, Step step, bool extendsSelection) {
    // A plain step by character only drops the selection and goes to its edge. Steps by word or
    // line start from the caret.
    if (hasSelection() && !extendsSelection && step == Step::Character) {
        return moveCaretTo(direction == Direction::Back ? selectionBegin() : selectionEnd(), false);
    }
    moveCaretTo(reach(caret_, direction, step), extendsSelection);
}

bool LineEditor::insert(std::string_view typed) {
    // Without a restriction the pattern "^" refuses nothing.
    const CharacterFilter filter(restrict.value_or("^"));
    // The selected text is about to go, so its room counts as free: with a limit of 10, a full
    // line and 3 units selected, 3 more fit. A limit of 0 or less means none.
    int room = maxChars > 0 ? maxChars - (length() - (selectionEnd() - selectionBegin())) : text::kToEnd;
    std::string accepted;
    for (size_t offset = 0; offset < typed.size();) {
        const char32_t code = text::nextCodePoint(typed, offset);
        if (isControl(code) || !filter.accepts(code)) continue;
        room -= code > 0xFFFF ? 2 : 1;
        // Stops rather than skips, so that a shorter character further on cannot slip in after one
        // that did not fit.
        if (room < 0) break;
        text::appendCodePoint(accepted, code);
    }
    // When nothing is accepted, the selected text is kept.
    if (accepted.empty()) return false;
    replaceSelection(text::toUtf16(accepted));
    return true;
}

bool LineEditor::erase(Direction direction, Step step) {
    if (!hasSelection()) move(direction, step, true);
    // Still empty after the move means that the caret was at the end of the text in that
    // direction.
    if (!hasSelection()) return false;
    replaceSelection({});
    return true;
}

bool LineEditor::isBoundary(int index) const {
    if (index <= 0 || index >= length()) return true;
    const bool splitsPair = (units_[index - 1] & 0xFC00) == 0xD800 && (units_[index] & 0xFC00) == 0xDC00;
    return !splitsPair && !isCombining(units_[index]);
}

int LineEditor::boundaryAtOrBefore(int index) const {
    // Index 0 counts as a boundary, so the search below comes to an end.
    index = std::clamp(index, 0, length());
    while (!isBoundary(index)) --index;
    return index;
}

int LineEditor::reach(int from, Direction direction, Step step) const {
    const bool isBack = direction == Direction::Back;
    const int end = isBack ? 0 : length();
    const int stride = isBack ? -1 : 1;
    if (step == Step::Line || from == end) return end;

    int index = from;
    // Going back, isBack is 1 and this looks at the unit before the index; going forward it looks
    // at the one behind it.
    const auto ahead = [&] { return sortOf(units_[index - isBack]); };
    if (step == Step::Word) {
        while (index != end && ahead() == Sort::Space) index += stride;
        // Spaces are passed first, then one run of a single sort. In "go home", forward from 2
        // leads to 7, and back from 7 to 3.
        const Sort word = index == end ? Sort::Space : ahead();
        while (index != end && ahead() == word) index += stride;
    } else {
        // One unit may end inside a pair or before an accent; the loop below then goes on the same
        // way to the next boundary.
        index += stride;
    }
    while (!isBoundary(index)) index += stride;
    return index;
}

void LineEditor::replaceSelection(std::u16string_view units) {
    const int begin = selectionBegin();
    units_.replace(begin, selectionEnd() - begin, units);
    anchor_ = caret_ = begin + static_cast<int>(units.size());
}

}  // namespace quorin
