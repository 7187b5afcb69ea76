#pragma once

#include <functional>
#include <string>

#include "source/Node.h"

namespace quorin::pack {

/// Turns the short drawing lines of a picture into SVG. docs/content.md lists them.
class Shapes {
public:
    /// Gives the SVG of the picture that a `pic` line names.
    using Borrow = std::function<std::string(const Node& name)>;

    explicit Shapes(Borrow borrow) : borrow_(std::move(borrow)) {}

    /// `drawing` is a text of lines or of SVG elements, or a list of such.
    std::string svgOf(const Node& drawing);

private:
    std::string svgOfLine(const Node& line);
    /// The attributes for a colour or gradient as `use`, which is "fill" or "stroke".
    std::string paint(std::string_view use, const std::string& word, std::string& definitions) const;

    Borrow borrow_;
};

}  // namespace quorin::pack
