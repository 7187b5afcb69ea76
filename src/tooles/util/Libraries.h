#pragma once

#include <string_view>
#include <vector>

#include "runtime/Value.h"

namespace quorin {

class DisplayObject;
class Texture;
class ZGameSprite;

/// One piece of a picture, and its offset in the library's units.
struct TexturePiece {
    Ref<Texture> t;
    double x = 0;
    double y = 0;
};

}  // namespace quorin

/// Clips, actors and textures out of loaded libraries. Missing data gives null or nothing, never an error.
namespace quorin::Util {

// `libObj` is a library object or the name of a loaded one; an empty `mcName` means "root".

/// A `ZClip`, or else a `ZSkeletonClip`; `IMovieDisplay::of` plays either.
Ref<DisplayObject> newMovieDisplay(const Value& libObj, std::string_view mcName = {});
/// An actor of the class that the clip's `className` names, or a default fighter. It is in no world yet. The
/// constructor that an actor class lists must take (libObj, mcName, initObj).
Ref<ZGameSprite> newPerson(const Value& libObj, std::string_view mcName = {}, const Value& initObj = {});
/// The clip record. Here there is no default name.
Value getMcObject(const Value& libObj, Key mcName);

// These take a library object only.

Ref<Texture> getTextureByName(const Value& libObj, Key name);
/// One piece for a plain picture. Of a picture that was cut up, the pieces from the last to the first, as far
/// as their textures are there.
std::vector<TexturePiece> getTextureArrByName(const Value& libObj, Key name);
/// The library lies in one of the folders that are kept loaded while `isHoldDirLib` is on.
bool checkHoldDirLib(const Value& libObj);

/// With a name: files `obj` as that branch of the stored table at `path`, and gives the table. Without one:
/// hands the table's branches to `obj`, and gives that.
Value addBranch(std::string_view path, const Value& obj, const MaybeText& branch = {});

}  // namespace quorin::Util
