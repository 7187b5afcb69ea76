#include "game/plugin/story/ZGamePlugin.h"
#include "tooles/store/SaveLogic.h"

// The one-time reward marks of stories, kept whole in the per-user store: story id to its marks.

namespace quorin {
namespace {

constexpr Key kStoreKey = "storyCatch";

/// The stored marks; an empty object is stored at the first read.
Value storedMarks() {
    const auto store = SaveLogic::getInstance();
    Value marks = store->getObject(kStoreKey);
    if (!marks.isRecord()) {
        marks = Value::record();
        store->saveObject(kStoreKey, marks);
    }
    return marks;
}

void saveMarks(const Value& marks) {
    SaveLogic::getInstance()->saveObject(kStoreKey, marks);
}

}  // namespace

bool ZGamePlugin::isAddKey(const MaybeText& storyID, std::string_view key) {
    if (!storyID) return false;
    return storedMarks().opt(*storyID).opt(key).truthy();
}

void ZGamePlugin::addKey(const MaybeText& storyID, std::string_view key) {
    if (!storyID) return;

    const Value marks = storedMarks();
    Value story = marks.opt(*storyID);
    if (!story.isRecord()) {
        story = Value::record();
        marks.set(*storyID, story);
    }
    if (story.opt(key).truthy()) return;
    story.set(key, true);
    saveMarks(marks);
}

void ZGamePlugin::removeStoryID(const MaybeText& storyID) {
    if (!storyID) return;

    const Value marks = storedMarks();
    if (marks.remove(*storyID)) saveMarks(marks);
}

}  // namespace quorin
