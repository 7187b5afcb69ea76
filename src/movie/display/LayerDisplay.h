#pragma once

#include "movie/IDisplay.h"

namespace quorin {

/// What the plain displays of a clip's layers have in common: they remember their layer and its options.
class LayerDisplay : public IDisplay {
public:
    int img_depth() const override { return depth_; }
    void setImg_depth(int depth) override { depth_ = depth; }

    /// The options of the layer item that it shows.
    Value op;

protected:
    ~LayerDisplay() = default;

private:
    int depth_ = 0;
};

/// Adds the members of `IDisplay` to the table of a class that implements it.
template <class T, template <class> class Table>
Table<T> withDisplayLink(Table<T> table) {
    const auto orNull = [](const Text& name) { return name.empty() ? Value(nullptr) : Value(name); };
    return table
        .property(
            "img_depth", [](T& self) { return self.img_depth(); },
            [](T& self, int depth) { self.setImg_depth(depth); })
        .property(
            "displayLibName", [=](T& self) { return orNull(self.displayLibName()); },
            [](T& self, const Text& name) { self.setDisplayLibName(name); })
        .property("displaySrcLibName", [=](T& self) { return orNull(self.displaySrcLibName()); })
        .method("setDisplayLinkName", [](T& self, std::string_view mcName, const Value& libObj) {
            self.setDisplayLinkName(mcName, libObj);
        });
}

}  // namespace quorin
