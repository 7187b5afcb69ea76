#include "game/plugin/story/GamePluginStory.h"

#include "runtime/Function.h"
#include "runtime/Guard.h"

namespace quorin::GamePluginStory {

void getStoryLoadArr(const Value&, const Function&, const Value&) {
    notBuilt("GamePluginStory::getStoryLoadArr");
}

}  // namespace quorin::GamePluginStory
