#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/time/Timer.h"
#include "runtime/Object.h"

namespace quorin {

class BasicPerson;
class DisplayObject;
class KeyEvent;
class ZWorld;

/// What the developer test scenes share: their queue of libraries, their world and their fighters.
namespace SceneKit {

/// The scenes live in this package, and are found by their full names.
inline constexpr std::string_view kPackage = "com.velkor.quorin.test.";

/// Queues a library, a table or a book; a name without an ending gets ".zmc".
void queue(std::string_view name, std::string_view dir, const Function& retFun = nullptr,
           const Value& par = nullptr);
/// Starts the queue and calls `done` when all of it is there; with `isShowLoading` the loading overlay shows
/// meanwhile.
void loadAll(std::function<void()> done, bool isShowLoading = false);
Value library(std::string_view name);

/// A world of the scene library on the stage, in place of the live one.
Ref<ZWorld> makeWorld(const Value& libraryOrName);
/// A fighter of the library, of the class that its clip names.
Ref<BasicPerson> person(const Value& libraryOrName);
/// Adds the fighter to the world on a lane, at a design distance from the left.
void place(const Ref<ZWorld>& world, const Ref<BasicPerson>& fighter, double x, int line = 1);
/// The player's fighter: followed by the camera and driven by the keyboard, with the pad `pad` if given.
void drive(const Ref<BasicPerson>& fighter, std::string_view pad = {});
/// The developer drags the camera and zooms with the wheel.
void dragCamera(const Ref<ZWorld>& world);

/// Shows the loading overlay and runs `rebuild` a second after the last of a burst of pushed files, so that
/// tables pushed one after another rebuild a bench once. `timeout` holds the wait between calls.
void rebuildSoon(Timer::Id& timeout, std::function<void()> rebuild);

/// Calls `handle` for every key that goes down, until the next test scene starts.
void onKey(std::function<void(const KeyEvent&)> handle);

/// Runs `teardown` when the next test scene starts.
void atNextScene(std::function<void()> teardown);
/// What a scene shows outside its world goes when the next test scene starts.
void shownUntilNextScene(const Ref<DisplayObject>& shown);
/// The stage's background turns black, and the next test scene gets the colour back.
void blackenStage();

}  // namespace SceneKit
}  // namespace quorin
