#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The full-screen role info window, with its hero and bag pages.
class UIRoleInfoContent : public EventDispatcher {
public:
    static Ref<UIRoleInfoContent> instance;
    static Ref<UIRoleInfoContent> getInstance();

    void show(const MaybeText& page, const MaybeText& tab = {});
};

}  // namespace quorin
