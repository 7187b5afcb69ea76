#pragma once

#include <map>
#include <string>

#include "platform/display/Sprite.h"

namespace quorin {

/// A container that shows nothing and only finds displays by name, wherever they really are.
class VirtualDisplay : public Sprite {
public:
    /// Notes the child under its name, in place of any other of that name. It keeps its parent.
    Ref<DisplayObject> addChild(const Ref<DisplayObject>& child) override;
    Ref<DisplayObject> getChildByName(std::string_view childName) const override;
    /// Forgets the displays, which are not its own to dispose.
    void dispose() override;

private:
    std::map<std::string, Ref<DisplayObject>, std::less<>> byName_;
};

}  // namespace quorin
