/*
 * Operates on a library held as a record: `imgArr` lists its pictures, `ts` the cut textures,
 * `aliasObj` the skeletons and `pObj` the particles. A picture needs its atlas from `parseAtlas`
 * before `setPage` can cut it into `ts`. Skeleton pages are then filled from those textures or
 * from pictures of their own, and `buildSkeletonAtlases` has to come last for them, because it
 * removes the pages. `dispose` takes the result apart.
 */
#include "tooles/assets/textures/LibraryPages.h"

#include <algorithm>

#include "platform/gpu/RootTexture.h"
#include "platform/gpu/SubTexture.h"
#include "platform/skeleton/SkeletonAtlas.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "runtime/codec/Xml.h"
#include "tooles/assets/LoadEntry.h"
#include "tooles/assets/TextureRestore.h"
#include "tooles/assets/textures/UNTexture.h"

namespace quorin {

void SkeletonPage::fill(const Ref<Texture>& texture, const Ref<TextureRestore>& restore) const {
    // A page of 100 by 50 on a texture of 128 by 64 becomes a view of the top left 100 by 50.
    // Without a given size the texture is used as it is.
    const bool hasMargins = w != 0 && h != 0 && texture->width() != w && texture->height() != h;
    skeleton["p"].set(name, hasMargins ? Ref<Texture>(make<SubTexture>(texture, Rect{0, 0, w, h})) : texture);
    // Without a restore the texture belongs to someone else, such as the library's own pages, so
    // it stays out of `trArr`, whose textures are freed with the skeleton.
    if (!restore) return;

    if (skeleton["trArr"].isAbsent()) skeleton.set("trArr", Value::list());
    skeleton["trArr"].push(restore);
}

namespace LibraryPages {
namespace {

// True until `buildSkeletonAtlases` has dealt with the skeleton. That step removes `a` even after
// a failure, so a broken skeleton is not tried twice.
bool awaitsAtlas(const Value& skeleton) {
    return skeleton.isRecord() && skeleton["skeletonAtlas"].isAbsent() && skeleton["a"].isPresent();
}

void disposeSkeleton(const Value& skeleton) {
    if (!skeleton.isRecord()) return;

    for (const Value& item : skeleton["trArr"].items()) {
        const auto restore = item.as<TextureRestore>();
        // Fetched before the restore is disposed, so that the texture can be freed afterwards
        // whatever the restore lets go of.
        const auto texture = restore->texture();
        restore->dispose();
        if (texture) texture->dispose();
    }
    skeleton.remove("trArr");
    if (const auto atlas = skeleton["skeletonAtlas"].as<Object>()) atlas->dispose();
}

}  // namespace

double scaleOf(const Value& library) {
    const double scale = library["scale"].toNumber();
    // The comparison also turns NaN into 1.
    return scale > 0 ? scale : 1;
}

std::string pictureFolder(const LoadEntry& entry) {
    const std::string_view path = entry.path;
    const char separator = text::contains(path, "/") || !text::contains(path, "\\") ? '/' : '\\';
    // With a library named `main`, `res/ui/main.x` gives `res/ui/main/`. In a path without a
    // separator `rfind` finds nothing, adding 1 wraps to 0, and the result is just `main/`.
    return fmt::format("{}{}{}", path.substr(0, path.rfind(separator) + 1), entry.obj["fileName"], separator);
}

int countSteps(const Value& library) {
    int steps = 0;
    // An image without `xmlStr` takes two steps, one for its atlas file and one for the picture.
    // One image of each kind and a skeleton with three pages given as text make 1 + 2 + 3 = 6.
    for (const Value& image : library["imgArr"].items()) steps += image["xmlStr"] ? 1 : 2;
    for (const Value& skeleton : library["aliasObj"].items()) {
        if (!awaitsAtlas(skeleton)) continue;
        for (const Value& page : skeleton["p"].items()) steps += page.isText();
    }
    return steps;
}

Ref<Texture> textureNamed(const Value& library, Key name) {
    if (!library.isRecord()) return nullptr;
    if (const Value entry = library["ts"].opt(name); entry.isPresent()) return entry["t"].as<Texture>();

    const Value images = library["imgArr"];
    // Searched from the end, so the later of two images with one name wins. An image whose texture
    // has not arrived gives null, and the search stops there.
    for (int i = images.size(); i-- > 0;) {
        if (images[i].opt("name") == name.view()) return images[i]["t"].as<Texture>();
    }
    return nullptr;
}

bool isPlanned(const Value& library, std::string_view name) {
    for (const Value& image : library["imgArr"].items()) {
        const auto atlas = image["xml"].as<Xml>();
        // `xml` is there from `parseAtlas` until `setPage` removes it, so pages already cut are
        // passed over.
        if (!atlas) continue;
        const auto isNamed = [&](const Ref<Xml>& child) { return child->attribute("name") == name; };
        if (image["name"] == name || std::ranges::any_of(atlas->children(), isNamed)) return true;
    }
    return false;
}

Ref<Xml> parseAtlas(const Value& image) {
    if (const auto parsed = image["xml"].as<Xml>()) return parsed;

    // `xml` may hold text that is still to be parsed, and goes before `xmlStr`. The parsed atlas
    // replaces it, so later calls return the same object.
    const Value markup = image["xml"] ? image["xml"] : image["xmlStr"];
    if (!markup) return nullptr;
    const auto atlas = Xml::parse(markup.view());
    image.set("xml", atlas);
    return atlas;
}

void setPage(const Value& library, const Value& image, const Ref<Texture>& texture) {
    if (!library["ts"].isRecord()) library.set("ts", Value::record());
    // The atlas must have been parsed, since `xml` is dereferenced unchecked. It can be removed
    // once the cutting is done.
    UNTexture::unTexture(texture, *image["xml"].as<Xml>(), library["ts"], scaleOf(library));
    image.set("t", texture);
    image.set("gpuMemory", texture->root().memory());
    image.remove("xml");
}

void enterAliases(const Value& library) {
    const Value ts = library["ts"];
    if (!ts.isRecord()) return;

    for (const auto& [alias, target] : library["aliasImg"].entries()) {
        // The alias shares the entry of its target; an alias whose target has no texture is left
        // out.
        if (const Value entry = ts.get(target); entry.isPresent()) ts.set(alias, entry);
    }
}

std::vector<Ref<SkeletonPage>> openSkeletonPages(const Value& library) {
    std::vector<Ref<SkeletonPage>> open;
    for (const Value& skeleton : library["aliasObj"].items()) {
        if (!awaitsAtlas(skeleton)) continue;

        for (const auto& [name, source] : skeleton["p"].entries()) {
            // A page is a picture name, a record with `imgName` and a size, or already a texture.
            // Textures are skipped, so a new call lists just the pages that are still open.
            if (!source.isText() && !source.isRecord()) continue;
            const auto& page = open.emplace_back(make<SkeletonPage>());
            page->skeleton = skeleton;
            page->name = name;
            page->pictureName = (source.isText() ? source : source["imgName"]).str();
            if (source.isText()) continue;
            page->w = source["w"].numberOr(0);
            page->h = source["h"].numberOr(0);
        }
    }
    return open;
}

void fillSkeletonPages(const Value& library) {
    for (const auto& page : openSkeletonPages(library)) {
        // A page without a matching texture keeps its picture name and stays open for a later
        // attempt.
        if (const auto texture = textureNamed(library, page->pictureName)) page->fill(texture);
    }
}

void buildSkeletonAtlases(const Value& library) {
    for (const auto& [name, entry] : library["aliasObj"].entries()) {
        const Value skeleton = entry;
        if (!awaitsAtlas(skeleton)) continue;

        guard(fmt::format("skeletonAtlasErr:{} {} ", library["fileName"], name), [&] {
            skeleton.set("skeletonAtlas", make<SkeletonAtlas>(skeleton["a"].str(), skeleton["p"]));
        });
        // Removed after a failure as well, which ends the waiting of this skeleton. Textures read
        // for its pages stay reachable through `trArr`.
        skeleton.remove("p");
        skeleton.remove("a");
    }
}

void parseParticles(const Value& library) {
    for (const auto& [name, entry] : library["pObj"].entries()) {
        const Value particle = entry;
        // The parsed form replaces the text under the same key, so an entry that was parsed
        // earlier is passed by here.
        if (!particle.isRecord() || !particle["xml"].isText()) continue;

        const bool isParsed = guard(fmt::format("particleXmlErr:{} {} ", library["fileName"], name),
                                    [&] { particle.set("xml", Xml::parse(particle["xml"].view())); });
        if (!isParsed) library["pObj"].remove(name);
    }
}

void dispose(const Value& library) {
    if (!library.isRecord()) return;

    for (const Value& particle : library["pObj"].items()) {
        if (const auto texture = particle.opt("t").as<Texture>()) texture->dispose();
    }
    for (const Value& image : library["imgArr"].items()) {
        // The restore goes before the texture that it looks after. Both keys are taken out, so a
        // second call finds nothing to free in the image.
        disposeMember(image, "tr");
        disposeMember(image, "t");
    }
    for (const Value& skeleton : library["aliasObj"].items()) disposeSkeleton(skeleton);
    for (const Value& copy : library["tmpTexture"].items()) {
        if (const auto texture = copy.as<Texture>()) texture->dispose();
    }
}

void disposeMember(const Value& record, Key key) {
    if (!record.isRecord()) return;
    // A value that is no object is not disposed, but its key is removed all the same.
    if (const auto member = record[key].as<Object>()) member->dispose();
    record.remove(key);
}

}  // namespace LibraryPages
}  // namespace quorin
