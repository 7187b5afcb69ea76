#pragma once

#include "movie/IDisplay.h"
#include "platform/display/Image.h"

namespace quorin {

/// A picture of one texture, as a clip's layer shows it.
class ZImage : public Image, public IDisplay {
public:
    void construct(const Ref<Texture>& texture = nullptr);
    void dispose() override;

    /// Ignores a matrix equal to the one that was set last, even if the picture was moved since.
    void setTransformationMatrix(const Matrix& matrix) override;

    int img_depth() const override { return depth_; }
    void setImg_depth(int depth) override { depth_ = depth; }
    Text displayLibName() const override { return libName_; }
    void setDisplayLibName(const Text& linkName) override { libName_ = linkName; }
    Text displaySrcLibName() const override { return libName_; }
    void setDisplayLinkName(std::string_view mcName, const Value& libObj) override;

    /// The layer item that it shows, and that item's options.
    Value cfo;
    Value op;

private:
    std::optional<Matrix> catchMatrix_;
    int depth_ = 0;
    Text libName_;
};

}  // namespace quorin
