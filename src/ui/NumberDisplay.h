#pragma once

#include <string>

#include "platform/display/Sprite.h"

namespace quorin {

/// A whole number drawn with a picture for each character: the library's textures "_0" to "_9" and "_-".
class NumberDisplay : public Sprite {
public:
    void construct(const Value& libObj, int64_t num, std::string_view prefix = "_");
    void setNumber(int64_t num);

private:
    Value libObj_;
    std::string prefix_;
    std::string text_;
};

}  // namespace quorin
