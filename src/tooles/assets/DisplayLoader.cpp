/*
 * Tells what was decoded by looking at the held value itself; no separate field records its kind.
 */
#include "tooles/assets/DisplayLoader.h"

#include "platform/picture/Picture.h"

namespace quorin {

Ref<Picture> DisplayLoader::picture() const {
    return content_.as<Picture>();
}

Value DisplayLoader::sounds() const {
    return content_.isObject() ? content_["sObj"] : Value();
}

void DisplayLoader::dispose() {
    content_ = nullptr;
    Object::dispose();
}

}  // namespace quorin
