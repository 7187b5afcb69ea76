#pragma once

#include <string_view>
#include <vector>

#include "runtime/Object.h"

namespace quorin {

class Image;
class StoryManager;

/// The entry object of the story plugin. It publishes the story functions in the shared function table,
/// keeps one story manager for each story array that runs, and owns the one-time reward marks, which keep a
/// story row from granting its reward twice before its story has reached its normal end.
class ZGamePlugin : public Object {
public:
    static constexpr std::string_view kQualifiedName = "game.ZGamePlugin";

    static Ref<ZGamePlugin> instance;

    /// Keeps the table, publishes the story functions, and registers the login step and the teardown.
    void init(const Value& lang, const Value& table);
    /// Disposes every manager, without telling the host.
    void dispose() override;

    /// The shared function table.
    Value pluginObj;

    // ---- Identity (ZGamePlugin.cpp; the rest of it is listed with the class) ----

    /// The plugin's icon picture, made on first request.
    Ref<Image> getIco();

    // ---- Stories by array (ZGamePlugin.cpp) ----

    /// Replaces the manager of `arr`, runs its init pass, and gives it.
    Ref<StoryManager> storyInit(const Value& arr, const Value& mo = {});
    void storyStart(const Value& arr, const Function& finRet = {}, const Value& argas = {});
    /// Ends the manager of `arr`, or every manager with none; tells the host first.
    void storyDispose(const Value& arr = {});
    void skip(const Value& arr = {});

    // ---- One-time reward marks (Marks.cpp) ----

    /// Whether the mark is stored; false without a story id.
    static bool isAddKey(const MaybeText& storyID, std::string_view key);
    static void addKey(const MaybeText& storyID, std::string_view key);
    static void removeStoryID(const MaybeText& storyID);

private:
    struct Registered {
        Value arr;
        Ref<StoryManager> manager;
    };

    /// The manager's finish: forgets the array, then calls the caller's callback.
    void storyFin(const Value& arr, const Function& finRet, const Value& argas);
    /// The login step; calls its completion at once.
    void initConn(const Function& finRet);
    void disposeAllHandle();
    Ref<StoryManager> findManager(const Value& arr) const;
    void forget(const Value& arr);

    std::vector<Registered> managers_;
    Function connFinRet_;
    Ref<Image> ico_;
};

}  // namespace quorin
