/*
 * Keeps one catalog of fonts for the whole process and picks faces from it by name and style, or
 * by a character that they must contain. Registered fonts are searched before installed ones; the
 * latter are listed through Fontconfig on first need, and a file is opened only when its listing
 * is about to be chosen. find remembers its answers, and add has to discard them, because a new
 * font can change any of them. Callers hold plain references to faces, so the catalog lets go of
 * none, not even one that has been replaced.
 */
#include "platform/font/Fonts.h"

#include "platform/font/Face.h"
#include "runtime/Error.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <span>
#include <tuple>

namespace quorin::Fonts {
namespace {

/// The font that `scripts/setup` installs, so that text measures the same on every machine.
constexpr std::string_view kDefaultFamily = "WenQuanYi Micro Hei";
constexpr int kMaxFacesInFile = 64;

/// A face that can be named, whether or not it has been opened yet.
struct Listing {
    /// The first is its own; a family may have further names in other languages.
    std::vector<std::string> names;
    bool bold = false;
    bool italic = false;
    /// How far its width and weight are from the plain regular or bold.
    int oddness = 0;
    // Where open will find the file. It is empty for a registered font, which has its face from
    // the start, and after the first attempt to open.
    std::string path;
    int index = 0;
    // Set for installed fonts that state their coverage; for others the face itself has to be
    // asked.
    std::shared_ptr<FcCharSet> characters;
    std::shared_ptr<Face> face;
};

struct Catalog {
    std::vector<Listing> registered;
    std::vector<Listing> installed;
    bool hasListedInstalled = false;
    /// Faces whose place was taken; layouts may still point to them.
    std::vector<std::shared_ptr<Face>> replaced;
    // Keyed by the name and style asked for, which may differ from those of the face found.
    std::map<std::tuple<std::string, bool, bool>, Face*> found;
};

Catalog& catalog() {
    // Never destroyed: text objects that die at exit may still refer to its faces.
    static Catalog* const instance = new Catalog;
    return *instance;
}

int numberOf(const FcPattern* pattern, const char* property, int fallback) {
    // Fontconfig writes to the variable only when the property is there with the right type, so
    // otherwise the fallback remains.
    FcPatternGetInteger(pattern, property, 0, &fallback);
    return fallback;
}

Listing listingOf(const FcPattern* pattern) {
    Listing listing;
    FcChar8* text = nullptr;
    // A pattern holds one family name per index; the first index without one ends the loop.
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &text) == FcResultMatch; ++i) {
        listing.names.emplace_back(reinterpret_cast<const char*>(text));
    }
    if (FcPatternGetString(pattern, FC_FILE, 0, &text) == FcResultMatch) {
        listing.path = reinterpret_cast<const char*>(text);
    }
    if (FcCharSet* characters = nullptr;
        FcPatternGetCharSet(pattern, FC_CHARSET, 0, &characters) == FcResultMatch) {
        // FcCharSetCopy adds a reference to the set, which keeps it alive after installedListings
        // has destroyed the configuration. The deleter gives the reference back.
        listing.characters.reset(FcCharSetCopy(characters), FcCharSetDestroy);
    }
    const int weight = numberOf(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    listing.index = numberOf(pattern, FC_INDEX, 0);
    listing.bold = weight >= FC_WEIGHT_DEMIBOLD;
    // Oblique counts as italic too.
    listing.italic = numberOf(pattern, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    // A light (50), condensed (75) face is held against regular (80) and normal width (100), which
    // makes 30 + 25 = 55. The plain face has 0 and wins among equals.
    listing.oddness = std::abs(weight - (listing.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR)) +
                      std::abs(numberOf(pattern, FC_WIDTH, FC_WIDTH_NORMAL) - FC_WIDTH_NORMAL);
    return listing;
}

std::vector<Listing>& installedListings() {
    std::vector<Listing>& listings = catalog().installed;
    // The flag is set before the work, so a machine where Fontconfig fails is not asked again and
    // simply has no installed fonts.
    if (std::exchange(catalog().hasListedInstalled, true)) return listings;

    const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(),
                                                                       FcConfigDestroy);
    const FcFontSet* const fonts = config ? FcConfigGetFonts(config.get(), FcSetSystem) : nullptr;
    if (!fonts) return listings;
    for (const FcPattern* pattern : std::span(fonts->fonts, fonts->nfont)) {
        FcBool hasOutlines = FcFalse;
        FcPatternGetBool(pattern, FC_OUTLINE, 0, &hasOutlines);
        Listing listing = listingOf(pattern);
        // Sorting, describe and the list of fonts all read names[0], so a font without a name
        // cannot be let in. Bitmap fonts are left out because Face demands outlines.
        if (hasOutlines && !listing.names.empty()) listings.push_back(std::move(listing));
    }
    // Besides the order shown to callers, this puts faces of one name and style side by side,
    // which describe needs to drop repeats.
    std::ranges::sort(listings, {},
                      [](const Listing& l) { return std::tie(l.names[0], l.bold, l.italic, l.path); });
    return listings;
}

/// Null for a file that cannot be opened, which is tried only once.
Face* open(Listing& listing) {
    if (!listing.face && !listing.path.empty()) {
        // Emptying the path first is what marks the file as tried, whatever comes of it.
        const std::string path = std::exchange(listing.path, {});
        guard("openFontErr:" + path + " ", [&] { listing.face = Face::fromFile(path, listing.index); });
    }
    return listing.face.get();
}

/// Among the listings that are `wanted`, the nearest to the style that can be opened.
template <class Test>
Face* openNearest(std::vector<Listing>& listings, bool bold, bool italic, const Test& wanted) {
    std::vector<Listing*> candidates;
    for (Listing& listing : listings) {
        if (wanted(listing)) candidates.push_back(&listing);
    }
    // A missing style can be imitated; an unwanted one cannot be taken away.
    const auto distance = [](bool has, bool asked) { return has == asked ? 0 : asked ? 1 : 3; };
    // Asked for plain bold, a regular face scores 1 and a bold italic 3, so the regular one is
    // taken and thickened. Oddness settles ties, and after that the stable sort keeps the order of
    // the list.
    std::ranges::stable_sort(candidates, {}, [&](const Listing* l) {
        return std::pair(distance(l->bold, bold) + distance(l->italic, italic), l->oddness);
    });
    // Stops at the first that opens, so the files of the remaining candidates stay untouched.
    for (Listing* candidate : candidates) {
        if (Face* face = open(*candidate)) return face;
    }
    return nullptr;
}

Face* findNamed(std::string_view name, bool bold, bool italic) {
    const auto hasName = [lower = text::toLower(name)](const Listing& listing) {
        return std::ranges::any_of(listing.names,
                                   [&](const std::string& own) { return text::toLower(own) == lower; });
    };
    // A registered font of this name wins even where an installed one would match the style
    // better.
    Face* const face = openNearest(catalog().registered, bold, italic, hasName);
    return face ? face : openNearest(installedListings(), bold, italic, hasName);
}

Face* findCovering(char32_t code, bool bold, bool italic) {
    const auto covers = [code](const Listing& listing) {
        // Without a character set, only a face that is already open is asked. Opening every font
        // just to look for one character would be slow.
        return listing.characters ? FcCharSetHasChar(listing.characters.get(), code)
                                  : listing.face && listing.face->character(code).index != 0;
    };
    Face* const face = openNearest(catalog().registered, bold, italic, covers);
    return face ? face : openNearest(installedListings(), bold, italic, covers);
}

FontInfo describe(const Listing& listing, std::string type) {
    const char* const style =
        listing.bold ? (listing.italic ? "boldItalic" : "bold") : (listing.italic ? "italic" : "regular");
    return {listing.names[0], style, std::move(type)};
}

std::vector<FontInfo> describe(const std::vector<Listing>& listings, const std::string& type) {
    std::vector<FontInfo> fonts;
    for (const Listing& listing : listings) fonts.push_back(describe(listing, type));
    // std::unique compares neighbours only. Among sorted installed fonts that merges faces that
    // differ just in weight or width, such as light and regular.
    fonts.erase(std::unique(fonts.begin(), fonts.end()), fonts.end());
    return fonts;
}

auto isLike(const Listing& one) {
    // Holds a reference to `one`, which must outlive the returned test.
    return [&one](const Listing& other) {
        return one.names == other.names && one.bold == other.bold && one.italic == other.italic;
    };
}

}  // namespace

