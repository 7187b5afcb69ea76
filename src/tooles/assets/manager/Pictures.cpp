/*
 * Turns pictures that a library carries as bytes into textures, and applies colour adjustments to
 * single pictures. parseLib hands the library to an EmbeddedPictures object, whose step() looks
 * for the next undecoded picture, decodes it and is called again from the decoder's callback.
 * Atlas pictures come first, then skeleton pages, then particles, and the receiver is called when
 * no bytes are left. formatBitmapData stands apart from this and works on one picture at a time.
 */
#include <algorithm>

#include "platform/gpu/Texture.h"
#include "platform/gpu/filters/ColorMatrix.h"
#include "platform/picture/Picture.h"
#include "runtime/Lists.h"
#include "tooles/assets/BytearrayToDisplay.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/assets/textures/LibraryPages.h"
#include "tooles/util/Params.h"

namespace quorin {
namespace {

constexpr double kHalfTurn = 180;
constexpr double kFullAdjustment = 100;

/// Makes the textures of a library that carries its pictures as bytes, one picture after the other.
class EmbeddedPictures : public Object {
public:
    EmbeddedPictures(Value library, Function receFun, Value cs)
        : library_(std::move(library)), receFun_(std::move(receFun)), cs_(std::move(cs)) {}

    // Each call starts the search from the beginning, so progress rests on the bytes being gone
    // from their holder. The calls between the decoding stages run again after each particle
    // picture: with two of them, three times in all. They have to bear that.
    void step() {
        if (decodeAtlasPicture() || decodeSkeletonPage()) return;
        LibraryPages::fillSkeletonPages(library_);
        LibraryPages::buildSkeletonAtlases(library_);

        LibraryPages::parseParticles(library_);
        if (decodeParticlePicture()) return;

        LibraryPages::enterAliases(library_);
        if (receFun_) guard("parseLibErr:", [&] { receFun_(library_, cs_); });
    }

private:
    using Store = std::function<void(const Ref<Picture>&)>;

    bool decodeAtlasPicture() {
        for (const Value& image : lastFirst(library_["imgArr"])) {
            if (!image.opt("imgBa").isBytes()) continue;
            return decode(image, "imgBa", image["name"].str(), [this, image](const Ref<Picture>& picture) {
                // The atlas is parsed from xmlStr, so the text can go only afterwards. If there is
                // no atlas, the library does without this page.
                if (!LibraryPages::parseAtlas(image)) fail("it has no atlas");
                image.remove("xmlStr");
                LibraryPages::setPage(library_, image,
                                      Texture::fromPicture(*picture, LibraryPages::scaleOf(library_)));
            });
        }
        return false;
    }

    bool decodeSkeletonPage() {
        for (const Value& skeleton : library_["aliasObj"].items()) {
            const Value pages = skeleton.opt("p");
            for (const auto& [name, page] : pages.entries()) {
                if (!page.isBytes()) continue;
                return decode(pages, name, name.str(), [pages, name = name](const Ref<Picture>& picture) {
                    // Pages stay pictures here, not textures; fillSkeletonPages and
                    // buildSkeletonAtlases run once all of them are decoded.
                    pages.set(name, picture);
                });
            }
        }
        return false;
    }

    bool decodeParticlePicture() {
        for (const auto& [name, particle] : library_["pObj"].entries()) {
            if (!particle.opt("ba").isBytes()) continue;
            return decode(particle, "ba", name.str(), [particle = particle](const Ref<Picture>& picture) {
                particle.set("t", Texture::fromPicture(*picture));
            });
        }
        return false;
    }

    /// Decodes the bytes under `key`, which leave their holder whether or not they turn out to be a picture.
    bool decode(const Value& holder, Key key, std::string name, Store store) {
        // The callback holds a reference to this object, because parseLib keeps none and the
        // object would otherwise be gone before the picture is ready.
        const auto prseLibImg = [this, self = Ref(this), holder, key = Text::of(key), name = std::move(name),
                                 store = std::move(store)](const Ref<DisplayLoader>& loader) {
            // Comes before anything that can fail. Bytes left in place would be found again by the
            // next step, without end.
            holder.remove(key);
            guard(fmt::format("parseLibErr:{} {} ", library_["fileName"], name), [&] {
                if (!loader) fail("this is no picture");
                store(loader->picture());
            });
            step();
        };
        BytearrayToDisplay::loadBinaryData(holder[key].as<Bytes>(), prseLibImg);
        return true;
    }

    Value library_;
    Function receFun_;
    Value cs_;
};

}  // namespace

// Skin data that cannot be loaded throws from here, before any picture is decoded and without a
// call to `receFun`.
void ZAssetManager::parseLib(const Value& libObj, const Function& receFun, const Value& cs) {
    if (const Value moveData = libObj["moveData"]) libObj.set("moveDataObj", loadSkinData(moveData.str()));
    make<EmbeddedPictures>(libObj, receFun, cs)->step();
}

// Returns the same picture if there is nothing to adjust. Otherwise the result is a changed copy
// and the original is disposed of, so the caller must go on with the returned picture only.
Ref<Picture> ZAssetManager::formatBitmapData(const Value& par, const Ref<Picture>& bitmap) {
    if (!par) return bitmap;

    const Value params = Util::formatParams(par);
    const auto isGiven = [&](Key key) { return params.opt(key).isPresent(); };
    const auto amount = [&](Key key) { return givenOr(params[key].toNumber(), 0); };
    // Scales an amount to the range -1 to 1: a hue of 90 gives 90 / 180 = 0.5, and a saturation of
    // 150 is cut to 1.
    const auto share = [&](Key key, double full) { return std::clamp(amount(key) / full, -1.0, 1.0); };

    const bool hasMatrix = isGiven("h") || isGiven("s") || isGiven("c") || isGiven("br");
    const bool hasOffsets = isGiven("r") || isGiven("g") || isGiven("b");
    if (!hasMatrix && !hasOffsets) return bitmap;

    const auto adjusted = bitmap->clone();
    bitmap->dispose();
    if (hasMatrix) {
        adjusted->transformColors(ColorMatrix::hue(share("h", kHalfTurn))
                                      .then(ColorMatrix::saturation(share("s", kFullAdjustment)))
                                      .then(ColorMatrix::contrast(share("c", kFullAdjustment)))
                                      .then(ColorMatrix::brightness(share("br", kFullAdjustment)))
                                      .values);
    }
    // The offsets apply to the colours that the matrix has already changed, so the two steps
    // cannot be swapped.
    if (hasOffsets) adjusted->offsetColors(amount("r"), amount("g"), amount("b"));
    return adjusted;
}

}  // namespace quorin
