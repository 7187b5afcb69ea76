#pragma once

#include "runtime/Function.h"

namespace quorin {

/// Builds the preload list of a story array: the model files that must be loaded before the story can run.
namespace GamePluginStory {

/// Hands the list of {model, dir} records to `storyInitRet`, followed by the elements of `argas`. Converts
/// the rows' models to their pinyin file names in place, once.
void getStoryLoadArr(const Value& arr, const Function& storyInitRet = {}, const Value& argas = {});

}  // namespace GamePluginStory

}  // namespace quorin
