/*
 * Builds one library object in memory and delivers it encoded as AMF3. Asking for a picture or
 * clip by name makes it on first use, along with whatever its layers ask for, and `made_` hands
 * back the same result from then on. Pictures gather by image group in `pictures_` and become
 * pages only at the end of `deliver`, when nothing can add to them any more. What the library
 * holds is offered to the workshop and what it expects from elsewhere is registered there as
 * needed, both under keys from `libraryKey`. `packLibraries` joins the source files and runs this
 * for each library in them.
 */
#include "clip/Library.h"

#include "clip/Clip.h"
#include "clip/Events.h"
#include "clip/Skeleton.h"
#include "platform/emitter/EmitterConfig.h"
#include "runtime/Strings.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Xml.h"
#include "sound/Recipe.h"

namespace quorin::pack {
namespace {

/// Pixels to a unit: one to one on a screen 1080 high, for content laid out 720 high.
constexpr double kUsualDensity = 1.5;
// The tile side, in pixels, for a picture that is too large for a page and names no `tile` itself.
constexpr int kUsualTileSide = 1020;
constexpr std::string_view kSoundLibrary = "SoundLib";
// `deliver` copies these into the library object under their own names.
constexpr std::string_view kRawKeys = "aliasImg inputScale globalProperty noAutoLoadEffect srcType";
constexpr size_t kUnnamedLength = 10;

// The name comes from the content, so two layers that describe the same thing share one entry in
// `made_`. The leading "~" tells `addClip` not to offer the clip to others.
std::string unnamed(const Node& source) {
    return "~" + source.digest().substr(0, kUnnamedLength);
}

/// Several files make one source; no name may stand in two of them.
Node joined(const Node& earlier, const Node& later) {
    // A section that is no map, such as `density`, may be set by one file only; maps such as
    // `clips` may be spread over several as long as their entries differ.
    for (const Node::Entry& section : later.entries()) {
        const Node known = earlier[section.name()];
        if (known && !known.isMap())
            section.key.refuse("\"{}\" is set at {} too", section.name(), known.place().text());
        if (!known) continue;

        for (const Node::Entry& entry : section.value.entries()) {
            const Node twin = known[entry.name()];
            if (twin) entry.key.refuse("\"{}\" is defined at {} too", entry.name(), twin.place().text());
        }
    }
    return later.merged(earlier, 2);
}

}  // namespace

// Artist and density are read from the member `source_`, as the parameter has been moved from by
// then. This relies on `source_` being declared before them in the class.
Library::Library(Workshop& workshop, Macros& macros, std::string folder, std::string name, Node source)
    : workshop_(workshop),
      macros_(macros),
      folder_(std::move(folder)),
      name_(std::move(name)),
      source_(std::move(source)),
      artist_(macros, source_["pictures"]),
      density_(source_["density"].numberOr(kUsualDensity)) {
    source_.allowOnly(
        fmt::format("pictures clips include sounds emitters skeletons rely skinOf density raw {}", kRawKeys));
}

void Library::deliver() {
    object_ =
        Value::record({{"fileName", fileNameOf(name_)}, {"scale", density_}, {"mcObjs", Value::record()}});
    workshop_.offer(libraryKey(name_), name_, source_);

    // Makes everything the library defines, whether or not a clip uses it. Entries that an earlier
    // clip already asked for come straight from `made_`.
    for (const std::string_view own : {"pictures", "clips"}) {
        for (const Node::Entry& entry : source_[own].entries()) require(entry.key);
    }
    // Brings in shared pictures and clips that no clip here asks for.
    for (const Node& name : source_["include"].oneOrMany()) require(name);
    for (const auto& [name, skeleton] : source_["skeletons"].entries()) {
        section("aliasObj").set(name.text(), skeletonEntry(*this, skeleton));
    }
    addSounds();
    // Must come before `addPages`, since an emitter can still add its picture to the pages.
    addEmitters();
    addDependencies();
    addPages();
    for (const Node::Entry& entry : source_.entries()) {
        if (isAmong(entry.name(), kRawKeys)) object_.set(entry.name(), entry.value.toValue());
    }
    addRaw(object_, source_["raw"]);

    workshop_.deliver(fmt::format("res/{}/{}.zmc", folder_, fileNameOf(name_)), amf3::encode(object_),
                      source_);
}

// The returned value shares its content with `object_`, so a caller's `set` lands in the library.
// Sections made here appear only once something is put in them.
Value Library::section(Key key) {
    if (!object_.has(key)) object_.set(key, Value::record());
    return object_[key];
}

// An own clip comes first, then a picture, then a shared clip. An own clip and an own picture of
// one name are refused, since the name could mean either. Shared clips are expanded here, as only
// the library's own source has been through the macros.
std::optional<Shown> Library::find(const std::string& name) {
    if (const auto known = made_.find(name); known != made_.end()) return known->second;

    const Node ownPicture = source_["pictures"][name];
    if (const Node clip = source_["clips"][name]) {
        if (ownPicture) clip.refuse("\"{}\" is the name of a picture too", name);
        return addClip(name, clip);
    }
    if (const Node picture = artist_.find(name)) return addPicture(name, picture);
    if (const Node clip = macros_.content().shared("clips", name)) return addClip(name, macros_.expand(clip));
    return std::nullopt;
}

Shown Library::require(const Node& name) {
    const auto shown = find(name.text());
    if (!shown) name.refuse("there is no picture or clip \"{}\"", name.text());
    return *shown;
}

// The test for clips under way must come first: `require` would start such a clip again, and
// `addClip` would refuse it as holding itself.
void Library::requireClip(const Node& name) {
    // A clip may start itself as an effect.
    if (!clipsUnderWay_.contains(name.text()) && require(name).isPicture)
        name.refuse("\"{}\" is no clip", name.text());
}

Shown Library::unnamedPicture(const Node& picture) {
    const std::string name = unnamed(picture);
    return made_.contains(name) ? made_[name] : addPicture(name, picture);
}

Shown Library::unnamedClip(const Node& clip) {
    const std::string name = unnamed(clip);
    return made_.contains(name) ? made_[name] : addClip(name, clip);
}

// An own emitter must name its `picture`. Any other name is split at the underscore, so
// "fire_spark" needs the emitter "spark" of the library "fire".
Shown Library::emitterPicture(const Node& name) {
    if (const Node own = source_["emitters"][name.text()]) return require(own.required("picture"));
    if (!text::contains(name.text(), "_")) name.refuse("there is no emitter \"{}\"", name.text());

    workshop_.need(libraryKey(text::before(name.text(), "_"), "emitter", text::after(name.text(), "_")),
                   fmt::format("emitter \"{}\"", name.text()), name);
    // The real picture lies in the other library, so the layer gets one described by nothing but a
    // size of 2.
    return unnamedPicture(Node::scalar(name.place(), "2").under("size"));
}

// Enters nothing in `made_` or `pictures_`, so each call draws again and `addPages` does not pack
// the result.
std::optional<Art> Library::drawApart(const std::string& name) {
    const Node picture = artist_.find(name);
    return picture ? std::optional(artist_.draw(picture, density_)) : std::nullopt;
}

void Library::needEffect(const std::string& library, const std::string& clip, const Node& where) {
    // This name stands for the blade light of the fighter's damage type.
    if (library == "daoguang") return;
    // The key has the same form as the one `addClip` offers, which is how the two are matched.
    workshop_.need(libraryKey(library, "clip", clip), fmt::format("clip \"{}\" in \"{}\"", clip, library),
                   where);
}

// With no library given, an own sound wins and needs nothing from outside; otherwise the sound is
// expected in `kSoundLibrary`. A library that is given is taken at its word, even when it is this
// one.
MaybeText Library::findSound(const std::string& library, const std::string& name, const Node& where) {
    if (library.empty() && source_["sounds"][name]) return std::nullopt;

    const std::string holder = library.empty() ? std::string(kSoundLibrary) : library;
    workshop_.need(libraryKey(holder, "sound", name), fmt::format("sound \"{}\" in \"{}\"", name, holder),
                   where);
    return holder;
}

Shown Library::addPicture(const std::string& name, const Node& picture) {
    const Art art = artist_.draw(picture, density_);
    const bool isTooLarge = std::max(art.pixels->width(), art.pixels->height()) > AtlasPage::kLargestPicture;
    // A written `tile` cuts up even a picture that would fit on a page.
    if (picture["tile"] || isTooLarge) {
        const int side = picture["tile"] ? picture["tile"].whole() : kUsualTileSide;
        // A side of 0 would keep the loops in `addTiles` from ever moving on.
        if (side < 1 || side > AtlasPage::kLargestPicture)
            picture["tile"].refuse("no page holds such a tile");
        addTiles(name, art, side, picture);
    } else {
        addToPage({name, art}, picture);
    }
    // The layer sees one picture with its whole box, whether or not it was cut into tiles.
    return made_[name] = {name, true, art.box};
}

void Library::addTiles(const std::string& name, const Art& art, int side, const Node& picture) {
    const Rect whole = art.pixels->rect();
    // Turns pixels into units. Tile boxes are therefore counted from the picture's top-left
    // corner, not from its origin.
    const Matrix toUnits = Matrix::scaling(art.box.width / whole.width, art.box.height / whole.height);
    const Value tiles = Value::list();
    // Steps in pixels, and the intersection trims the last row and column. A picture of 2100 by
    // 900 with side 1020 gives three tiles, the last 60 wide.
    for (double y = 0; y < whole.height; y += side) {
        for (double x = 0; x < whole.width; x += side) {
            const Rect area = Rect{x, y, double(side), double(side)}.intersection(whole);
            // The count before the push numbers the tiles from 0: name~0, name~1 and so on. The
            // list in `clipping` ties them back to the picture's name.
            const NamedArt tile{fmt::format("{}~{}", name, tiles.size()),
                                {art.pixels->cropped(area), toUnits.transformRect(area)}};
            addToPage(tile, picture);
            // The engine divides a tile's place by the library's scale.
            tiles.push(Value::record(
                {{"name", tile.name}, {"x", tile.art.box.x * density_}, {"y", tile.art.box.y * density_}}));
        }
    }
    // Only now, as every tile is cropped from these pixels. The tiles' own pixels live on until
    // `addPages`.
    art.pixels->dispose();
    section("clipping").set(name, tiles);
}

// For a tiled picture this runs once per tile, so group and opacity are noted under the tile
// names.
void Library::addToPage(const NamedArt& art, const Node& picture) {
    pictures_[picture["page"].textOr("")].push_back(art);
    if (picture["opaque"].isOn()) section("jpgGroup").set(art.name, true);
    if (picture["group"]) section("otherGroup").set(art.name, picture["group"].text());
}

Shown Library::addClip(const std::string& name, const Node& clip) {
    // The name stays in the set while the clip is built, and building makes the clips it shows. If
    // a shows b and b shows a, the second insertion of a fails here; without it the two would call
    // each other without end.
    if (!clipsUnderWay_.insert(name).second) clip.refuse("the clip \"{}\" holds itself", name);
    const Clip built(*this, clip);
    clipsUnderWay_.erase(name);

    section("mcObjs").set(name, built.record());
    if (!name.starts_with('~')) workshop_.offer(libraryKey(name_, "clip", name), name, clip);
    // Entered only after the clip is complete, because its bounds are not known earlier.
    return made_[name] = {name, false, built.bounds()};
}

void Library::addSounds() {
    for (const Node::Entry& sound : source_["sounds"].entries()) {
        section("sObj").set(sound.name(), make<Bytes>(mp3Of(workshop_, sound.value)));
        workshop_.offer(libraryKey(name_, "sound", sound.name()), sound.name(), sound.key);
    }
}

void Library::addEmitters() {
    for (const auto& [name, emitter] : source_["emitters"].entries()) {
        emitter.allowOnly("picture xml");
        const Node xml = emitter.required("xml");
        try {
            // Parsed only as a check, so that bad XML is reported at its place in the source. The
            // library stores the text as written.
            EmitterConfig::parse(*Xml::parse(xml.text()));
        } catch (const Error& error) {
            xml.refuse("{}", error.what());
        }
        // The name is one of the own emitters, so this yields their `picture` and puts it on the
        // pages if it is not there yet.
        section("pObj").set(name.text(),
                            Value::record({{"xml", xml.text()}, {"imgName", emitterPicture(name).libName}}));
        workshop_.offer(libraryKey(name_, "emitter", name.text()), name.text(), name);
    }
}

// Paths are built from "folder/name". The needed file is looked up in lower case, while the path
// written into the library keeps its case. Several `rely` entries are joined with ";", and without
// any the key is left out.
void Library::addDependencies() {
    const auto pathOf = [&](const Node& other) {
        const std::string path = fmt::format("/{}/{}.zmc", text::beforeLast(other.text(), "/"),
                                             fileNameOf(text::afterLast(other.text(), "/")));
        workshop_.need("file:res" + text::toLower(path), fmt::format("library \"{}\"", other.text()), other);
        return path;
    };
    std::vector<std::string> rely;
    for (const Node& other : source_["rely"].oneOrMany()) rely.push_back(pathOf(other));
    if (!rely.empty()) object_.set("rely", text::join(rely, ";"));
    if (source_["skinOf"]) object_.set("moveData", pathOf(source_["skinOf"]));
}

void Library::addPages() {
    const Value images = Value::list();
    for (const auto& [group, pictures] : pictures_) {
        for (AtlasPage& page : packPages(pictures)) {
            // Numbered across all groups, so page names stay unique within the library.
            const std::string name = fmt::format("page{}", images.size());
            const Value image = Value::record({{"name", name},
                                               {"xmlStr", page.xml(name + ".png")},
                                               {"imgName", name + ".png"},
                                               {"imgBa", make<Bytes>(std::move(page.png))}});
            if (!group.empty()) image.set("groupName", group);
            images.push(image);
        }
        // The pages hold their own encoded image by now, so the group's pixels can go.
        for (const NamedArt& picture : pictures) picture.art.pixels->dispose();
    }
    object_.set("imgArr", images);
}

// `paths` must not be empty: the first one gives the folder and, for a single library, the name.
// From "clips/fight/hero.yml" the first folder is cut off, leaving folder "fight" and name "hero".
void packLibraries(Workshop& workshop, const std::vector<std::string>& paths) {
    const std::string path = text::after(paths.front(), "/");
    if (!text::contains(path, "/"))
        workshop.content().top(paths.front()).refuse("a library lies in a sub-folder");
    const std::string folder = text::beforeLast(path, "/");

    Node source;
    for (const std::string& part : paths) source = joined(source, workshop.content().parse(part));
    Macros macros(workshop.content(), source);
    const Node body = macros.body();
    // Without `libraries` the whole body is one library; with it, each entry becomes a library of
    // its own in the same folder, and they share the macros.
    if (!body["libraries"]) {
        Library(workshop, macros, folder, text::before(text::afterLast(path, "/"), "."), body).deliver();
        return;
    }
    body.allowOnly("libraries");
    for (const auto& [name, one] : body["libraries"].entries()) {
        Library(workshop, macros, folder, name.text(), one).deliver();
    }
}

}  // namespace quorin::pack
