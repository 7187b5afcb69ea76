#pragma once

#include "runtime/Object.h"

namespace quorin {

class Picture;

/// Holds what a file's bytes were decoded to: a `Picture`, a code module's root object, or the `Bytes` of a
/// font file, ready for `Fonts::add`.
class DisplayLoader : public Object {
public:
    explicit DisplayLoader(Value content) : content_(std::move(content)) {}

    const Value& content() const { return content_; }
    /// Null when it holds something else.
    Ref<Picture> picture() const;
    /// The sounds that a module offers as its root's member `sObj`: as in a clip library, a record from name
    /// to compressed bytes. Undefined when there are none.
    Value sounds() const;

    /// Lets go of the content, which stays good for whoever took it.
    void dispose() override;

private:
    Value content_;
};

}  // namespace quorin
