#include "platform/font/TextInput.h"

#include "platform/display/NativeStage.h"
#include "platform/gpu/Painter.h"
#include "platform/input/Clipboard.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/Touch.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"

#include <algorithm>
#include <cmath>

namespace quorin {
namespace {

using I = TextInput;
using Direction = LineEditor::Direction;
using Step = LineEditor::Step;

const auto kClass = defineClass<TextInput, TextField>("display.TextInput")
                        .constructor<>()
                        .property("maxChars", &I::maxChars, &I::setMaxChars)
                        .property("restrict", &I::restrict, &I::setRestrict)
                        .property("displayAsPassword", &I::displayAsPassword, &I::setDisplayAsPassword)
                        .property("isEditable", &I::isEditable, &I::setEditable)
                        .property("hasFocus", &I::hasFocus)
                        .property("caretIndex", &I::caretIndex)
                        .property("selectionBegin", &I::selectionBegin)
                        .property("selectionEnd", &I::selectionEnd)
                        .method("setSelection", &I::setSelection);

constexpr double kBlinkMs = 530;
constexpr double kDoubleTapMs = 400;
constexpr uint32_t kSelectionColor = 0x3C8CFF;
constexpr double kSelectionAlpha = 0.45;
/// Of the caret and of the line under a composition, as a share of the font size.
constexpr double kMarkThickness = 1.0 / 16;
constexpr int kFunctionKeys = 12;

bool isForTheGame(int keyCode) {
    return keyCode == KeyCode::ENTER || keyCode == KeyCode::BACK ||
           (keyCode >= KeyCode::F1 && keyCode < KeyCode::F1 + kFunctionKeys);
}

}  // namespace

TextInput::TextInput() {
    addEventListener(KeyEvent::KEY_DOWN, [this](const KeyEvent& event) { keyHandle(event); });
    addEventListener(TextInputEvent::TEXT_INPUT, [this](const TextInputEvent& event) { textHandle(event); });
    addEventListener(TextInputEvent::COMPOSITION,
                     [this](const TextInputEvent& event) { compositionHandle(event); });
    addEventListener(TouchEvent::TOUCH, [this](const TouchEvent& event) { touchHandle(event); });
    addEventListener(EVENT_FOCUS_IN, [this] { focusHandle(); });
    addEventListener(EVENT_FOCUS_OUT, [this] { focusHandle(); });
}

void TextInput::dispose() {
    TextField::dispose();
    releaseFocus();
}

void TextInput::setText(std::string_view text) {
    if (text != editor_.text()) composition_.clear();
    editor_.setText(text);
    refresh();
}

void TextInput::setHtmlText(std::string_view markup) {
    setText(text::fromUtf16(StyledText::fromMarkup(markup, {}).units()));
}

void TextInput::setDisplayAsPassword(bool displayAsPassword) {
    displayAsPassword_ = displayAsPassword;
    refresh();
}

void TextInput::setEditable(bool isEditable) {
    isEditable_ = isEditable;
    if (!isEditable) releaseFocus();
}

bool TextInput::hasFocus() const {
    return NativeStage::instance()->focus() == this;
}

void TextInput::setSelection(int anchor, int caret) {
    editor_.select(anchor, caret);
    afterEdit(false);
}

void TextInput::keyHandle(const KeyEvent& event) {
    if (!isEditable_) return;
    // While it composes, the keys are the input method's: its Enter must not send a form.
    if (!composition_.empty()) return event.stopImmediatePropagation();
    if (isForTheGame(event.keyCode)) return;

    event.stopPropagation();
    afterEdit(runShortcut(event) || runEditingKey(event));
}

bool TextInput::runShortcut(const KeyEvent& event) {
    // Ctrl with Alt is how some keyboards type their further characters.
    if (!event.ctrlKey || event.altKey) return false;
    switch (event.keyCode) {
        case 'A': editor_.select(0, editor_.length()); return false;
        case 'C': copy(); return false;
        case 'X': return copy() && editor_.erase(Direction::Back);
        case 'V': return editor_.insert(Clipboard::text());
        default: return false;
    }
}

bool TextInput::runEditingKey(const KeyEvent& event) {
    // Stopping at a password's words would give its shape away.
    const Step step = !event.ctrlKey ? Step::Character : displayAsPassword_ ? Step::Line : Step::Word;
    switch (event.keyCode) {
        case KeyCode::BACKSPACE: return editor_.erase(Direction::Back, step);
        case KeyCode::DELETE: return editor_.erase(Direction::Forward, step);
        case KeyCode::LEFT: editor_.move(Direction::Back, step, event.shiftKey); break;
        case KeyCode::RIGHT: editor_.move(Direction::Forward, step, event.shiftKey); break;
        case KeyCode::HOME: editor_.move(Direction::Back, Step::Line, event.shiftKey); break;
        case KeyCode::END: editor_.move(Direction::Forward, Step::Line, event.shiftKey); break;
        default: break;
    }
    return false;
}

bool TextInput::copy() {
    if (displayAsPassword_ || !editor_.hasSelection()) return false;
    Clipboard::setText(editor_.selectedText());
    return true;
}

void TextInput::textHandle(const TextInputEvent& event) {
    if (isEditable_) afterEdit(editor_.insert(event.text));
}

void TextInput::compositionHandle(const TextInputEvent& event) {
    if (!isEditable_) return;
    composition_ = event.text;
    // The input method counts characters, not units.
    size_t offset = 0;
    for (int i = 0; i < event.caret && offset < composition_.size(); ++i)
        text::nextCodePoint(composition_, offset);
    compositionCaret_ = text::length(std::string_view(composition_).substr(0, offset));
    refresh();
}

void TextInput::touchHandle(const TouchEvent& event) {
    const Touch& touch = *event.touch();
    const bool isTap = touch.phase == TouchPhase::began;
    if (!isEditable_ || !composition_.empty() || (!isTap && touch.phase != TouchPhase::moved)) return;

    const int index = block().caretIndexAt(touch.getLocation(this));
    editor_.moveCaretTo(index, !isTap);
    if (isTap) {
        if (Clock::now() - lastTapTime_ < kDoubleTapMs && index == lastTapIndex_) {
            displayAsPassword_ ? editor_.select(0, editor_.length()) : editor_.selectWordAt(index);
        }
        lastTapTime_ = Clock::now();
        lastTapIndex_ = index;
    }
    afterEdit(false);
}

void TextInput::focusHandle() {
    // No scrolling yet: the touch that brought the focus has still to find its character.
    composition_.clear();
    blinkStart_ = Clock::now();
    if (!hasFocus()) refresh();
}

void TextInput::releaseFocus() {
    if (hasFocus()) NativeStage::instance()->setFocus(nullptr);
}

void TextInput::afterEdit(bool hasChanged) {
    composition_.clear();
    refresh();
    if (hasChanged) dispatchEventWith(Event::CHANGE, true);
}

void TextInput::refresh() {
    std::string shown = editor_.text();
    if (!composition_.empty()) {
        shown = text::substring(shown, 0, selectionBegin()) + composition_ +
                text::substring(shown, selectionEnd());
    }
    if (displayAsPassword_) shown.assign(text::length(shown), '*');
    // Code may set a text of several lines. Unit for unit, so that positions still hold.
    std::ranges::replace_if(
        shown, [](char c) { return c == '\r' || c == '\n'; }, ' ');

    block().setText(shown);
    blinkStart_ = Clock::now();
    scrollToCaret();
}

int TextInput::shownCaret() const {
    return composition_.empty() ? editor_.caret() : selectionBegin() + compositionCaret_;
}

Rect TextInput::spanBounds(int begin, int end) const {
    const Rect first = block().charBounds(begin);
    return Rect::fromEdges(first.left(), first.top(), block().charBounds(end).left(), first.bottom());
}

void TextInput::scrollToCaret() {
    const double room = std::max(0.0, block().width() - 2 * TextBlock::kGutter);
    if (!hasFocus() || textWidth() <= room) return block().setScrollX(0);

    const double caret = block().charBounds(shownCaret()).x + block().scrollX() - TextBlock::kGutter;
    block().setScrollX(std::min(std::clamp(block().scrollX(), caret - room, caret), textWidth() - room));
}

void TextInput::renderText(Painter& painter) {
    // The box may have been resized since the last edit.
    scrollToCaret();
    if (!hasFocus()) return TextField::renderText(painter);

    const bool showsSelection = composition_.empty() && editor_.hasSelection();
    if (showsSelection) {
        const Painter::Scope tinted(painter, {}, kSelectionAlpha);
        fill(painter, spanBounds(selectionBegin(), selectionEnd()), kSelectionColor);
    }
    TextField::renderText(painter);

    const double thickness = std::max(1.0, std::floor(defaultTextFormat().size * kMarkThickness));
    if (!composition_.empty()) {
        const Rect span = spanBounds(selectionBegin(), selectionBegin() + text::length(composition_));
        const double bottom = std::min(span.bottom(), box().bottom() - 1);
        fill(painter, {span.x, bottom - thickness, span.width, thickness}, textColor());
    }
    if (!showsSelection && std::fmod(Clock::now() - blinkStart_, 2 * kBlinkMs) < kBlinkMs) {
        const Rect cell = block().charBounds(shownCaret());
        fill(painter, {std::floor(cell.x), cell.y, thickness, cell.height}, textColor());
    }
}

}  // namespace quorin
