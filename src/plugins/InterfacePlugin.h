#pragma once

#include <string>

#include "runtime/Value.h"

namespace quorin {

class Xml;

/// What a plugin's root object derives from, besides `Object`, to be asked about the login.
class InterfacePlugin {
public:
    virtual void init(const Ref<Xml>& description, std::string_view lang, const Value& pluginObj,
                      const Value& cs) = 0;
    virtual std::string getVersion() const = 0;
    virtual std::string getName() const = 0;
    /// True when the plugin takes over from here.
    virtual bool loginFin() = 0;

protected:
    ~InterfacePlugin() = default;
};

}  // namespace quorin
