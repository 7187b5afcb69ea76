#pragma once

#include <string>
#include <vector>

#include "runtime/Object.h"

namespace quorin {

class LoadEntry;
class Texture;
class TextureRestore;
class Xml;

/// A page of a skeleton that names its picture and still waits for the texture.
class SkeletonPage : public Object {
public:
    /// `restore` is for a texture that was read for this page, and is then freed with the skeleton.
    void fill(const Ref<Texture>& texture, const Ref<TextureRestore>& restore = nullptr) const;

    Value skeleton;
    Text name;
    std::string pictureName;
    /// The page's size in points, for a picture with margins; 0 when not given.
    double w = 0;
    double h = 0;
};

/// What every way of loading a library's pictures does to the library object.
namespace LibraryPages {

double scaleOf(const Value& library);
/// The folder beside an entry's library that holds its pictures, with the closing separator.
std::string pictureFolder(const LoadEntry& entry);
/// How many steps of progress its pictures make.
int countSteps(const Value& library);
/// A sub-texture, or else a whole page; null also for an absent library.
Ref<Texture> textureNamed(const Value& library, Key name);
/// An atlas that is parsed but not yet cut has a page or a picture of that name.
bool isPlanned(const Value& library, std::string_view name);

/// The atlas that an image entry carries, parsed into its `xml`; null when it has none. Throws for bad XML.
Ref<Xml> parseAtlas(const Value& image);
/// Gives an image entry its texture, and cuts the sub-textures of its atlas.
void setPage(const Value& library, const Value& image, const Ref<Texture>& texture);
void enterAliases(const Value& library);

std::vector<Ref<SkeletonPage>> openSkeletonPages(const Value& library);
/// Fills the open pages that name one of the library's own textures.
void fillSkeletonPages(const Value& library);
/// A skeleton that lacks a page is logged, and gets no `skeletonAtlas`.
void buildSkeletonAtlases(const Value& library);
/// A configuration that is no XML is logged, and taken out.
void parseParticles(const Value& library);

/// Frees every texture of a library. Anything that is no library is left alone.
void dispose(const Value& library);
/// Disposes the object that a record holds under `key`, and takes the key out.
void disposeMember(const Value& record, Key key);

}  // namespace LibraryPages
}  // namespace quorin
