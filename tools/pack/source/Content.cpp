/*
 * Loads the shared definitions on construction, then serves file contents and definitions while
 * noting what was read or looked up. A note is "file:" with a path, or a section and a name joined
 * by a colon, and digestOf() takes the same string to find what it holds. takeInputs() hands over
 * the notes and empties the list, so it has to be called between two products to keep their notes
 * apart.
 */
#include "source/Content.h"

#include <algorithm>
#include <filesystem>

#include "runtime/Strings.h"
#include "runtime/codec/Md5.h"

namespace quorin::pack {
namespace {

constexpr std::string_view kFileInput = "file:";

}  // namespace

Content::Content(File folder) : folder_(std::move(folder)) {
    if (!folder_.isDirectory()) fail("{} is no folder", folder_.nativePath());
    for (const std::string& path : list("shared")) {
        if (path.ends_with(".yaml")) readShared(path);
    }
    // Reading the shared files has noted them as inputs, which would be charged to whatever is
    // made first. Their definitions are noted one by one in shared() instead.
    inputs_.clear();
}

void Content::readShared(const std::string& path) {
    const Node root = parse(path);
    root.allowOnly(fmt::format("{} pictures clips", kMacroSections));
    for (const Node::Entry& section : root.entries()) {
        for (const Node::Entry& entry : section.value.entries()) {
            // Filed as "colors:ink", so a name may serve in two sections, but not twice in one,
            // even across files.
            const auto [known, isNew] = shared_.emplace(section.name() + ":" + entry.name(), entry.value);
            if (!isNew)
                entry.key.refuse("\"{}\" is defined at {} too", entry.name(), known->second.place().text());
        }
    }
}

std::vector<std::string> Content::list(std::string_view subFolder) const {
    std::vector<std::string> paths;
    for (const File& file : folder_.child(subFolder).list()) {
        if (file.name().starts_with('.')) continue;
        const std::string path = fmt::format("{}/{}", subFolder, file.name());
        std::ranges::move(file.isDirectory() ? list(path) : std::vector{path}, std::back_inserter(paths));
    }
    return paths;
}

Node Content::top(const std::string& path) const {
    return Node::null({std::make_shared<const std::string>(folder_.name() + "/" + path), 1});
}

File Content::fileAt(const std::string& path) const {
    return File((std::filesystem::path(folder_.nativePath()) / path).lexically_normal().string());
}

std::string Content::read(const std::string& path) {
    // Noted before the read, so that a file whose read throws is among the inputs too.
    inputs_.push_back(std::string(kFileInput) + path);
    return fileAt(path).read();
}

std::string Content::readBeside(const Node& name) {
    // The place starts with the folder's own name, as top() writes it. Without that,
    // "content/ui/bag.yaml" gives "ui", and "../a.png" beside it becomes "a.png".
    const std::filesystem::path source = text::after(*name.place().file, "/");
    const std::string path = (source.parent_path() / name.text()).lexically_normal();
    if (!fileAt(path).exists()) name.refuse("there is no file {}", name.text());
    return read(path);
}

Node Content::parse(const std::string& path) {
    return Node::parse(read(path), *top(path).place().file);
}

Node Content::shared(std::string_view section, const std::string& name) {
    // A name that is not there counts too: defining it later may change the product.
    inputs_.push_back(fmt::format("{}:{}", section, name));
    const auto found = shared_.find(inputs_.back());
    return found == shared_.end() ? Node() : found->second;
}

std::vector<std::string> Content::takeInputs() {
    std::ranges::sort(inputs_);
    // unique() drops equal neighbours, hence the sorting first.
    inputs_.erase(std::unique(inputs_.begin(), inputs_.end()), inputs_.end());
    return std::exchange(inputs_, {});
}

std::string Content::digestOf(const std::string& input) {
    // Empty means not worked out yet. Once filled in, a digest is kept for the life of this
    // object, even if the file changes meanwhile.
    std::string& digest = digests_[input];
    if (!digest.empty()) return digest;

    if (input.starts_with(kFileInput)) {
        const auto bytes = fileAt(input.substr(kFileInput.size())).readIfExists();
        return digest = bytes ? md5Hex(*bytes) : "missing";
    }
    const auto found = shared_.find(input);
    return digest = found == shared_.end() ? "missing" : found->second.digest();
}

}  // namespace quorin::pack
