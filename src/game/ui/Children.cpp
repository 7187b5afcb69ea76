/*
 * Looks up children of a display container by a path of names and sets their text, visibility or
 * listeners. Each setter runs the strict lookup inside a guard, so a missing child is reported
 * under one label and does not stop the caller.
 */
#include "game/ui/Children.h"

#include "game/text/ZTextField.h"
#include "movie/clip/ZClip.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

constexpr std::string_view kErrorLabel = "childErr:";

}  // namespace

Ref<DisplayObject> detail::childAt(const Ref<DisplayObject>& container, std::string_view path) {
    const auto parent = container.as<Sprite>();
    if (!parent) return nullptr;
    // A name may hold a slash itself.
    if (auto child = parent->getChildByName(path)) return child;

    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) return nullptr;
    return childAt(parent->getChildByName(path.substr(0, slash)), path.substr(slash + 1));
}

void detail::failNoChild(const Ref<DisplayObject>& container, std::string_view path) {
    std::string owner = container ? container->name : "null";
    if (const auto clip = container.as<ZClip>())
        owner = fmt::format("{}:{}", clip->libObj().opt("fileName"), clip->mcName());

    // Looking again without a type tells a child of the wrong class from one that is missing.
    if (const auto found = childAt(container, path))
        fail("The child \"{}\" of {} is of the wrong kind, a {}", path, owner, found->className());
    fail("No child \"{}\" in {}", path, owner);
}

void setChildText(const Ref<DisplayObject>& container, std::string_view path, const Value& text) {
    guard(kErrorLabel, [&] { needChild<ZTextField>(container, path)->setText(text); });
}

void setChildVisible(const Ref<DisplayObject>& container, std::string_view path, bool visible) {
    guard(kErrorLabel, [&] { needChild(container, path)->setVisible(visible); });
}

void listenToChild(const Ref<DisplayObject>& container, std::string_view path, Key type,
                   const Function& listener) {
    guard(kErrorLabel, [&] { needChild(container, path)->addEventListener(type, listener); });
}

Rect areaRect(const Value& area) {
    return {area["x"].toNumber(), area["y"].toNumber(), area["w"].toNumber(), area["h"].toNumber()};
}

}  // namespace quorin
