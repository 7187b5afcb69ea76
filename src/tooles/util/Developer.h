#pragma once

#include <string_view>

#include "runtime/Value.h"

/// Text commands and documentation, for the people who build and test the game.
namespace quorin::Util {

/// Clears the assets and the world, and starts the test scene "qualified.Class argument".
void test(std::string_view parameter);
/// Runs `teardown` when the next test scene is started, so that what a scene put on the stages or left
/// listening does not stay over the next one.
void addTestTeardown(const Function& teardown);

/// Runs "name argument argument…" against `pluginObj`. Null for an unknown name or a failure.
Value execPlugin(std::string_view str);
/// Runs "name parameter" against the console's commands. Null for an unknown name or a failure.
Value execCommand(std::string_view str);

/// Places for a developer to put a probe.
inline void intervalDebug() {}
inline void traceMemory() {}

/// Reads a signature such as "heal restores health(zg:ZGameSprite,num:int=5 how much):Boolean whether it did"
/// into {name, desc, parameterArr: [{name, type, def_optional, desc}], ret, retDesc}. Null for a text that is
/// no signature.
Value parseClassDocStr(std::string_view str);

}  // namespace quorin::Util
