/*
 * Gathers what one job makes in a folder of its own, with a subfolder for each destination, and
 * notes the names that the job offers and needs. A delivered file is also run through the game's
 * installer, whose paths, file reader and trace sink are redirected into that folder meanwhile; an
 * error it logs refuses the source. `account` comes last, since it lists the files that lie in the
 * folder at that moment together with the notes.
 */
#include "package/Workshop.h"

#include <filesystem>

#include "logic/update/UpdateVersionLogic.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"

namespace quorin::pack {
namespace {

/// Points the engine at a folder and collects the errors that it logs, for as long as this lives.
class Installation {
public:
    // The members have saved the previous settings before this body runs, so they must keep their
    // initializers. Only one object may live at a time, because the settings and `errors_` are
    // shared by the whole process.
    explicit Installation(const File& folder) {
        errors_.clear();
        Util::tmpDirectoryPath = Util::applicationDirectoryPath = folder.nativePath();
        // The part after the last slash, "demovmserver".
        Util::vmDir = text::afterLast(kTableFolder, "/");
        // Unlike the game's own reader, this one does not take a missing table for an error.
        Util::getFileByteArray = [](const std::string& path) {
            const auto bytes = File(path).readIfExists();
            return bytes ? make<Bytes>(*bytes) : nullptr;
        };
    }
    Installation(const Installation&) = delete;
    // Runs also when a refusal leaves `deliver` by an exception, so the next job does not read
    // from this folder.
    ~Installation() {
        setTraceSink(previousSink_);
        Util::getFileByteArray = previousReader_;
        Util::tmpDirectoryPath = previousCache_;
        Util::applicationDirectoryPath = previousApplication_;
    }

    const std::string& errors() const { return errors_; }

private:
    static void hear(std::string_view line, Severity severity) {
        // Each line starts with its own line break and indent, so the list can directly follow the
        // colon of a refusal.
        if (severity == Severity::Error) errors_ += fmt::format("\n    {}", line);
    }

    // Static because `hear` is a plain function that knows no object.
    static inline std::string errors_;
    const ReportSink previousSink_ = setTraceSink(hear);
    const Function previousReader_ = Util::getFileByteArray;
    const std::string previousCache_ = Util::tmpDirectoryPath;
    const std::string previousApplication_ = Util::applicationDirectoryPath;
};

Value mention(const std::string& key, std::string_view name, const Node& source) {
    return Value::record({{"key", key}, {"name", name}, {"place", source.place().text()}});
}

}  // namespace

Workshop::Workshop(Content& content, File folder, File cache)
    : content_(content), folder_(std::move(folder)), cache_(std::move(cache)) {
    // Needed even by a job that writes nothing: the directory iterator in `account` throws if the
    // folder does not exist.
    folder_.createDirectory();
}

void Workshop::deliver(const std::string& path, const std::string& bytes, const Node& source) {
    // The key is in lower case, so "Icon.png" and "icon.png" clash, while the message keeps the
    // spelling of the source.
    offer("file:" + text::toLower(path), path, source);
    file(folders::kDelivered, path).write(bytes, File::Survives::Kill);

    const Installation installation(folder_.child(folders::kInstalled));
    // It logs whatever it throws.
    guardQuietly([&] {
        UpdateVersionLogic::getInstance()->saveFileFun(make<Bytes>(bytes), path,
                                                       UpdateVersionLogic::kNoRecord);
    });
    // The log decides, since the guard above swallows the exception. `installation` must still be
    // alive here, with its sink in place.
    if (!installation.errors().empty())
        source.refuse("{} cannot be installed:{}", path, installation.errors());
}

void Workshop::addToApplication(const std::string& path, std::string_view bytes) {
    file(folders::kApplication, path).write(bytes, File::Survives::Kill);
}

void Workshop::offer(const std::string& key, std::string_view name, const Node& source) {
    offers_.push(mention(key, name, source));
}

void Workshop::need(const std::string& key, std::string_view what, const Node& source) {
    needs_.push(mention(key, what, source));
}

std::string Workshop::remembered(const Node& recipe, const std::function<std::string()>& work) const {
    // The digest of the recipe alone names the file. If `work` throws, nothing is kept and the
    // next run tries again.
    const File kept = cache_.child(recipe.digest());
    if (auto bytes = kept.readIfExists()) return std::move(*bytes);

    std::string bytes = work();
    kept.write(bytes, File::Survives::Kill);
    return bytes;
}

Value Workshop::account() const {
    const auto files = make<List>();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.nativePath())) {
        if (entry.is_regular_file())
            files->push(entry.path().lexically_relative(folder_.nativePath()).string());
    }
    // The iterator promises no order; sorting makes the account the same for the same files. The
    // first part of each path, such as "delivered", tells `Package` where the file belongs.
    files->sort([](const Value& a, const Value& b) { return a.view() < b.view(); });
    return Value::record({{"offers", offers_}, {"needs", needs_}, {"files", files}});
}

// Names that are written differently but share their pinyin get the same file name, and therefore
// clash as libraries.
std::string fileNameOf(std::string_view name) {
    return PinYinUtil::toPinyin(name);
}

// Without `kind` and `name` the key ends in "//", which keeps the library itself apart from the
// things in it. Those two parts keep their capitals.
std::string libraryKey(std::string_view library, std::string_view kind, std::string_view name) {
    // The game finds a library by its name alone, whatever its folder and its capitals.
    return fmt::format("library:{}/{}/{}", text::toLower(fileNameOf(library)), kind, name);
}

}  // namespace quorin::pack
