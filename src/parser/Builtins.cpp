#include "parser/Builtins.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/time/Timer.h"
#include "runtime/ClassInfo.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "runtime/codec/Uri.h"
#include "tooles/Log.h"

namespace quorin::builtins {
namespace {

/// A class of the language itself. Its instances are plain values, which an engine class's never are.
class BuiltinClass final : public Object {
public:
    using Test = bool (*)(const Value&);

    /// `convert` serves both `new` and a call of the class.
    BuiltinClass(std::string_view name, Test isInstance, Function convert, Value statics = Value::record())
        : isInstance(isInstance), convert(std::move(convert)), name_(name), statics_(std::move(statics)) {}

    Value getMember(Key name) override { return statics_[name]; }
    bool hasMember(Key name) const override { return statics_.has(name); }
    std::string toText() const override { return "[class " + name_ + "]"; }

    const Test isInstance;
    const Function convert;

private:
    std::string name_;
    Value statics_;
};

Value builtinClass(std::string_view name, BuiltinClass::Test isInstance, const Function& convert,
                   const Value& statics = Value::record()) {
    return make<BuiltinClass>(name, isInstance, convert, statics);
}

/// A NaN among the numbers makes the answer NaN.
template <bool kWantsLargest>
double extreme(Args numbers) {
    double best = kWantsLargest ? -kInfinity : kInfinity;
    for (const Value& value : numbers) {
        const double number = value.toNumber();
        if (isNaN(number)) return kNaN;
        best = kWantsLargest ? std::max(best, number) : std::min(best, number);
    }
    return best;
}

Function unary(double (*function)(double)) {
    return [function](double number) { return function(number); };
}

Value mathClass() {
    namespace numbers = std::numbers;
    const Value statics = Value::record({
        {"PI", kPi},
        {"E", numbers::e},
        {"LN2", numbers::ln2},
        {"LN10", numbers::ln10},
        {"LOG2E", numbers::log2e},
        {"LOG10E", numbers::log10e},
        {"SQRT2", numbers::sqrt2},
        {"SQRT1_2", numbers::sqrt2 / 2},
        {"abs", unary(std::fabs)},
        {"floor", unary(std::floor)},
        {"ceil", unary(std::ceil)},
        {"round", unary(roundHalfUp)},
        {"sqrt", unary(std::sqrt)},
        {"exp", unary(std::exp)},
        {"log", unary(std::log)},
        {"sin", unary(std::sin)},
        {"cos", unary(std::cos)},
        {"tan", unary(std::tan)},
        {"asin", unary(std::asin)},
        {"acos", unary(std::acos)},
        {"atan", unary(std::atan)},
        {"atan2", Function([](double y, double x) { return std::atan2(y, x); })},
        {"pow", Function([](double base, double exponent) { return std::pow(base, exponent); })},
        {"min", Function(extreme<false>)},
        {"max", Function(extreme<true>)},
        {"random", Function(Random::next)},
    });
    return builtinClass(
        "Math", [](const Value&) { return false; }, nullptr, statics);
}

Value numberClass() {
    using Limits = std::numeric_limits<double>;
    return builtinClass(
        "Number", [](const Value& value) { return value.isNumber(); },
        [](Args given) { return given.empty() ? 0 : given[0].toNumber(); },
        Value::record({{"MAX_VALUE", Limits::max()},
                       {"MIN_VALUE", Limits::denorm_min()},
                       {"NaN", kNaN},
                       {"POSITIVE_INFINITY", kInfinity},
                       {"NEGATIVE_INFINITY", -kInfinity}}));
}

Value intClass() {
    using Limits = std::numeric_limits<int32_t>;
    return builtinClass(
        "int", [](const Value& value) { return value.isNumber() && value.toNumber() == value.toInt(); },
        [](int32_t whole) { return whole; },
        Value::record({{"MAX_VALUE", Limits::max()}, {"MIN_VALUE", Limits::min()}}));
}

std::string fromCharCode(Args codes) {
    std::u16string units;
    for (const Value& code : codes) units += static_cast<char16_t>(code.toInt());
    return text::fromUtf16(units);
}

Value stringClass() {
    return builtinClass(
        "String", [](const Value& value) { return value.isText(); },
        [](Args given) { return given.empty() ? "" : given[0].toText(); },
        Value::record({{"fromCharCode", Function(fromCharCode)}}));
}

/// A lone number is the length, anything else the items.
Ref<List> newArray(Args given) {
    if (given.size() != 1 || !given[0].isNumber())
        return make<List>(std::vector<Value>(given.begin(), given.end()));
    const auto list = make<List>();
    list->resize(given[0].toInt());
    return list;
}

bool isXmlName(const Value& value) {
    using Range = std::pair<char32_t, char32_t>;
    static constexpr Range kStarts[] = {
        {'A', 'Z'},       {'a', 'z'},       {'_', '_'},       {0xC0, 0xD6},     {0xD8, 0xF6},
        {0xF8, 0x2FF},    {0x370, 0x37D},   {0x37F, 0x1FFF},  {0x200C, 0x200D}, {0x2070, 0x218F},
        {0x2C00, 0x2FEF}, {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF},
    };
    static constexpr Range kFollowers[] = {
        {'0', '9'}, {'-', '.'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}};

    const std::string name = value.str();
    for (size_t offset = 0; offset < name.size();) {
        const bool isFirst = offset == 0;
        const char32_t c = text::nextCodePoint(name, offset);
        const auto holdsIt = [c](Range range) { return c >= range.first && c <= range.second; };
        if (std::ranges::none_of(kStarts, holdsIt) &&
            (isFirst || std::ranges::none_of(kFollowers, holdsIt))) {
            return false;
        }
    }
    return !name.empty();
}

Function timer(bool repeats) {
    return [repeats](const Function& function, double delayMs, Args extra) {
        return Timer::set(function, delayMs, repeats, {extra.begin(), extra.end()});
    };
}

Value getDefinitionByName(Key name) {
    Value found = definition(name);
    if (!found) fail("没有找到类:{}", name);
    return found;
}

/// What an import, a `new` or a path can name besides the default API.
Value makeOtherDefinitions() {
    return Value::record({
        {"Boolean",
         builtinClass(
             "Boolean", [](const Value& value) { return value.isBool(); }, [](bool truth) { return truth; })},
        {"Array", builtinClass(
                      "Array", [](const Value& value) { return value.isList(); }, newArray)},
        {"Object", builtinClass(
                       "Object", [](const Value& value) { return value.isPresent(); },
                       [](const Value& given) { return given.isPresent() ? given : Value::record(); })},
        {"Function", builtinClass(
                         "Function", [](const Value& value) { return value.isFunction(); }, nullptr)},
        {"clearTimeout", Function(Timer::clear)},
        {"clearInterval", Function(Timer::clear)},
    });
}

Value makeDefaultApi() {
    return Value::record({
        {"Number", numberClass()},
        {"int", intClass()},
        {"String", stringClass()},
        {"trace", Function(Log::debug)},
        {"Math", mathClass()},
        {"isNaN", Function([](double number) { return isNaN(number); })},
        {"isXMLName", Function(isXmlName)},
        {"encodeURI", Function(uri::encode)},
        {"encodeURIComponent", Function(uri::encodeComponent)},
        {"decodeURI", Function(uri::decode)},
        {"decodeURIComponent", Function(uri::decodeComponent)},
        {"setTimeout", timer(false)},
        {"setInterval", timer(true)},
        {"parseInt", Function(parseInt)},
        {"parseFloat", Function(parseFloat)},
        {"getDefinitionByName", Function(getDefinitionByName)},
    });
}

}  // namespace

// These statics are made by functions of their own: clang 16 frees the temporaries of an initialiser that
// holds both a literal key and a lambda again at every call.
const Value& defaultApi() {
    static const Value api = makeDefaultApi();
    return api;
}

Value definition(Key name) {
    static const Value others = makeOtherDefinitions();
    if (Value found = defaultApi()[name]) return found;
    if (Value found = others[name]) return found;
    return engineClass(name);
}

Value engineClass(Key name) {
    const auto info = ClassInfo::find(name.view());
    return info ? Value(info) : Value();
}

bool isInstance(const Value& value, const Value& type) {
    if (const auto* builtin = type.peek<BuiltinClass>()) return builtin->isInstance(value);
    const auto* info = type.peek<ClassInfo>();
    return info && info->isInstance(value);
}

Value create(const Value& type, Args arguments) {
    if (const auto* info = type.peek<ClassInfo>()) return info->create(arguments);
    const auto* builtin = type.peek<BuiltinClass>();
    if (!builtin || !builtin->convert) fail("{}不是可以创建的类", type);
    return builtin->convert.apply(arguments);
}

Function asFunction(const Value& value) {
    const auto* builtin = value.peek<BuiltinClass>();
    return builtin ? builtin->convert : value.asFunction();
}

}  // namespace quorin::builtins
