#include "movie/ZTexture.h"

#include "platform/gpu/Texture.h"
#include "platform/picture/Picture.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/debug/ViewTexture.h"
#include "tooles/util/ErrorLine.h"

namespace quorin {
namespace {

constexpr int kAttempts = 3;

void showFailure(std::string_view message) {
    if (const auto& assets = ZAssetManager::instance) {
        Util::showErrToStage(fmt::format("{} currLoadName:{}", message, assets->getCurrLoadName()));
    }
}

/// After the first failure half of the deferred libraries go, after the second all.
Ref<Texture> upload(const Ref<Picture>& data, double scale) {
    for (int attempt = 1;; ++attempt) {
        try {
            return Texture::fromPicture(*data, scale);
        } catch (const std::exception& error) {
            if (attempt == kAttempts || !ZAssetManager::instance) {
                showFailure(fmt::format("加载BD资源异常:{}", error.what()));
                return nullptr;
            }
            ZAssetManager::instance->disposeCatchLib(attempt > 1);
        }
    }
}

}  // namespace

Ref<Texture> ZTexture::fromBitmapData(const Ref<Picture>& data, double scale, const Function& async) {
    const auto texture = upload(data, scale);
    if (texture && async) guard("ZTextureRetErr:", [&] { async(texture); });
    return texture;
}

// No compressed format can be uploaded here, so compressed data fails as a third retry would.
Ref<Texture> ZTexture::fromAtfData(const Ref<Bytes>& data) {
    if (!data) {
        showFailure("加载ATF资源为空");
        return nullptr;
    }
    if (!ZAssetManager::instance) return nullptr;
    showFailure("加载ATF资源异常:compressed textures are not supported");
    // The developer sees at once which pages hold the GPU memory.
    ViewTexture::getInstance()->show();
    return nullptr;
}

}  // namespace quorin
