/*
 * Finds sounds by name, library or file path and hands them to PlaySound. playSound is the centre:
 * it asks getSound, which resolves aliases and the default library, and soundOfLibrary then takes
 * the bytes from either of two kinds of library. playSoundByString and playSoundFromStr only take
 * a text apart before calling it. Sounds from files go another way, through `soundPathCatch`, and
 * skip aliases and libraries.
 */
#include "tooles/util/Sounds.h"

#include <map>

#include "movie/sound/PlaySound.h"
#include "platform/audio/Sound.h"
#include "platform/module/Module.h"
#include "platform/storage/SafePath.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/DisplayLoader.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Chance.h"
#include "tooles/util/State.h"

namespace quorin::Util {
namespace {

// By full path. An entry stays until disposeAllSoundCatch closes it.
std::map<std::string, Ref<Sound>> soundPathCatch;

constexpr std::string_view kDefaultLibrary = "SoundLib";

/// Scripts give the options one by one.
Ref<SoundChannel> playSoundForScript(std::string_view soundName, const MaybeText& libName, int type,
                                     double position, double volume, const MaybeText& group,
                                     const Function& finRet, const std::vector<Value>& argas,
                                     double startTime, double endTime, double eIn, double eOut, int loopNum) {
    // The options are filled by position, so this order must match the fields of PlayOptions.
    return playSound(soundName, libName,
                     {type, position, volume, group, finRet, argas, startTime, endTime, eIn, eOut, loopNum});
}

const auto kMembers = defineStatics("tooles.Util")
                          .staticFunction("playSound", playSoundForScript, {{}, {}, 0, 0, 1})
                          .staticFunction("playSoundByString", playSoundByString)
                          .staticFunction("playSoundFromStr", playSoundFromStr, {{}, {}, 1});

/// Each is decoded once, and kept by the mixer until the module is freed.
Ref<Sound> soundOfModule(const Ref<DisplayLoader>& module, std::string_view soundName) {
    // Makes an empty record the first time a module is asked, and finds the existing one after
    // that.
    const Value sounds = PlaySound::SoundBaCatch.try_emplace(module, Value::record()).first->second;
    if (sounds[soundName].isAbsent()) {
        const auto bytes = module->sounds().opt(soundName).as<Bytes>();
        // Ends in soundOfLibrary, whose guard turns the failure into a null sound.
        if (!bytes) fail("the module has no such sound");
        sounds.set(soundName, Sound::fromBytes(bytes->view()));
    }
    return sounds[soundName].as<Sound>();
}

// A library either carries raw bytes under "sObj" or is a loaded module. The bytes are tried
// first. With `isCheckOnly` a missing sound is no error and is not logged here.
Ref<Sound> soundOfLibrary(std::string_view soundName, const std::string& libName, bool isCheckOnly) {
    const Value library = ZAssetManager::getInstance()->getLibObj(libName);
    if (const auto bytes = library.opt("sObj").opt(soundName).as<Bytes>()) {
        return PlaySound::getSoundByByteArray(bytes);
    }

    const std::string where = fmt::format("声音名:{} 隶属库文件:{}", soundName, libName);
    const auto module = library.as<DisplayLoader>();
    if (!module) {
        if (!isCheckOnly) Log::debug("获取声音错误，声音没有找到 " + where, Log::ERROR);
        return nullptr;
    }
    Ref<Sound> sound;
    const auto take = [&] { sound = soundOfModule(module, soundName); };
    // `sound` is assigned only if soundOfModule returns, so after a failure it is still null.
    isCheckOnly ? guardQuietly(take) : guard(fmt::format("获取声音异常 {} ", where), take);
    return sound;
}

/// The shared library's code module; where none is loaded, the shared library that stands in its place, as
/// the sample content gives it.
std::string defaultLibrary() {
    static const std::string module = fmt::format("{}{}", kDefaultLibrary, Module::kExtension);
    static const std::string plain(kDefaultLibrary);
    const auto assets = ZAssetManager::getInstance();
    // The plain library is chosen only when the module is absent and the plain one is there. If
    // neither is loaded the module's name is returned, and the lookup then fails under that name.
    if (assets->getLibObj(module).isAbsent() && assets->getLibObj(plain).isPresent()) return plain;
    return module;
}

/// [the name or a list of names, the library if there is one]
Value parseSoundText(std::string_view str) {
    // The two notations have opposite orders. "hit;Lib" names the sound first, and "Lib:hit" the
    // library first; both give ["hit", "Lib"]. "Lib:a|b" gives [["a", "b"], "Lib"], a choice of
    // two sounds.
    if (!text::contains(str, ":")) {
        const auto parts = text::split(str, ";");
        return Value::list({parts[0], parts.size() > 1 ? Value(parts[1]) : nullptr});
    }
    const auto parts = text::split(str, ":");
    // A bar at the very start does not count as a choice, and the text is then kept whole.
    const bool isChoice = text::indexOf(parts[1], "|") > 0;
    return Value::list({isChoice ? Value(text::split(parts[1], "|")) : Value(parts[1]), parts[0]});
}

}  // namespace

Ref<Sound> getSound(std::string_view soundName, const MaybeText& libName, bool isCheckOnly) {
    // An alias applies only when the caller names no library, so naming one reaches a sound that
    // an alias would hide.
    const Value alias = libName ? Value() : PlaySound::aliasSoundObj.opt(soundName);
    const std::string name = alias ? alias["soundName"].str() : std::string(soundName);
    std::string library = alias ? alias["libName"].str() : libName.value_or("");
    // Also catches an empty library name, whether from the caller or from an alias.
    if (library.empty()) library = defaultLibrary();
    return soundOfLibrary(name, library, isCheckOnly);
}

Ref<SoundChannel> playSound(std::string_view soundName, const MaybeText& libName, PlayOptions options) {
    // Sounds of this group start even at volume 0, and play without a group. Others at volume 0
    // and type 0 are not started at all.
    if (options.group == kAroundSoundGroup) {
        options.group.reset();
    } else if (options.volume == 0 && options.type == 0) {
        return nullptr;
    }

    const auto sound = getSound(soundName, libName);
    if (!sound) {
        Log::debug("没有找到Sound", Log::ERROR);
        return nullptr;
    }
    // Looked up by the name the caller gave, not by the one the alias leads to.
    options.volume *= PlaySound::aliasVolume(soundName);
    return PlaySound::playSound(sound, options);
}

Ref<SoundChannel> playSoundByString(std::string_view str) {
    Ref<SoundChannel> channel;
    // The text has the form "library:name". A failure gives null.
    guardQuietly([&] { channel = playSound(text::piece(str, ":", 1), text::piece(str, ":", 0)); });
    return channel;
}

Ref<SoundChannel> playSoundFromStr(const Value& obj, Key name, double vs) {
    // The parsed list replaces the text in `obj`, so later calls skip the parsing, and other
    // readers of this field find a list.
    if (obj.opt(name).isText()) obj.set(name, parseSoundText(obj[name].view()));
    const Value parsed = obj.opt(name);
    if (!parsed.isList()) return nullptr;

    // Drawn anew on each call, so repeated plays vary.
    const Value soundName = parsed[0].isList() ? getRandomObj(parsed[0]) : parsed[0];
    Ref<SoundChannel> channel;
    // Without a library the text is null, and getSound falls back to aliases and the default
    // library.
    guardQuietly([&] { channel = playSound(soundName.str(), parsed[1].maybeText(), {.volume = vs}); });
    return channel;
}

Ref<SoundChannel> playSoundFromPath(std::string_view soundPath, const PlayOptions& options) {
    const std::string path(soundPath);
    // The file is opened before the entry is made, so a failure leaves nothing behind and the next
    // call tries again.
    if (!soundPathCatch.contains(path)) soundPathCatch.emplace(path, Sound::fromFile(path));
    return PlaySound::playSound(Ref(soundPathCatch.at(path)), options);
}

Ref<SoundChannel> playSoundFromName(std::string_view soundName, const PlayOptions& options) {
    // The test ignores case: "Hit.MP3" is kept, while "hit" becomes "hit.mp3".
    const bool hasExtension = text::contains(text::toLower(soundName), ".mp3");
    const std::string fileName = fmt::format("{}{}", soundName, hasExtension ? "" : ".mp3");
    return playSoundFromPath(joinSafely(tmpDirectoryPath + "/res/sound", fileName), options);
}

void disposeAllSoundCatch() {
    // The map is emptied first, so a sound asked for from now on is loaded afresh. Each close is
    // guarded on its own, so one failure does not keep the rest open.
    for (const auto& entry : std::exchange(soundPathCatch, {})) guardQuietly([&] { entry.second->close(); });
}

}  // namespace quorin::Util
