#include "tooles/util/State.h"

namespace {

// Set by the mere loading of the module, so its absence proves that none of this code ran.
[[maybe_unused]] const bool kIsMarked = (quorin::Util::pluginObj.set("isUpdatedPlugin", true), true);

}  // namespace
