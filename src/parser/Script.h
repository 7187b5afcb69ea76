#pragma once

#include <string>
#include <string_view>

#include "parser/DY.h"

namespace quorin {

/// The entry to the script interpreter. It holds what all scripts share: the default API, the host's
/// definitions, and the global instance, whose methods and fields are the global functions and variables.
/// Syntax errors and failures of running code are thrown to the caller.
class Script {
public:
    static constexpr std::string_view kGlobalClass = "____globalclass";
    /// The folder of class files in the application directory, and their extension.
    static constexpr std::string_view scriptdir = "script/";
    static constexpr std::string_view kExtension = ".zs";

    /// Receives what a script passes to `trace` or `output`; while null, that goes to the trace output.
    static inline Function output;

    /// Makes a new global class, the one that `code` declares or an empty one, and its instance. Other
    /// classes stay registered.
    static void init(const Value& root, std::string_view code = {});
    /// Forgets every class, cache and API entry, and initialises anew. Existing instances go on working.
    static void reset(const Value& root);

    /// The display root, which scripts know as `_root`.
    static const Value& root();
    static void setRoot(const Value& root);
    /// Names that every class gets at the creation of its next instance.
    static const Record& defaults();
    static void addAPI(Key name, const Value& value);
    /// The built-in or engine class, or the function, of a qualified name; undefined when there is none.
    static Value getDef(Key name);

    /// Parses and registers a class.
    static Ref<GenTree> LoadFromString(std::string_view code);
    /// An instance of a registered class, or of one in the script folder.
    static Ref<DY> New(std::string_view name = DY::kDefaultClass, Args arguments = {});

    /// The global instance; null before `init`.
    static const Ref<DY>& vm();
    static Function getFunc(Key name);
    /// Adds the variables and functions of `code` to a class, and runs its statements on the global instance.
    static Value declare(std::string_view code, std::string_view clname = kGlobalClass);
    /// The value of an expression, and of a list of statements. The code sees the arguments as `args`.
    static Value eval(std::string_view code, Args arguments = {});
    static Value execute(std::string_view code, Args arguments = {});

    /// A value as the text of a literal, and back. Empty slots of a list, keys that are no identifiers and
    /// numbers with an exponent do not come back. `decode` runs its text as code: not for outside input.
    static std::string encode(const Value& value);
    static Value decode(std::string_view text);

    // For the interpreter itself.

    static Value globalMember(Key name);
    static void print(std::string_view text);
    static MaybeText readClassFile(std::string_view className);
};

}  // namespace quorin
