/*
 * Parses the oi text of a box on first use and answers questions about it by presence, level or
 * value, and fits a motion record to one scale. The option lookups go through optionsOf, while
 * getUArr keeps a plain list of the same text beside it. getFormatOP stores each result in the
 * source record under the scale itself, next to the named fields, so a walk over that record must
 * skip number keys. Because results are shared, a caller that changes one changes it for the other
 * holders too.
 */
#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "tooles/util/Params.h"

// Reading the option text of a box, and scaling a motion record. Both keep their results on the record, which
// all actors of a clip share.

namespace quorin {
namespace {

using C = ZGameSprite;

/// The `arNum` that a motion has when it names none.
constexpr double kDefaultArNum = 0.4;

/// Null without options, and for a configuration entry that does not exist.
Value optionsOf(const Value& box) {
    if (box.opt("oi").isAbsent()) return nullptr;

    // The text is parsed once. A later change to oi has no effect while oiObj is there.
    if (box["oiObj"].isAbsent()) box.set("oiObj", Util::formatParams(box["oi"]));
    return box["oiObj"];
}

// Accepts the boolean true alone. A number such as 1 is truthy as well, but it has to be scaled.
bool isTrue(const Value& value) {
    return value.isBool() && value.truthy();
}

// Keeps true and numbers and drops other values, such as text that is no number. At scale 1.5 a
// value of 10 becomes 15.
Value scaleRecord(const Value& record, double scale) {
    const Value scaled = Value::record();
    for (const auto& [key, value] : record.entries()) {
        if (isTrue(value)) {
            scaled.set(key, true);
        } else if (const double number = value.toNumber(); !isNaN(number)) {
            scaled.set(key, number * scale);
        }
    }
    return scaled;
}

Value scaleMotionEntry(const Text& key, const Value& value, double scale) {
    // Neither the options under op nor the opacity depends on size.
    if (key == "op" || key == "alpha" || isTrue(value)) return value;
    if (value.isRecord()) return scaleRecord(value, scale);

    const double number = value.toNumber();
    if (isNaN(number)) return value;
    // mr and fr are angles: 180 becomes about 3.14 at every scale. Other numbers are lengths or
    // speeds and are multiplied.
    return key == "mr" || key == "fr" ? toRadians(number) : number * scale;
}

void setIfAbsent(const Value& record, Key key, const Value& value) {
    if (record[key].isAbsent()) record.set(key, value);
}

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .staticFunction("getUArr", &C::getUArr)
                          .staticFunction("getOIObj", &C::getOIObj)
                          .staticFunction("getOILevel", &C::getOILevel)
                          .staticFunction("checkOI", &C::checkOI)
                          .staticFunction("getFormatOP", &C::getFormatOP);

}  // namespace

Value ZGameSprite::getUArr(const Value& box) {
    // A box without oi gets an empty list that is stored too, so the result can be walked without
    // a test. The text "a;b" gives two entries.
    if (box["oiArr"].isAbsent())
        box.set("oiArr", box["oi"].isPresent() ? Value(text::split(box["oi"].str(), ";")) : Value::list());
    return box["oiArr"];
}

Value ZGameSprite::getOIObj(Key key, const Value& box) {
    return optionsOf(box).opt(key);
}

// -1 means that the option is missing, which keeps it apart from level 0. checkIsFangyu relies on
// the difference.
int ZGameSprite::getOILevel(Key key, const Value& box) {
    const Value options = optionsOf(box);
    return options.has(key) ? options[key].toInt() : -1;
}

bool ZGameSprite::checkOI(Key key, const Value& box, int /*hitNum*/) {
    return optionsOf(box).has(key);
}

Value ZGameSprite::getFormatOP(const Value& op, double scale) {
    // A scale seen before returns the stored record itself, not a copy.
    if (const Value kept = op.get(scale); kept.isPresent()) return kept;

    // Parsed in place before the copy is made, so the results for all scales get the parsed
    // options.
    if (op["op"].isText()) op.set("op", Util::formatParams(op["op"]));
    const Value scaled = Value::record();
    for (const auto& [key, value] : op.entries()) {
        // A key that reads as a number holds the result for another scale. Copying it would nest
        // old results in the new one.
        const bool isKeptResult = !isNaN(toNumber(key.view()));
        if (!isKeptResult) scaled.set(key, scaleMotionEntry(key, value, scale));
    }

    // Built from values that are scaled already. A p_o in the source was scaled by scaleRecord and
    // is kept.
    setIfAbsent(scaled, "p_o", Value::record({{"gravity", scaled["gravity"]}, {"force", scaled["force"]}}));
    setIfAbsent(scaled, "px", 0);
    setIfAbsent(scaled, "py", 0);
    // These two defaults are filled in after scaling, so they stay 0 and 100 at every scale.
    setIfAbsent(scaled["p_o"], "gravity", 0);
    setIfAbsent(scaled["p_o"], "force", 100);
    if (scaled["ar"].isPresent()) {
        scaled.set("autoRotation", true);
        // Rounded to two decimals, 0.456 to 0.46, which also makes the comparison with the default
        // dependable after the multiplication.
        const double arNum = roundHalfUp(scaled["ar"].toNumber() * 100) / 100;
        if (arNum != kDefaultArNum) scaled.set("arNum", arNum);
    }
    // Stored last, so a kept result has its defaults filled in.
    op.put(scale, scaled);
    return scaled;
}

}  // namespace quorin
