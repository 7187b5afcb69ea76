#pragma once

#include <list>
#include <optional>
#include <vector>

#include "movie/display/LayerDisplay.h"
#include "platform/display/Image.h"

namespace quorin {

/// A picture of one texture that lasts until the scene changes: a clip's layer, a shadow, a bar, an icon.
class ZImage : public Image, public LayerDisplay {
public:
    void construct(const Ref<Texture>& texture = nullptr);
    /// Raises `ZClip::EVENT_MC_DISPOSE`. It stays in its parent, hidden.
    void dispose() override;

    /// Every live image, oldest first.
    static std::vector<Ref<ZImage>> memoryDebugCatch();
    static void disposeAll();

    /// Ignores a matrix equal to the one that was set last, even if the image was moved since.
    void setTransformationMatrix(const Matrix& matrix) final {
        if (lastMatrix_ == matrix) return;

        lastMatrix_ = matrix;
        Image::setTransformationMatrix(matrix);
    }
    uint32_t color() const override { return color_; }
    void setColor(uint32_t color) override;

    Text displayLibName() const override { return linkName_; }
    /// Also forgets an earlier re-link, since a layer shows many links through one image.
    void setDisplayLibName(const Text& linkName) override {
        linkName_ = linkName;
        srcLinkName_.reset();
    }
    Text displaySrcLibName() const override { return srcLinkName_.value_or(linkName_); }
    void setDisplayLinkName(std::string_view mcName, const Value& libObj) override;

    /// The keyframe item that it shows.
    Value cfo;

private:
    using Registry = std::list<Ref<ZImage>>;

    static Registry& registry();
    void leaveRegistry();

    std::optional<Matrix> lastMatrix_;
    uint32_t color_ = 0xFFFFFF;
    Text linkName_;
    std::optional<Text> srcLinkName_;
    std::optional<Registry::iterator> entry_;
};

}  // namespace quorin
