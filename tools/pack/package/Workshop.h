#pragma once

#include <string>

#include "source/Content.h"

namespace quorin::pack {

/// The folders of a product, by where their files end up.
namespace folders {
/// As an update server hands them out.
inline constexpr std::string_view kDelivered = "delivered";
/// As the installer leaves them: the resource archive, and "gameres".
inline constexpr std::string_view kInstalled = "installed";
/// The application folder alone. These take the place of installed files of the same path in "gameres".
inline constexpr std::string_view kApplication = "application";
}  // namespace folders

/// Where the designer tables lie.
inline constexpr std::string_view kTableFolder = "res/demovmserver";

/// Where one job puts what it makes, and tells which names it offers and needs. The names of all jobs are
/// held against each other at the end.
class Workshop {
public:
    /// `cache` is for `remembered`.
    Workshop(Content& content, File folder, File cache);

    Content& content() const { return content_; }
    File file(std::string_view folder, std::string_view path) const {
        return folder_.child(folder).child(path);
    }

    /// Keeps a file as it is delivered, and has the game's own installer install it.
    void deliver(const std::string& path, const std::string& bytes, const Node& source);
    void addToApplication(const std::string& path, std::string_view bytes);

    /// `key` is what must be unique, such as a file name; `name` is how the source spells it.
    void offer(const std::string& key, std::string_view name, const Node& source);
    /// `what` completes "there is no ...".
    void need(const std::string& key, std::string_view what, const Node& source);

    /// For a slow step that depends on `recipe` alone: its bytes from an earlier run, if there was one.
    std::string remembered(const Node& recipe, const std::function<std::string()>& work) const;

    /// {offers, needs, files}: lists of {key, name, place}, and of the paths below the folder.
    Value account() const;

private:
    Content& content_;
    File folder_;
    File cache_;
    Value offers_ = Value::list();
    Value needs_ = Value::list();
};

/// The file name of a library or table, without folder and extension.
std::string fileNameOf(std::string_view name);
/// The key under which a library, or with `kind` and `name` a thing in it, is offered.
std::string libraryKey(std::string_view library, std::string_view kind = {}, std::string_view name = {});

}  // namespace quorin::pack
