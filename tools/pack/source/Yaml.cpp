/*
 * Turns the first document of a YAML text into a tree of nodes that know their file and line. The
 * parser reports events; an opened list or map waits on a stack and gathers its finished children.
 * It becomes a node only when it ends, and then joins the collection around it or, with none open,
 * becomes the root. Node::parse drives this and turns the parser's exceptions into refusals at a
 * place.
 */
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

#include <map>
#include <set>
#include <sstream>

#include "source/Node.h"

namespace quorin::pack {
namespace {

/// Builds nodes from the parser's events.
class NodeReader : public YAML::EventHandler {
public:
    explicit NodeReader(const std::string& fileName) : file_(std::make_shared<const std::string>(fileName)) {}

    Place placeOf(const YAML::Mark& mark) const { return {file_, mark.line + 1}; }
    Node root() const { return root_; }

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        add(Node::null(placeOf(mark)), anchor);
    }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        // An anchor is recorded only once its node is finished, so in &a [*a] the alias finds
        // nothing and is refused here.
        if (!anchors_.contains(anchor)) Node::null(placeOf(mark)).refuse("a value cannot hold itself");
        add(anchors_[anchor], YAML::NullAnchor);
    }
    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  const std::string& text) override {
        // The parser gives a plain scalar without a tag the tag "?" and a quoted one "!", so 5
        // passes false and "5" passes true.
        add(Node::scalar(placeOf(mark), text, tag != "?"), anchor);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        open(mark, anchor);
    }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        open(mark, anchor);
    }
    void OnSequenceEnd() override {
        Open list = close();
        add(Node::list(list.place, std::move(list.children)), list.anchor);
    }
    void OnMapEnd() override {
        const Open map = close();
        std::vector<Node::Entry> entries;
        std::set<std::string_view> names;
        // Children alternate between key and value: {a: 1, b: 2} arrives as a, 1, b, 2, and i
        // takes the values 0 and 2.
        for (size_t i = 0; i + 1 < map.children.size(); i += 2) {
            const Node& key = map.children[i];
            if (!names.insert(key.text()).second) key.refuse("\"{}\" stands twice", key.text());
            entries.push_back({key, map.children[i + 1]});
        }
        add(Node::map(map.place, std::move(entries)), map.anchor);
    }

private:
    // The end events carry neither mark nor anchor, so both are kept here from the start event.
    struct Open {
        Place place;
        YAML::anchor_t anchor;
        std::vector<Node> children;
    };

    void open(const YAML::Mark& mark, YAML::anchor_t anchor) {
        // Before the parser's own, wordless, limit.
        if (open_.size() >= Node::kDeepest)
            Node::null(placeOf(mark)).refuse("this is nested more than {} levels deep", Node::kDeepest);
        open_.push_back({placeOf(mark), anchor});
    }

    Open close() {
        Open last = std::move(open_.back());
        open_.pop_back();
        return last;
    }

    // Takes only finished nodes. An alias comes with NullAnchor, since its node is already
    // recorded under the anchor it names.
    void add(const Node& node, YAML::anchor_t anchor) {
        if (anchor != YAML::NullAnchor) anchors_[anchor] = node;
        if (open_.empty()) {
            root_ = node;
        } else {
            open_.back().children.push_back(node);
        }
    }

    std::shared_ptr<const std::string> file_;
    std::vector<Open> open_;
    std::map<YAML::anchor_t, Node> anchors_;
    Node root_;
};

}  // namespace

Node Node::parse(const std::string& yaml, const std::string& fileName) {
    NodeReader reader(fileName);
    std::istringstream stream(yaml);
    try {
        YAML::Parser(stream).HandleNextDocument(reader);
    } catch (const YAML::Exception& error) {
        null(reader.placeOf(error.mark)).refuse("{}", error.msg);
    }
    // A file without a document, empty or all comments, is null, as an empty document is.
    return reader.root() ? reader.root() : null(reader.placeOf({}));
}

}  // namespace quorin::pack
