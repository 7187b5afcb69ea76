#include "parser/ProxyFunc.h"

#include <unordered_map>

#include "parser/DY.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

/// For each instance, its function values by method name. They keep the instance alive.
std::unordered_map<const DY*, Ref<Record>> dics;

}  // namespace

Function ProxyFunc::getAFunc(DY& instance, Key name) {
    const GNode* const method = instance.rootnode().method(name);
    if (!method) fail("{}的方法:{} 未定义", instance.toText(), name);

    Ref<Record>& functions = dics[&instance];
    if (!functions) functions = make<Record>();
    if (!functions->has(name))
        functions->set(name, make<ProxyFunc>(instance, name, static_cast<int>(method->child(0).size())));
    return functions->get(name).asFunction();
}

void ProxyFunc::clearCache() {
    dics.clear();
}

ProxyFunc::ProxyFunc(DY& instance, Key name, int parameters)
    : instance_(&instance), name_(Text::of(name)), parameters_(parameters) {}

Value ProxyFunc::call(Args arguments) {
    if (parameters_ != 1) return instance_->call(name_, arguments);

    // A method of one parameter is usually an event listener, whose failure must not reach the dispatcher.
    try {
        const Value argument = arguments.empty() ? Value() : arguments.front();
        return instance_->call(name_, Args(&argument, 1));
    } catch (const std::exception& error) {
        trace(error.what());
        return {};
    }
}

}  // namespace quorin
