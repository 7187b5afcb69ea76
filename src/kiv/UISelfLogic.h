#pragma once

#include <vector>

#include "runtime/Event.h"

namespace quorin {

class BasicPerson;
class Tween;
class UISoulInfo;

/// A row of status bars for fighters that callers name, along the top of the screen: the newest leftmost,
/// all of one width that shares out the screen and is never wider than the first bar.
class UISelfLogic : public Object {
public:
    static Ref<UISelfLogic> instance;
    static Ref<UISelfLogic> getInstance();
    void construct();
    void dispose() override;

    /// Once the bar exists, `showFinRet(bar, showFinArgas...)` is called.
    void show(const Ref<BasicPerson>& bp, const Function& showFinRet = nullptr,
              const Value& showFinArgas = nullptr);

private:
    struct Entry {
        Ref<BasicPerson> bp;
        Function showFinRet;
        Value showFinArgas;
        Ref<UISoulInfo> usi;
        Ref<Tween> t;
    };

    void loadRet(const Value& libObj);
    void layout();
    void panelDisposeHandle(const Event& event);

    std::vector<Entry> entries_;
    double maxItemW_ = kNaN;
};

}  // namespace quorin
