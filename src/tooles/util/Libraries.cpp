/*
 * Builds clips, actors and textures from library records, reading with opt so that a missing step
 * ends in null or an empty result. The clip functions first pass their library through libraryOf,
 * which lets callers give a name in its place. newPerson finds the clip record with getMcObject
 * and lets it choose the actor's class. checkHoldDirLib rests on residentFolders, which rewrites
 * its staticObj entry on first use.
 */
#include "tooles/util/Libraries.h"

#include "game/hero/persons/RMBasicPerson.h"
#include "movie/ZSkeletonClip.h"
#include "platform/gpu/Texture.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/State.h"

namespace quorin::Util {
namespace {

constexpr std::string_view kMainClip = "root";
constexpr std::string_view kDefaultPersonClass = "com.velkor.quorin.game.hero.persons.RMBasicPerson";
constexpr std::string_view kResourceRoot = "/res/";
constexpr Key kResidentFolders = "常驻资源文件夹";

const auto kMembers = defineStatics("tooles.Util")
                          .staticFunction("newMovieDisplay", newMovieDisplay)
                          .staticFunction("newPerson", newPerson)
                          .staticFunction("getMcObject", getMcObject)
                          .staticFunction("getTextureByName", getTextureByName)
                          .staticFunction("addBranch", addBranch);

Value libraryOf(const Value& libObj) {
    return libObj.isText() ? ZAssetManager::getInstance()->getLibObj(libObj.view()) : libObj;
}

std::string firstKey(const Value& record) {
    for (const auto& [key, value] : record.entries()) return key.str();
    return {};
}

// A class name that is not found is logged as an error and replaced by the default, so a wrong
// name in the data still gives an actor.
Ref<ClassInfo> personClass(const Value& mcObj) {
    const std::string name = mcObj.opt("property").opt("className").textOr(kDefaultPersonClass);
    if (auto named = getClassByString(name)) return named;

    Log::debug("没有找到类:" + name, Log::ERROR);
    return ClassInfo::find(kDefaultPersonClass);
}

/// The designers' "person;effect" is split on its first use, and kept as a list. Null when there is none.
Ref<List> residentFolders() {
    const Value entry = staticObj[kResidentFolders];
    if (!entry.view().empty()) {
        // The list takes the place of the text under the same key, so later calls find it ready
        // and do not split again.
        staticObj.set(kResidentFolders, text::split(entry.view(), ";"));
    } else if (entry.isPresent() && !entry.isList()) {
        // An entry that is neither filled text nor a list, such as an empty text, is removed so
        // that the read below gives null.
        staticObj.remove(kResidentFolders);
    }
    return staticObj[kResidentFolders].as<List>();
}

}  // namespace

Ref<DisplayObject> newMovieDisplay(const Value& libObj, std::string_view mcName) {
    const Value library = libraryOf(libObj);
    // Without mcObjs nothing is made, even if the library has skeletons.
    if (library.opt("mcObjs").isAbsent()) return nullptr;

    std::string name(mcName.empty() ? kMainClip : mcName);
    // An ordinary clip takes precedence over a skeleton of the same name.
    if (library["mcObjs"][name].isPresent()) return make<ZClip>(library, name);

    const Value skeletons = library["aliasObj"];
    // No clip is called "root" here, so the default becomes the first skeleton listed.
    if (name == kMainClip) name = firstKey(skeletons);
    if (skeletons.opt(name).opt("skeletonAtlas").isPresent()) return make<ZSkeletonClip>(library, name);
    return nullptr;
}

Ref<ZGameSprite> newPerson(const Value& libObj, std::string_view mcName, const Value& initObj) {
    const Value library = libraryOf(libObj);
    if (mcName.empty()) mcName = kMainClip;
    // A skin has no clips of its own: it dresses those of the library that it names, and the clip is found
    // there. Else every clip of a skin but its default one would come out as the default one.
    const Value dressed = library.opt("moveDataObj");
    const Value mcObj = getMcObject(dressed.isPresent() ? dressed : library, mcName);
    // Without a name the actor falls back on its default clip.
    const Value clipName = mcObj.isPresent() ? Value(mcName) : nullptr;
    // The actor gets the library it was asked for, not the dressed one, which served only to find
    // the clip record.
    return personClass(mcObj)->createAs<ZGameSprite>(library, clipName, initObj);
}

Value getMcObject(const Value& libObj, Key mcName) {
    const Value mcObj = libraryOf(libObj).opt("mcObjs").opt(mcName);
    // An absent record is turned into an explicit null.
    return mcObj.isPresent() ? mcObj : nullptr;
}

Ref<Texture> getTextureByName(const Value& libObj, Key name) {
    return libObj.opt("ts").opt(name).opt("t").as<Texture>();
}

std::vector<TexturePiece> getTextureArrByName(const Value& libObj, Key name) {
    if (auto whole = getTextureByName(libObj, name)) return {{.t = std::move(whole)}};

    std::vector<TexturePiece> pieces;
    const Value cuts = libObj.opt("clipping").opt(name);
    for (int i = cuts.size() - 1; i >= 0; --i) {
        const Value cut = cuts[i];
        auto texture = getTextureByName(libObj, cut.opt("name").toKey());
        // Stops at the first gap instead of skipping it: of cuts 0 to 3 with the texture of 1
        // missing, only 3 and 2 are returned.
        if (!texture) break;
        pieces.push_back({std::move(texture), cut["x"].numberOr(0), cut["y"].numberOr(0)});
    }
    return pieces;
}

bool checkHoldDirLib(const Value& libObj) {
    if (!isHoldDirLib()) return false;
    const auto folders = residentFolders();
    const Value path = libObj.opt("path");
    if (!folders || !path.isText()) return false;

    // The path is taken to start with the resource root, which is cut off by length:
    // "/res/person/a" leaves "person/a", and the folder compared is "person".
    const std::string below = text::substring(path.view(), kResourceRoot.size());
    return folders->contains(text::contains(below, "/") ? text::before(below, "/") : "");
}

Value addBranch(std::string_view path, const Value& obj, const MaybeText& branch) {
    Value table = ZAssetManager::getInstance()->readJson(path);
    if (table.isAbsent()) table = Value::record();

    if (!branch) {
        // Here obj is changed in place, and keeps what it has when the table holds no branches.
        if (table["branch"].isPresent()) obj.set("branch", table["branch"]);
        return obj;
    }
    if (table["branch"].isAbsent()) table.set("branch", Value::record());
    // An earlier branch of the same name is replaced. Nothing is written to the path here; the
    // caller gets the changed table.
    table["branch"].set(*branch, obj);
    return table;
}

}  // namespace quorin::Util
