#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Value.h"

namespace quorin {

/// Tables that several designers write at once. Each delivers a variant, "table_variant.jobj"; all variants
/// are kept in a branch file, and what the game installs is their merge.
class BranchTables {
public:
    static constexpr Key kDefaultVariant = "default";

    struct Variant {
        std::string table;
        std::string name;
    };

    /// Nothing for a file that is no variant of a table listed in the global value "分支文件".
    std::optional<Variant> checkBranch(std::string_view fileName);
    /// The list is read again when next needed.
    void forgetList() { tables_.reset(); }

    /// Stores a variant, or removes it for an absent `content`. Gives all that are left, by name.
    static Value getBranch(const Variant& variant, const Value& content);
    /// It may change the variants, and shares their parts.
    static Value merge(const Value& variants);

private:
    static void checkOver(const Value& target, const Value& source, Key key);
    static void appendAll(const Value& target, const Value& elements);
    static bool checkOverArr(const Value& groups, const Value& group);

    std::optional<std::vector<std::string>> tables_;
};

}  // namespace quorin
