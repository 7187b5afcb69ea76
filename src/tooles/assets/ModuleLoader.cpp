/*
 * Reads one file in the background, decodes it and hands over the content; a failed read is raised
 * as an error inside the guard, so it ends like a failed decode, with null content.
 */
#include "tooles/assets/ModuleLoader.h"

#include "platform/storage/BackgroundIo.h"
#include "platform/storage/Folders.h"
#include "runtime/Guard.h"
#include "tooles/assets/BytearrayToDisplay.h"

namespace quorin {

void ModuleLoader::load(std::string_view path, const Function& embedFontLoadRet, const Value& cs) {
    const File file = path.starts_with('/') ? File(path) : File(Folders::application()).child(path);
    BackgroundIo::read(file, [file, embedFontLoadRet, cs](BackgroundIo::Result& result) {
        Value content = nullptr;
        guard(fmt::format("ModuleLoaderErr:{} ", file.nativePath()), [&] {
            if (!result.ok()) fail("{}", result.error);
            content = BytearrayToDisplay::decodeModule(make<Bytes>(std::move(result.bytes)))->content();
        });
        // Stands outside the first guard, so the callback also runs after a failure.
        guardQuietly([&] { embedFontLoadRet(content, cs); });
    });
}

}  // namespace quorin
