#pragma once

#include <string>
#include <string_view>

#include "platform/storage/File.h"
#include "runtime/Object.h"

namespace quorin {

/// A signed shared object that has been loaded into the program. It is never unloaded: any object, listener
/// or table entry may still point into its code.
///
/// A module can use the symbols of those loaded before it, so the core must come before its plugins. All
/// share one space of names: two modules must not define different things under the same C++ name.
class Module {
public:
    static constexpr std::string_view kExtension = ".qmod";

    /// Throws, saying why, unless the bytes carry this build's signature and interface stamp.
    static void verify(std::string_view bytes);
    /// Verifies the bytes and loads those very bytes; nothing of them runs if it throws. Loading the same
    /// module again gives the one that is there.
    static Module load(std::string_view bytes);
    static Module loadFile(const File& file) { return load(file.read()); }

    /// A new object of the class that the module names with `QUORIN_MODULE_ROOT`; null if it names none.
    Ref<Object> createRoot() const;

    /// The module's own `extern "C"` function of that name, or null.
    template <class Signature>
    Signature* entry(const std::string& name) const {
        return reinterpret_cast<Signature*>(findSymbol(name));
    }

private:
    explicit Module(void* handle) : handle_(handle) {}
    void* findSymbol(const std::string& name) const;

    void* handle_;
};

}  // namespace quorin

/// Names a module's root class. Write it once in each module, in a source file.
#define QUORIN_MODULE_ROOT(Class)                                         \
    extern "C" void quorinCreateRoot(quorin::Ref<quorin::Object>& root) { \
        root = quorin::make<Class>();                                     \
    }
