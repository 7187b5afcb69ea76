/*
 * Rewrites a source tree into one without shorthands, by recursion through expand(), which picks
 * the method for a scalar, a list or a map. Variables come down as an argument: rounds() adds loop
 * counters to them, while a piece starts afresh with its own arguments. `for` and `if` are applied
 * by the list or map that holds a value, since they decide how often it is written, but `do` and
 * `use` by the value itself. The counts of values and bytes belong to the object and keep growing
 * from call to call.
 */
#include "source/Macros.h"

#include <algorithm>
#include <set>

#include "runtime/Strings.h"
#include "source/Formula.h"

namespace quorin::pack {
namespace {

// Colours and pieces share this count of definitions open at once, so a ring of them ends in a
// complaint instead of endless recursion.
constexpr int kDeepestUse = 50;
/// What one source may write out in all, so that a loop or a piece of a wrong size fails within seconds.
constexpr size_t kMostMade = Node::kMostValues;
constexpr size_t kLongestText = 1 << 20;
constexpr int64_t kMostRounds = 100'000;
/// Far enough for a figure to change one key of one label of its rig, and to replace that key whole.
constexpr int kMergeDepth = 3;

/// In quotes these words are ordinary keys.
bool isWord(const Node::Entry& entry, std::string_view words) {
    return !entry.key.isQuoted() && isAmong(entry.name(), words);
}

Node wordIn(const Node& node, std::string_view word) {
    if (!node.isMap()) return {};
    const auto entries = node.entries();
    const auto found = std::ranges::find_if(entries, [&](const auto& entry) { return isWord(entry, word); });
    return found == entries.end() ? Node() : found->value;
}

/// A list, or "first..last".
std::vector<Node> loopValues(const Node& range) {
    if (range.isList()) return range.oneOrMany();
    if (!text::contains(range.text(), "..")) range.refuse("expected a list or a range such as 1..5");

    const int first = Node::scalar(range.place(), text::before(range.text(), "..")).whole();
    const int last = Node::scalar(range.place(), text::after(range.text(), "..")).whole();
    // Widened to 64 bits, since the difference of two ints can overflow. 1..100000 has a
    // difference of 99999 and just passes; 5..1 has a negative one and gives no rounds.
    if (int64_t{last} - first >= kMostRounds) range.refuse("a loop has at most {} rounds", kMostRounds);
    std::vector<Node> values;
    for (int i = first; i <= last; ++i) values.push_back(Node::scalar(range.place(), std::to_string(i)));
    return values;
}

size_t closingBracket(std::string_view text, const Node& where) {
    // The text has to begin with the bracket itself. In "(a+(b))c" the depth is 1 after it, 2
    // inside the inner pair and 0 again at index 6.
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        depth += (text[i] == '(') - (text[i] == ')');
        if (depth == 0) return i;
    }
    where.refuse("\"$(\" is not closed");
}

}  // namespace

Node Macros::expand(const Node& node, const Variables& variables) {
    if (++made_ > kMostMade) node.refuse("the source writes out more than {} values", kMostMade);
    if (node.isScalar()) return expandScalar(node, variables);
    if (node.isList()) return expandList(node, variables);
    return node.isMap() ? expandMap(node, variables) : node;
}

Node Macros::body(const Variables& variables) {
    // The definitions stay unexpanded, as a piece needs its arguments first; definition() fetches
    // them from source_ when they are used.
    return expand(source_.isMap() ? source_.without({"colors", "styles", "pieces"}) : source_, variables);
}

Node Macros::definition(std::string_view section, const std::string& name, const Node& where) {
    // An own definition that is null counts as none. The shared one is asked for only after that,
    // because asking notes it as an input.
    if (const Node own = source_[section][name]) return own;
    if (const Node shared = content_.shared(section, name)) return shared;
    where.refuse("there is no \"{}\" among the {}", name, section);
}

Node Macros::valueOf(const std::string& name, const Variables& variables, const Node& where) {
    // Variables hide colours and are expanded already. A colour is expanded without them, so it
    // means the same wherever it is used.
    if (const auto found = variables.find(name); found != variables.end()) return found->second;

    if (++depth_ > kDeepestUse) where.refuse("\"{}\" is defined by itself", name);
    const Node color = expand(definition("colors", name, where));
    --depth_;
    return color;
}

Node Macros::expandScalar(const Node& scalar, const Variables& variables) {
    std::string_view rest = scalar.text();
    if (rest.find('$') == rest.npos) return scalar;

    const auto lookUp = [&](const std::string& name) { return valueOf(name, variables, scalar); };
    // Alone, a name can stand for a list or a map as well.
    if (rest.size() > 1 && rest[0] == '$' && leadingName(rest.substr(1)) == rest.substr(1)) {
        return lookUp(std::string(rest.substr(1)));
    }

    std::string result;
    // "a$$b$(1+2)c" becomes "a$b3c": a doubled sign gives one, and a sign before anything but a
    // name or bracket stays. A name takes every letter and digit that follows, so write $(gap)x to
    // end it early.
    for (size_t sign = rest.find('$'); sign != rest.npos; sign = rest.find('$')) {
        result += rest.substr(0, sign);
        rest.remove_prefix(sign + 1);
        if (rest.starts_with('(')) {
            const size_t end = closingBracket(rest, scalar);
            result += evaluate(text::trimmedView(rest.substr(1, end - 1)), lookUp, scalar);
            rest.remove_prefix(end + 1);
        } else if (const std::string name(leadingName(rest)); !name.empty()) {
            result += lookUp(name).textOr("");
            rest.remove_prefix(name.size());
        } else {
            result += '$';
            if (rest.starts_with('$')) rest.remove_prefix(1);
        }
        if (result.size() > kLongestText) scalar.refuse("the text grows longer than {} bytes", kLongestText);
    }
    result.append(rest);
    // Each text that is made is held apart, until the list or map that takes it counts it.
    madeBytes_ += result.size();
    if (madeBytes_ > Node::kMostBytes)
        scalar.refuse("the source writes out more than {} bytes of text", Node::kMostBytes);
    // Quoting is handed on: a 3 made from $(1+2) is a number, but a text if the source had it in
    // quotes.
    return Node::scalar(scalar.place(), std::move(result), scalar.isQuoted());
}

