#pragma once

#include <string_view>
#include <vector>

#include "runtime/Function.h"

namespace quorin {

/// Plain functions that want to hear of one thing. None is held twice, the last added is called first, and
/// one that throws does not keep the others from being called.
class ListenerList {
public:
    /// A listener's failure is logged after `errorLabel`; without a label it is passed over in silence.
    explicit ListenerList(std::string_view errorLabel = {}) : errorLabel_(errorLabel) {}

    void add(const Function& listener);
    void remove(const Function& listener);
    void clear() { listeners_.clear(); }
    bool contains(const Function& listener) const;
    bool empty() const { return listeners_.empty(); }

    /// A listener that is added meanwhile is not called, nor is one that is removed before its turn.
    void notify(Args arguments = {}) const;
    void notify(std::initializer_list<Value> arguments) const {
        notify(Args(arguments.begin(), arguments.size()));
    }
    /// As `notify`, but a listener that throws stops the rest, and the caller gets its error.
    void notifyUnguarded() const;

private:
    std::string_view errorLabel_;
    std::vector<Function> listeners_;
};

}  // namespace quorin
