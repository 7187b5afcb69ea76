/*
 * Draws a whole number as a row of pictures, one for each character of its decimal text, each
 * starting where the ones already drawn end.
 */
#include "ui/NumberDisplay.h"

#include "movie/display/ZImage.h"
#include "runtime/ClassInfo.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"

namespace quorin {
namespace {

const auto kClass = defineClass<NumberDisplay, Sprite>("ui.NumberDisplay")
                        .constructor<Value, int64_t, std::string>({{}, {}, "_"})
                        .property(
                            "number", [](NumberDisplay&) { return Value(); }, &NumberDisplay::setNumber);

}  // namespace

void NumberDisplay::construct(const Value& libObj, int64_t num, std::string_view prefix) {
    libObj_ = libObj;
    prefix_ = prefix;
    setNumber(num);
}

void NumberDisplay::setNumber(int64_t num) {
    const std::string text = std::to_string(num);
    // text_ starts empty, unlike any number's text, so the first call draws; a repeated number
    // keeps its pictures.
    if (std::exchange(text_, text) == text) return;

    Util::clearDisposeDisplay(this);
    for (const char character : text) {
        // Read before the next picture joins, so it gives the first free position.
        const double x = localBounds().width;
        addNew<ZImage>(ZAssetManager::getInstance()->getLibTexture(libObj_, prefix_ + character))->setX(x);
    }
}

}  // namespace quorin
