/*
 * Works out how long a clip is and which frames each label takes, and turns written addresses into
 * frames. The constructor first resolves what a label takes from another, then lays the labels one
 * after the other unless they say where they begin, and last fits the whole clip around them.
 * Later calls only read that result. Refusals are tied to the node that was written, so that they
 * point at the source.
 */
#include "clip/Timeline.h"

#include <algorithm>

#include "clip/Events.h"
#include "runtime/Strings.h"

namespace quorin::pack {
namespace {

constexpr int kMostFrames = 20'000;
// Bounds how far `like` is followed, which is what ends a circle of labels.
constexpr int kLongestLikeChain = 20;

// Brings the short forms of a label to the full one: a number is its `frames`, and other text is
// the label it is `like`. With "walk: 12" and "run: walk", run ends up with 12 frames. The other
// label is resolved first and then merged with this one's own keys, and `like` itself is left out
// of the result.
Node labelSource(const Node& labels, const Node& label, int depth = 0) {
    if (label.isScalar())
        return label.isNumber() ? label.under("frames") : labelSource(labels, label.under("like"), depth);

    const Node like = label["like"];
    if (!like) return label;
    if (!labels[like.text()]) like.refuse("there is no label \"{}\"", like.text());
    if (depth > kLongestLikeChain) like.refuse("a label is like itself");
    return labelSource(labels, labels[like.text()], depth + 1).merged(label.without({"like"}));
}

/// One more than the highest frame number among the keys of a map.
int reachOf(const Node& byFrame) {
    // A range counts by its last frame, so "3-7" reaches 8. Keys that do not end in a number are
    // passed over.
    int reach = 0;
    for (const Node::Entry& entry : byFrame.entries()) {
        const double last = toNumber(text::afterLast(entry.name(), "-"));
        if (!isNaN(last)) reach = std::max(reach, toInt(last) + 1);
    }
    return reach;
}

/// What `frames` says, or else as many as its keys need.
int lengthOf(const Node& source, int least) {
    // The keys of `poses` do not count as frames in a source that has `parts`.
    int length =
        std::max({least, reachOf(source["poses"].isMap() && !source["parts"] ? source["poses"] : Node()),
                  reachOf(source["events"])});
    for (const Node& layer : source["layers"].items()) length = std::max(length, reachOf(layer["keys"]));
    // A written `frames` replaces the count taken from the keys, but still has to meet the bounds.
    // A clip whose labels end at 30 cannot say 20.
    if (source["frames"]) length = source["frames"].whole();
    if (length < least || length > kMostFrames)
        source.refuse("this needs {} to {} frames", least, kMostFrames);
    return length;
}

bool isKept(const Node& only, const std::string& name) {
    return !only || std::ranges::any_of(only.items(), [&](const Node& kept) { return kept.text() == name; });
}

}  // namespace

Timeline::Timeline(const Node& clip) {
    const Node labels = clip["labels"];
    const Node only = clip["only"];
    // Checked first, since a misspelt name would otherwise just leave its label out.
    for (const Node& name : only.items()) {
        if (!labels[name.text()]) name.refuse("there is no label \"{}\"", name.text());
    }

    int next = 0;
    // A clip without labels still has one frame.
    int end = 1;
    for (const Node::Entry& entry : labels.entries()) {
        // A label left out takes up no frames, so the later ones move up. Others may still be
        // `like` it, because that lookup goes through all the written labels.
        if (!entry.value || !isKept(only, entry.name())) continue;

        const Node source = labelSource(labels, entry.value);
        const int begin = source["begin"] ? source["begin"].whole() : next;
        if (begin < 0) source.refuse("a label cannot begin before frame 0");
        // The next label follows this one, even after a jump. Lengths of 10 and 5 give 0 to 10 and
        // 10 to 15. A third that begins at 4 with length 3 ends at 7, where a fourth would start,
        // while the clip still reaches 15.
        next = begin + lengthOf(source, 1);
        end = std::max(end, next);
        labels_.push_back({entry.name(), {begin, next}, source});
    }
    whole_ = {0, lengthOf(clip, end)};
}

const Label* Timeline::find(std::string_view name) const {
    const auto found = std::ranges::find(labels_, name, &Label::name);
    return found == labels_.end() ? nullptr : &*found;
}

int Timeline::frameAt(const Node& address, Span within) const {
    const std::string& written = address.text();
    int frame = 0;
    // A number is a frame even if a label bears the same name. Labels lie in the clip's own count,
    // but plain numbers count from `within`: from 10 on, 3 means 13, and "walk+3" is also 13 if
    // walk begins at 10.
    if (const Label* label = find(text::before(written, "+")); label && !address.isNumber()) {
        const bool hasOffset = text::contains(written, "+");
        frame = label->span.begin +
                (hasOffset ? Node::scalar(address.place(), text::after(written, "+")).whole() : 0);
    } else if (isNaN(toNumber(written))) {
        address.refuse("\"{}\" is neither a frame nor a label", written);
    } else {
        frame = within.begin + address.whole();
    }
    if (frame < within.begin || frame > within.end) {
        address.refuse("frame {} lies outside the {} frames here", written, within.count());
    }
    return frame;
}

Span Timeline::spanAt(const Node& address, Span within) const {
    const std::string& written = address.text();
    if (const Label* label = find(written); label && !address.isNumber()) return label->span;

    const auto frame = [&](const std::string& part) {
        return frameAt(Node::scalar(address.place(), part), within);
    };
    const std::string last = text::after(written, "-");
    // Within 10 to 20, "3-5" gives 13 up to 16, and "3-" gives 13 up to 20.
    const Span span{frame(text::before(written, "-")), last.empty() ? within.end : frame(last) + 1};
    // frameAt lets the frame just after `within` pass, so a span that starts or ends there is
    // caught here, as is one written backwards, such as "5-3".
    if (span.count() <= 0 || span.end > within.end) {
        address.refuse("{} does not lie within the {} frames here", written, within.count());
    }
    return span;
}

Value Timeline::recordOf(const Label& label) const {
    const Value record = Value::record({{"begin", label.span.begin}, {"end", label.span.end}});
    for (const auto& [key, value] : label.source.entries()) {
        const std::string& name = key.text();
        // Keys that are handled elsewhere are left out, and the rest go to the engine as written,
        // apart from two that it knows by other names.
        if (!value || isAmong(name, "frames poses ease layers events raw") || Events::isEvent(name)) continue;

        // Only labels that the timeline kept are found, so `next` cannot lead to one that `only`
        // leaves out.
        if (name == "next" && !find(value.text())) value.refuse("there is no label \"{}\"", value.text());
        record.set(name == "next" ? "e_label" : name == "once" ? "noLoop" : name, value.toValue());
    }
    addRaw(record, label.source["raw"]);
    return record;
}

Transition curveOf(const Node& ease, std::string_view usual) {
    const std::string name = ease.textOr(usual);
    if (name == "hold") return [](double) { return 0.0; };

    const Transition curve = findTransition(name);
    if (!curve) ease.refuse("there is no curve \"{}\"", name);
    return curve;
}

}  // namespace quorin::pack
