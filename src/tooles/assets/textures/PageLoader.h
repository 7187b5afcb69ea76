#pragma once

#include <string>
#include <vector>

#include "runtime/Object.h"

namespace quorin {

class DisplayLoader;
class LoadEntry;
class Picture;
class SkeletonPage;
class Texture;
class TextureRestore;

/// Loads the pictures of the current library in the sequential mode: one at a time, with short rests in which
/// frames are drawn. It ends by finishing the entry, without the pictures that could not be had.
class PageLoader : public Object {
public:
    explicit PageLoader(const Ref<LoadEntry>& entry);
    /// Whatever still arrives is dropped.
    void dispose() override;

    /// Takes the next step.
    void loadCurrTexture();

private:
    bool startAtlasPicture();
    bool startSkeletonPage();
    void readPicture(std::string path);
    void read(const std::string& path, const Function& ret, bool isLoadBinary);

    void loadXMLRet(int type, const Ref<Bytes>& bytes);
    void loadImageRet(int type, const Ref<DisplayLoader>& loader);
    void loadAtfRet(int type, const Ref<Bytes>& bytes);
    void loadBitmapDataRet(const Ref<Picture>& bitmap);
    void loadTextureRet(const Ref<Texture>& texture);
    void syncLoadSkeletonRet(const Ref<Texture>& texture, const Ref<TextureRestore>& restore);
    void skipPicture();
    Ref<TextureRestore> restoreFor(const Ref<Texture>& texture) const;

    Ref<LoadEntry> entry_;
    Value library_;
    /// The skeleton pages that are still to come, the next one last.
    std::vector<Ref<SkeletonPage>> pages_;
    /// What is being loaded: an image entry, or else a skeleton page.
    Value image_;
    Ref<SkeletonPage> page_;
    std::string imagePath_;
    int delayLoadCurrTexture_ = 0;
};

}  // namespace quorin
