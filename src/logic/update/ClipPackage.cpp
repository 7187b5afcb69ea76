/*
 * Splits a delivered clip library into picture files and a library record without picture data.
 * unpack decodes the package, lets takePictures collect the pictures and strip them from the
 * record, then replaces the picture folder and encodes what is left.
 */
#include "logic/update/ClipPackage.h"

#include "logic/storage/SaveToTmpLogic.h"
#include "logic/tables/DerivedFiles.h"
#include "logic/update/CacheFiles.h"
#include "runtime/codec/Amf3.h"

namespace quorin::ClipPackage {
namespace {

struct PictureFile {
    std::string name;
    Ref<Bytes> bytes;
};

std::vector<PictureFile> takePictures(const Value& library) {
    std::vector<PictureFile> pictures;
    for (const Value& image : DerivedFiles::lastToFirst(library["imgArr"])) {
        const auto bytes = image["imgBa"].as<Bytes>();
        if (bytes) pictures.push_back({CacheFiles::plainName(image["imgName"].str()), bytes});
        // Removed from the decoded library itself, which unpack encodes again afterwards.
        image.remove("imgBa");
    }

    // One count runs through all skeletons, so their pages cannot overwrite each other: if the
    // first has two pages, they become s_0.png and s_1.png, and the next skeleton starts at
    // s_2.png.
    int count = 0;
    for (const Value& skeleton : library["aliasObj"].items()) {
        const Value pages = skeleton["p"];
        for (const auto& [pageName, page] : pages.entries()) {
            if (!page.isBytes()) continue;
            pictures.push_back({fmt::format("s_{}.png", count++), page.as<Bytes>()});
            // The page now holds the file name in place of the bytes, which is how the library
            // still finds its picture.
            pages.set(pageName, pictures.back().name);
        }
    }
    return pictures;
}

}  // namespace

std::string unpack(std::string_view bytes, const std::string& folder) {
    const Value library = amf3::decode(bytes);
    const std::string pictureFolder = folder + "/" + CacheFiles::plainName(library["fileName"].str());
    const std::vector<PictureFile> pictures = takePictures(library);

    // The old folder goes first, so pictures that the new package no longer has do not stay
    // behind.
    CacheFiles::removeFolder(CacheFiles::at(pictureFolder));
    CacheFiles::at(pictureFolder).createDirectory();
    for (const PictureFile& picture : pictures)
        SaveToTmpLogic::save(pictureFolder + "/" + picture.name, picture.bytes);
    return amf3::encode(library);
}

}  // namespace quorin::ClipPackage