std::vector<Macros::Variables> Macros::rounds(const Node& node, const Variables& variables) {
    std::vector<Variables> all{variables};
    bool isFirst = true;
    const Node loop = wordIn(node, "for");
    for (const Node::Entry& counter : loop.entries()) {
        // Expanded with the outer variables, so a counter cannot refer to another one of the same
        // loop.
        const std::vector<Node> values = loopValues(expand(counter.value, variables));
        // The first counter sets the number of rounds and the others run beside it: i: 1..3 with
        // x: [10, 20, 30] gives three rounds, the second with i = 2 and x = 20.
        if (std::exchange(isFirst, false)) all.resize(values.size(), variables);
        if (values.size() != all.size()) counter.value.refuse("the lists of one loop must be equally long");
        for (size_t i = 0; i < all.size(); ++i) all[i][counter.name()] = values[i];
    }
    if (const Node condition = wordIn(node, "if")) {
        // Comes after the loop so that it sees the counters: $(i % 2) keeps the rounds 1 and 3 of
        // 1..3.
        std::erase_if(all, [&](const Variables& round) { return !expand(condition, round).isOn(); });
    }
    return all;
}

Node Macros::expandList(const Node& list, const Variables& variables) {
    std::vector<Node> items;
    for (const Node& item : list.items()) {
        // A null written in the list itself stays, but a map whose `do` gives null vanishes, as
        // oneOrMany() then gives nothing.
        if (!item.isMap()) {
            items.push_back(expand(item, variables));
            continue;
        }
        for (const Variables& round : rounds(item, variables)) {
            // A piece or a `do` that gives a list is spliced in.
            std::ranges::move(expand(item, round).oneOrMany(), std::back_inserter(items));
        }
    }
    return Node::list(list.place(), std::move(items));
}

Node Macros::expandMap(const Node& map, const Variables& variables) {
    // `do` stands for the whole map, so the keys beside it, `use` included, are not written out.
    if (const Node action = wordIn(map, "do")) return expand(action, variables);

    std::vector<Node::Entry> entries;
    std::set<std::string> names;
    const auto add = [&](const Node::Entry& entry, const Variables& round) {
        // Keys are expanded in each round, so slot$i gives slot1 and slot2. A key without the
        // counter would repeat and is refused.
        const Node key = expand(entry.key, round);
        if (!names.insert(key.text()).second) entry.key.refuse("\"{}\" stands twice", key.text());
        entries.push_back({key, expand(entry.value, round)});
    };
    for (const Node::Entry& entry : map.entries()) {
        if (isWord(entry, "for if use")) continue;
        if (!entry.value.isMap()) {
            add(entry, variables);
            continue;
        }
        // With no round left, as when an `if` is off, the key goes too.
        for (const Variables& round : rounds(entry.value, variables)) add(entry, round);
    }

    const Node own = Node::map(map.place(), std::move(entries));
    const Node pieces = wordIn(map, "use");
    return pieces ? usePieces(expand(pieces, variables), own) : own;
}

Node Macros::usePieces(const Node& names, const Node& given) {
    if (++depth_ > kDeepestUse) names.refuse("a piece uses itself");

    Node result;
    Node rest = given;
    for (const Node& name : names.oneOrMany()) {
        const Node piece = definition("pieces", name.text(), name);
        Variables arguments;
        const Node parameters = piece["params"];
        for (const Node::Entry& parameter : parameters.entries()) {
            const Node argument = given[parameter.name()];
            // A null that is given counts as an argument; only an absent key falls back to the
            // default.
            const bool isGiven = argument.kind() != Node::Kind::Missing;
            // A default sees the parameters before it: with w given as 100, a later h: $(w / 2)
            // becomes 50.
            arguments[parameter.name()] = isGiven ? argument : expand(parameter.value, arguments);
            // Arguments are read from `given`, so two pieces may share a parameter, while `rest`
            // keeps what no piece has claimed.
            rest = rest.without({parameter.name()});
        }
        // The variables at the place of use do not reach into a piece; it sees its arguments
        // alone.
        const Node made = expand(piece.isMap() ? piece.without({"params"}) : piece, arguments);
        result = result ? result.merged(made, kMergeDepth) : made;
    }
    --depth_;

    // What is left goes over the pieces last, so the place of use wins. A piece that gives a list
    // or a text has no room for such keys, and the first one is refused.
    if (result.isMap()) return result.merged(rest, kMergeDepth);
    for (const Node::Entry& extra : rest.entries()) {
        extra.key.refuse("the piece has no parameter \"{}\"", extra.name());
    }
    return result;
}

}  // namespace quorin::pack
