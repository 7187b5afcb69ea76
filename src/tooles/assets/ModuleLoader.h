#pragma once

#include <string_view>

#include "runtime/Function.h"

namespace quorin {

/// Loads a module or font file by its path.
class ModuleLoader {
public:
    /// `path` is absolute, or lies in the application package. Calls `embedFontLoadRet(content, cs)` with a
    /// module's root object or a font's `Bytes`; with null when the file is missing or is not to be trusted.
    static void load(std::string_view path, const Function& embedFontLoadRet, const Value& cs = nullptr);
};

}  // namespace quorin
