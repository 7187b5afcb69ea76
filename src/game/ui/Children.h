#pragma once

#include <string_view>

#include "platform/display/DisplayObject.h"

/// How a screen gets at what the designer drew. A `path` is an instance name, or several with "/" between
/// them: "格子1/num_txt". `ZUI` has the same as members.
namespace quorin {

namespace detail {
Ref<DisplayObject> childAt(const Ref<DisplayObject>& container, std::string_view path);
[[noreturn]] void failNoChild(const Ref<DisplayObject>& container, std::string_view path);
}  // namespace detail

/// For a child that may be missing: null when there is none, it is no `T`, or the container is null.
template <class T = DisplayObject>
Ref<T> findChild(const Ref<DisplayObject>& container, std::string_view path) {
    return detail::childAt(container, path).template as<T>();
}

/// For a child that must be there: throws an error that names the library, the clip and the child.
template <class T = DisplayObject>
Ref<T> needChild(const Ref<DisplayObject>& container, std::string_view path) {
    auto child = findChild<T>(container, path);
    if (!child) detail::failNoChild(container, path);
    return child;
}

// For a missing child these three log that error, and the screen goes on without it.

/// Any value is shown as its text.
void setChildText(const Ref<DisplayObject>& container, std::string_view path, const Value& text);
void setChildVisible(const Ref<DisplayObject>& container, std::string_view path, bool visible);
void listenToChild(const Ref<DisplayObject>& container, std::string_view path, Key type,
                   const Function& listener);

/// The box of an area record {x, y, w, h}.
Rect areaRect(const Value& area);

}  // namespace quorin
