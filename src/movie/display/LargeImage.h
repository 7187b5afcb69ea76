#pragma once

#include <optional>

#include "movie/display/LayerDisplay.h"
#include "movie/display/ZSprite.h"

namespace quorin {

/// A picture that its library holds in pieces, because it is too large for one page.
class LargeImage : public ZSprite, public LayerDisplay {
public:
    /// `set_blendMode` lets an opaque picture be drawn without blending.
    void construct(const Value& libObj, std::string_view libName, bool set_blendMode = true);
    /// Also leaves its parent.
    void dispose() override;

    /// Shows another picture. A name that the library lacks leaves it empty.
    void setObject(const Value& libObj, std::string_view libName);
    const Value& libObj() const { return libObj_; }
    const Text& libName() const { return libName_; }

    /// Ignores a matrix equal to the one that was set last, even if the picture was moved since.
    void setTransformationMatrix(const Matrix& matrix) override;
    Text displayLibName() const override { return libName_; }

private:
    Value libObj_;
    Text libName_;
    bool set_blendMode_ = true;
    std::optional<Matrix> lastMatrix_;
};

}  // namespace quorin