std::vector<FontInfo> add(std::string bytes, std::string_view name) {
    // All faces of a collection share this one buffer, and each keeps it alive.
    const auto file = std::make_shared<const std::string>(std::move(bytes));
    std::vector<Listing> listings;
    for (int index = 0, count = 1; index < count; ++index) {
        const std::shared_ptr<Face> face = Face::fromBytes(file, index);
        // The number of faces is known only once the first is open, so the loop starts with a
        // count of 1 and corrects it: a collection of three goes on to indices 1 and 2.
        count = std::min(face->siblings(), kMaxFacesInFile);
        const Listing listing{.names = {name.empty() ? face->family() : std::string(name)},
                              .bold = face->isBold(),
                              .italic = face->isItalic(),
                              .face = face};
        // With a name given for the whole file, several of its faces may end up alike; the first
        // of them stays.
        if (std::ranges::none_of(listings, isLike(listing))) listings.push_back(listing);
    }

    // The catalog is touched only from here on, when every face has opened, so a throw above
    // leaves it as it was.
    Catalog& all = catalog();
    for (const Listing& listing : listings) {
        if (const auto old = std::ranges::find_if(all.registered, isLike(listing));
            old != all.registered.end()) {
            // The new face takes over the old one's place in the list, and the old one stays alive
            // for those who still refer to it.
            all.replaced.push_back(std::exchange(old->face, listing.face));
        } else {
            all.registered.push_back(listing);
        }
    }
    // A remembered answer may be a replaced face, or a fallback for a name that now exists.
    all.found.clear();
    return describe(listings, "embedded");
}

std::vector<FontInfo> registered() {
    return describe(catalog().registered, "embedded");
}

std::vector<FontInfo> installed() {
    return describe(installedListings(), "device");
}

Face& find(const std::string& name, bool bold, bool italic) {
    // A reference to the map's entry, so whichever step below succeeds is remembered. After a
    // failure the entry stays null and the next call searches again.
    Face*& face = catalog().found[{name, bold, italic}];
    if (!face) face = findNamed(name, bold, italic);
    if (!face) face = findNamed(kDefaultFamily, bold, italic);
    // With the default font absent, one that has Chinese characters is preferred to one that has
    // merely Latin letters.
    if (!face) face = findCovering(U'字', bold, italic);
    if (!face) face = findCovering(U'a', bold, italic);
    if (!face) fail("no font is installed; scripts/setup installs one");
    return *face;
}

Face& findWith(char32_t code, Face& wanted) {
    if (wanted.character(code).index != 0) return wanted;
    Face& standard = find("", wanted.isBold(), wanted.isItalic());
    if (standard.character(code).index != 0) return standard;
    // This search is not remembered and goes through the listings at each call that gets this far.
    Face* const other = findCovering(code, wanted.isBold(), wanted.isItalic());
    // If no font has the character, the wanted face shows its box for index 0.
    return other ? *other : wanted;
}

}  // namespace quorin::Fonts
