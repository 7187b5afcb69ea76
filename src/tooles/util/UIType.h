#pragma once

#include "runtime/Object.h"

namespace quorin {
class DisplayObject;
}

/// Whether the game's UI is shown, and the displays that fade out and in with it.
namespace quorin::Util {

/// None while the UI is hidden; "" at first. Writing it directly starts no fade and tells no listener.
extern MaybeText _currUIType;
inline const MaybeText& currUIType() {
    return _currUIType;
}
void setCurrUIType(const MaybeText& type);
void addUITypeModifyListener(const Function& listener);
void removeUITypeModifyListener(const Function& listener);

/// While the UI is hidden, the display is hidden at once. A clip leaves by itself when it is disposed.
void addUIDisplay(const Ref<DisplayObject>& display);
/// Leaves the display looking as it does now.
void removeUIDisplay(const Ref<DisplayObject>& display);

}  // namespace quorin::Util
