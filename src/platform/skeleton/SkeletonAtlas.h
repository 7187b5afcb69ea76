#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace quorin {

class Texture;

/// The named pictures that a skeleton's attachments show, cut from one or more pages. See docs/skeleton.md.
class SkeletonAtlas : public Object {
public:
    /// `pages` is a record from page name to a `Texture`, or to a `Picture`, which is copied into one.
    /// Throws for a mistake in the text or a page that is missing.
    void construct(std::string_view text, const Value& pages);
    /// Disposes the page textures too.
    void dispose() override;

    /// Null when it has none of that name.
    Ref<Texture> picture(std::string_view name) const;

private:
    Ref<Texture> page(const std::string& name, const Value& pages);

    std::map<std::string, Ref<Texture>, std::less<>> pages_;
    std::map<std::string, Ref<Texture>, std::less<>> pictures_;
};

}  // namespace quorin
