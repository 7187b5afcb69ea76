#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "art/Atlas.h"
#include "package/Workshop.h"

namespace quorin::pack {

/// A picture or clip that a layer can show.
struct Shown {
    /// The picture's top-left corner, which the engine takes for its origin; none for a clip.
    Point corner() const { return isPicture ? box.topLeft() : Point{}; }

    std::string libName;
    bool isPicture = false;
    /// For a clip, what its first frame covers.
    Rect box;
};

/// Makes one clip library. Shared pictures and clips are copied into it as its clips ask for them.
class Library {
public:
    /// `source` is expanded already.
    Library(Workshop& workshop, Macros& macros, std::string folder, std::string name, Node source);

    /// Delivers the package, and offers what it holds.
    void deliver();

    Macros& macros() const { return macros_; }
    double density() const { return density_; }

    /// Nothing when there is neither a picture nor a clip of that name.
    std::optional<Shown> find(const std::string& name);
    Shown require(const Node& name);
    void requireClip(const Node& name);
    /// For what a layer describes in place.
    Shown unnamedPicture(const Node& picture);
    Shown unnamedClip(const Node& clip);
    /// The picture of an own emitter, or any picture for an emitter "library_name".
    Shown emitterPicture(const Node& name);
    /// A picture that is not put on the library's pages.
    std::optional<Art> drawApart(const std::string& name);

    void needEffect(const std::string& library, const std::string& clip, const Node& where);
    /// The library that holds a sound; none when this one does.
    MaybeText findSound(const std::string& library, const std::string& name, const Node& where);

private:
    Shown addPicture(const std::string& name, const Node& picture);
    Shown addClip(const std::string& name, const Node& clip);
    void addTiles(const std::string& name, const Art& art, int side, const Node& picture);
    void addToPage(const NamedArt& art, const Node& picture);
    void addSounds();
    void addEmitters();
    void addDependencies();
    void addPages();
    /// A map of the library object, made on first use.
    Value section(Key key);

    Workshop& workshop_;
    Macros& macros_;
    std::string folder_;
    std::string name_;
    Node source_;
    Artist artist_;
    double density_;

    Value object_ = Value::record();
    std::map<std::string, Shown> made_;
    std::set<std::string> clipsUnderWay_;
    /// By image group; "" for none.
    std::map<std::string, std::vector<NamedArt>> pictures_;
};

/// Delivers the libraries of one source, which may be spread over several files.
void packLibraries(Workshop& workshop, const std::vector<std::string>& paths);

}  // namespace quorin::pack
