#pragma once

#include <map>
#include <string>
#include <vector>

#include "source/Content.h"

namespace quorin::pack {

/// Writes out the shorthands that any source may use: `$name`, `$(formula)`, `use`, `for` and `if`.
class Macros {
public:
    using Variables = std::map<std::string, Node>;

    /// `source` may define colours, styles and pieces of its own, which hide the shared ones.
    Macros(Content& content, Node source) : content_(content), source_(std::move(source)) {}

    Content& content() const { return content_; }

    Node expand(const Node& node, const Variables& variables = {});
    /// The source without its definitions, expanded.
    Node body(const Variables& variables = {});
    Node style(const Node& name) { return expand(definition("styles", name.text(), name)); }

private:
    Node definition(std::string_view section, const std::string& name, const Node& where);
    Node valueOf(const std::string& name, const Variables& variables, const Node& where);
    Node expandScalar(const Node& scalar, const Variables& variables);
    Node expandList(const Node& list, const Variables& variables);
    Node expandMap(const Node& map, const Variables& variables);
    Node usePieces(const Node& names, const Node& given);
    /// The variables for each time that `node` is written out: none, one, or those of its loop.
    std::vector<Variables> rounds(const Node& node, const Variables& variables);

    Content& content_;
    Node source_;
    int depth_ = 0;
    /// The values written out so far, and the bytes of the texts made for them.
    size_t made_ = 0;
    size_t madeBytes_ = 0;
};

}  // namespace quorin::pack
