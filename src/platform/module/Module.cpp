#include "platform/module/Module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "platform/module/ModuleSignature.h"
#include "platform/storage/Descriptor.h"

namespace quorin {
namespace {

std::string_view verifiedCode(std::string_view bytes) {
    return ModuleSignature::open(bytes, ModuleSignature::kInterfaceStamp, ModuleSignature::kTrustedKey);
}

/// A file in memory that can no longer be changed, so that what was verified is what runs.
Descriptor sealedFileOf(std::string_view code) {
    Descriptor file(memfd_create("quorin-module", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!file || !file.writeAll(code) ||
        fcntl(file.get(), F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) != 0) {
        fail("cannot hold the module in memory: {}", std::strerror(errno));
    }
    return file;
}

void* openSharedObject(std::string_view code) {
    Descriptor file = sealedFileOf(code);
    // By process id rather than "self", so that a debugger finds the module's symbols too.
    const auto path = std::filesystem::canonical("/proc/self") / "fd" / std::to_string(file.get());
    // A plugin finds the loaded core by its soname. Global, or each would keep its own copy of the
    // statics of inline functions and templates.
    void* const handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    if (!handle) fail("cannot load the module: {}", dlerror());
    // The loader knows the module by this path, so the number must never stand for another file.
    file.release();
    return handle;
}

}  // namespace

void Module::verify(std::string_view bytes) {
    verifiedCode(bytes);
}

Module Module::load(std::string_view bytes) {
    static std::map<std::string, void*> handlesBySignature;

    const std::string_view code = verifiedCode(bytes);
    void*& handle = handlesBySignature[std::string(ModuleSignature::signatureOf(bytes))];
    if (!handle) handle = openSharedObject(code);
    return Module(handle);
}

Ref<Object> Module::createRoot() const {
    Ref<Object> root;
    if (const auto create = entry<void(Ref<Object>&)>("quorinCreateRoot")) create(root);
    return root;
}

void* Module::findSymbol(const std::string& name) const {
    void* const symbol = dlsym(handle_, name.c_str());
    // The search goes on into what the module links, where a plugin would find the core's entry.
    link_map* own = nullptr;
    link_map* definer = nullptr;
    Dl_info unused;
    const bool isOwn = symbol && dlinfo(handle_, RTLD_DI_LINKMAP, &own) == 0 &&
                       dladdr1(symbol, &unused, reinterpret_cast<void**>(&definer), RTLD_DL_LINKMAP) != 0 &&
                       definer == own;
    return isOwn ? symbol : nullptr;
}

}  // namespace quorin
