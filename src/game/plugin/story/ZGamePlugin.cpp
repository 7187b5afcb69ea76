/*
 * Publishes the story functions in the shared table and pairs each running story array with its
 * manager. A caller comes in through storyInit or storyStart, and a finished manager comes back
 * through storyFin, which ends the story and then calls the caller's callback. The functions all
 * work on managers_, and an entry is taken out of it before its manager is disposed, so a call
 * that comes back during the disposal no longer finds it.
 */
#include "game/plugin/story/ZGamePlugin.h"

#include <algorithm>

#include "game/plugin/story/GamePluginStory.h"
#include "game/plugin/story/manager/StoryManager.h"
#include "logic/session/GameConnect.h"
#include "logic/story/StoryLogic.h"
#include "platform/display/Image.h"
#include "platform/gpu/Texture.h"
#include "platform/module/Module.h"
#include "platform/picture/PictureFile.h"
#include "platform/storage/File.h"
#include "platform/storage/Folders.h"
#include "plugins/PluginIdentity.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"

// The plugin's entry: the published story functions, the login step and the registry of managers.

namespace quorin {
namespace {

const auto kClass =
    definePlugin<ZGamePlugin>(ZGamePlugin::kQualifiedName, {.id = "MorvithKetheranChronicleGamePlugin",
                                                            .version = "0.0.186",
                                                            .name = "灰谷之誓剧情插件",
                                                            .needsRestart = true,
                                                            .hasOwnIco = true})
        .method("getIco", &ZGamePlugin::getIco);

constexpr std::string_view kInitLabel = "正在初始化剧情插件...";
/// The icon picture, among the application's own files.
constexpr std::string_view kIcoPath = "zres/gameplugins/story.png";

}  // namespace

Ref<ZGamePlugin> ZGamePlugin::instance;

void ZGamePlugin::init(const Value&, const Value& table) {
    instance = this;
    pluginObj = table;
    pluginObj.set("getStoryLoadArr", Function(GamePluginStory::getStoryLoadArr));
    pluginObj.set("storyInit", bind(&ZGamePlugin::storyInit));
    pluginObj.set("storyStart", bind(&ZGamePlugin::storyStart));
    pluginObj.set("storyDispose", bind(&ZGamePlugin::storyDispose));
    pluginObj.set("skip", bind(&ZGamePlugin::skip));
    GameConnect::addGameInitConnFun(bind(&ZGamePlugin::initConn), std::string(kInitLabel));
    ZAssetManager::getInstance()->addEventListener(ZAssetManager::EVENT_DISPOSE_ALL,
                                                   bind(&ZGamePlugin::disposeAllHandle));
}

void ZGamePlugin::initConn(const Function& finRet) {
    connFinRet_ = finRet;
    // The login flow knows a finished step by its own function.
    if (finRet) finRet(bind(&ZGamePlugin::initConn));
}

void ZGamePlugin::disposeAllHandle() {
    storyDispose();
}

Ref<Image> ZGamePlugin::getIco() {
    // The decoded picture is kept, so later calls give the same image without reading the file
    // again.
    if (ico_) return ico_;
    guard("getIcoErr:", [this] {
        const std::string bytes = File(Folders::application()).child(kIcoPath).read();
        ico_ = make<Image>(Texture::fromPicture(*decodePicture(bytes)));
    });
    return ico_;
}

Ref<StoryManager> ZGamePlugin::findManager(const Value& arr) const {
    const auto found =
        std::ranges::find_if(managers_, [&](const Registered& entry) { return entry.arr.same(arr); });
    return found != managers_.end() ? found->manager : nullptr;
}

void ZGamePlugin::forget(const Value& arr) {
    std::erase_if(managers_, [&](const Registered& entry) { return entry.arr.same(arr); });
}

Ref<StoryManager> ZGamePlugin::storyInit(const Value& arr, const Value& mo) {
    if (const auto earlier = findManager(arr)) {
        forget(arr);
        earlier->dispose();
    }
    const auto manager = make<StoryManager>(arr, mo);
    // Registered before init runs, so a lookup of the array during init already finds this
    // manager. If init throws a standard exception, the manager stays registered and is still
    // returned.
    managers_.push_back({arr, manager});
    try {
        manager->init();
    } catch (const std::exception& error) {
        Log::debug(fmt::format("StoryInitErr:{}", error.what()));
    }
    return manager;
}

void ZGamePlugin::storyStart(const Value& arr, const Function& finRet, const Value& argas) {
    auto manager = findManager(arr);
    // A story started without an earlier storyInit gets its init pass here, with a null mo.
    if (!manager) manager = storyInit(arr, nullptr);
    // The list holds storyFin's three parameters in order; argas stays one element here and is
    // spread out only when storyFin calls finRet.
    manager->start(bind(&ZGamePlugin::storyFin), Value::list({arr, finRet, argas}));
}

void ZGamePlugin::storyFin(const Value& arr, const Function& finRet, const Value& argas) {
    // Disposed before the callback, so a callback that starts the same array again gets a new
    // manager that this call does not tear down.
    storyDispose(arr);
    if (finRet) guardQuietly([&] { finRet.apply(fromValue<std::vector<Value>>(argas)); });
}

void ZGamePlugin::storyDispose(const Value& arr) {
    if (const auto host = StoryLogic::instance) host->storyDispose(arr);
    if (arr.isPresent()) {
        // This reference keeps the manager alive after forget drops the registry's own, so that it
        // can still be disposed.
        const auto manager = findManager(arr);
        forget(arr);
        if (manager) manager->dispose();
        return;
    }
    // A manager's end may come back here, so the registry is emptied first.
    for (const Registered& entry : std::exchange(managers_, {})) entry.manager->dispose();
}

void ZGamePlugin::skip(const Value& arr) {
    if (arr.isPresent()) {
        if (const auto manager = findManager(arr)) manager->skip();
        return;
    }
    // The loop runs over a copy, because a skip that ends a story erases its entry from managers_
    // through storyFin.
    const std::vector<Registered> all = managers_;
    for (const Registered& entry : all) entry.manager->skip();
}

void ZGamePlugin::dispose() {
    for (const Registered& entry : std::exchange(managers_, {})) entry.manager->dispose();
    if (const auto assets = ZAssetManager::instance)
        assets->removeEventListener(ZAssetManager::EVENT_DISPOSE_ALL, bind(&ZGamePlugin::disposeAllHandle));
    // Another plugin object may have taken the slot in its own init, and then it stays there.
    if (instance == this) instance = nullptr;
    Object::dispose();
}

}  // namespace quorin

QUORIN_MODULE_ROOT(quorin::ZGamePlugin)
