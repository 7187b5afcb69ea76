/*
 * Reads and writes text through SDL while the window is on screen, and through a string in this
 * process otherwise.
 */
#include "platform/input/Clipboard.h"

#include <SDL.h>

#include <memory>

#include "platform/gpu/Window.h"
#include "runtime/Error.h"

namespace quorin::Clipboard {
namespace {

std::string ownText;

}  // namespace

std::string text() {
    if (!Window::instance().isOnScreen()) return ownText;

    // SDL hands over an allocated string, which its own SDL_free must release.
    const std::unique_ptr<char, void (*)(void*)> copy(SDL_GetClipboardText(), SDL_free);
    return copy ? copy.get() : "";
}

void setText(const std::string& text) {
    if (!Window::instance().isOnScreen()) {
        ownText = text;
    } else if (SDL_SetClipboardText(text.c_str()) != 0) {
        fail("The clipboard refused the text: {}", SDL_GetError());
    }
}

}  // namespace quorin::Clipboard
