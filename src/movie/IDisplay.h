#pragma once

#include <string_view>

#include "platform/display/DisplayObject.h"

namespace quorin {

/// What a clip needs of every display that it places for a layer: the layer, by which it orders its children,
/// and the link name (the library's name for a picture or clip), by which it finds, hides or replaces them.
class IDisplay {
public:
    /// The depth of a display that no layer placed. It takes no part in the ordering.
    static constexpr int kNoDepth = -1;

    /// Null when the display is of another kind.
    static IDisplay* of(const Ref<DisplayObject>& display) { return dynamic_cast<IDisplay*>(display.get()); }

    /// The index of the layer that placed it.
    virtual int img_depth() const = 0;
    virtual void setImg_depth(int depth) = 0;

    // The defaults below are those of a display that shows no link name.

    /// The link name that it shows now.
    virtual Text displayLibName() const { return {}; }
    virtual void setDisplayLibName(const Text& /*linkName*/) {}
    /// The link name that the clip data gave it, before any replacement.
    virtual Text displaySrcLibName() const { return {}; }
    /// Shows another link name, from a library given as an object or by name.
    virtual void setDisplayLinkName(std::string_view /*mcName*/, const Value& /*libObj*/) {}

protected:
    ~IDisplay() = default;
};

}  // namespace quorin
