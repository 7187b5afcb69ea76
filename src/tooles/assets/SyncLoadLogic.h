#pragma once

#include <string>
#include <vector>

#include "runtime/Object.h"

namespace quorin {

class LoadEntry;
class SkeletonPage;
class Texture;

/// Loads one entry in the parallel mode: reads its file, hands that to the manager, and then asks for all of
/// a library's pictures at once. The library finishes without those that could not be had.
class SyncLoadLogic : public Object {
public:
    explicit SyncLoadLogic(const Ref<LoadEntry>& obj) : obj_(obj) {}
    /// Whatever still arrives is dropped.
    void dispose() override;

    void start();
    /// Starts on the pictures of the library that has become the entry's content.
    void loadCurrTexture();
    void checkDebug() const;

private:
    void read();
    void readRet(int result, const Ref<Bytes>& bytes);
    void handOnBytes();

    void requestAtlasPicture(const Value& image);
    void requestSkeletonPage(const Ref<SkeletonPage>& page);
    /// A `request` is an image entry or a `SkeletonPage`. `imagePath` is empty for a texture of the library.
    void ask(const Value& request, const std::string& imagePath, bool isFirstAttempt);
    void loadTextureRet(const Ref<Texture>& texture, const Value& request, const std::string& imagePath,
                        bool isFirstAttempt);
    void store(const Ref<Texture>& texture, const Value& request, const std::string& imagePath,
               bool isInCache);
    void requestDone();
    void loadFin();

    Ref<LoadEntry> obj_;
    /// The file, while a pause holds it back.
    Ref<Bytes> ba_;
    bool isLoadCurrTexture_ = false;
    int openRequests_ = 0;
    std::vector<int> delayArr_;
};

}  // namespace quorin
