#pragma once

#include <string>
#include <vector>

#include "source/Node.h"

namespace quorin::pack {

/// One sheet of a designer table, to which several files may add.
class Sheet {
public:
    /// A list of rows; a map with `rows` and how they are arranged; or any other map, which stands as it is.
    void add(const Node& source);

    /// A row list, a keyed sheet or nested rows.
    Value toValue() const;
    /// As maps, with their defaults filled in.
    const std::vector<Node>& rows() const { return rows_; }
    /// Where each of its keys is first written; none for a row list.
    std::vector<Node> keys() const;
    /// Column to what its values name.
    Node refers() const { return options_["refers"]; }

private:
    Value keyed(const std::vector<Node>& rows, size_t level) const;
    Value nested(const std::vector<Node>& rows, size_t level) const;

    std::vector<Node> rows_;
    Node options_;
    Node literal_;
};

}  // namespace quorin::pack
