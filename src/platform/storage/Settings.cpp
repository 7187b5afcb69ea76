/*
 * Fills the settings from one table of options, whose rows serve both the command line and the
 * settings file. `load` registers the rows with CLI11, parses the arguments, reads the file, and
 * then applies the arguments, so that these win. Both sources end in `set`, which finds the row by
 * name and lets it convert and store the text. Bad text throws an `Error`; `set` and `readFile`
 * put the name and the place in front, and `load` turns it into an exit code.
 */
#include "platform/storage/Settings.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>

#include "platform/storage/File.h"
#include "platform/storage/Folders.h"
#include "runtime/Error.h"
#include "runtime/Guard.h"
#include "runtime/Number.h"
#include "runtime/Strings.h"

namespace quorin {
namespace {

constexpr int kUsageExitCode = 2;
// The help texts in `kOptions` spell both lengths out, so they must change together.
constexpr size_t kDefKeyLength = 12;
constexpr size_t kJsonKeyLength = 9;
constexpr uint64_t kLargestPasswordNumber = 99;

// The whole text must be digits: `from_chars` skips no spaces and takes no sign here, an empty or
// overflowing value sets `error`, and "80x" stops before the end.
uint64_t parseWhole(const std::string& value, uint64_t least, uint64_t most) {
    uint64_t number = 0;
    const char* const end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, number);
    if (error != std::errc() || stop != end || number < least || number > most) {
        fail("\"{}\" is not a whole number from {} to {}", value, least, most);
    }
    return number;
}

DeviceProfile parseDevice(const std::string& value) {
    if (value == "desktop") return DeviceProfile::Desktop;
    if (value == "android") return DeviceProfile::Android;
    if (value == "iphone") return DeviceProfile::IPhone;
    fail("\"{}\" is none of desktop, android and iphone", value);
}

// Splits at the first "=" and the last ":", so the address may hold colons: "a=::1:80" gives host
// "a", address "::1" and port 80.
HostMapping parseMapping(const std::string& value) {
    const size_t equals = value.find('=');
    const size_t colon = value.rfind(':');
    // The address between the two cannot be empty: "a=:80" has them at 1 and 2, and 2 <= 1 + 1
    // refuses it.
    if (equals == 0 || equals == std::string::npos || colon == std::string::npos || colon <= equals + 1) {
        fail("\"{}\" is not HOST=ADDRESS:PORT", value);
    }
    return {value.substr(0, equals), value.substr(equals + 1, colon - equals - 1),
            static_cast<int>(parseWhole(value.substr(colon + 1), 1, UINT16_MAX))};
}

/// The message leaves the word out, since it may end up in a log.
std::string parseKeyWord(const std::string& value, size_t length) {
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (value.size() != length || !std::all_of(value.begin(), value.end(), isLetter)) {
        fail("the word must have {} letters", length);
    }
    return value;
}

PasswordNumbers parsePasswordNumbers(const std::string& value) {
    const auto pieces = text::split(value, ",");
    if (pieces.size() != 4) fail("four numbers with commas between them are needed");
    // Spaces around a number are allowed, so "1, 2, 3, 4" works. The braces below call this from
    // left to right, so the first bad number is the one reported.
    const auto number = [&](int index) {
        return static_cast<int>(parseWhole(text::trim(pieces[index]), 1, kLargestPasswordNumber));
    };
    return {number(0), number(1), number(2), number(3)};
}

// One setting: `name` is both the "--name" on the command line and the key in the file. `apply` is
// a plain function pointer, so its lambda can capture nothing and reaches the settings only as its
// argument.
struct Option {
    const char* name;
    const char* form;
    const char* help;
    void (*apply)(Settings& settings, const std::string& value);
};

// For a row that assigns, the last value wins; "connect-to" appends, so the file's entries and the
// command line's are all kept, the file's first.
constexpr Option kOptions[] = {
    {"device", "NAME", "Behave as desktop (the default), android or iphone",
     [](auto& settings, auto& value) { settings.device = parseDevice(value); }},
    {"data-dir", "FOLDER", "Keep saves and downloads here instead of in the XDG folders",
     [](auto& settings, auto& value) { settings.dataDir = value; }},
    {"app-dir", "FOLDER", "Where the shipped resources lie, if not beside the executable",
     [](auto& settings, auto& value) { settings.appDir = value; }},
    {"seed", "NUMBER", "Start the random source here, to repeat a game",
     [](auto& settings, auto& value) { settings.seed = parseWhole(value, 0, UINT64_MAX); }},
    {"connect-to", "HOST=ADDRESS:PORT", "Send the HTTP requests for a host elsewhere; may be repeated",
     [](auto& settings, auto& value) { settings.connectTo.push_back(parseMapping(value)); }},
    {"ca-file", "FILE", "Trust the certificate authorities of this PEM file",
     [](auto& settings, auto& value) { settings.caFile = value; }},
    {"update-server", "URL", "The update server, when config.txt names none",
     [](auto& settings, auto& value) { settings.updateServer = value; }},
    {"app-id", "ID", "The application's id", [](auto& settings, auto& value) { settings.app.id = value; }},
    {"app-version", "LABEL", "The application's version label",
     [](auto& settings, auto& value) { settings.app.versionLabel = value; }},
    {"package-folder", "URL", "Where new application packages lie, when config.txt does not say",
     [](auto& settings, auto& value) { settings.packageFolder = value; }},
    {"channel", "NAME", "The sales channel: lumbo, qesh, corvel, wendo, qv or IOS",
     [](auto& settings, auto& value) { settings.channel = value; }},
    {"analytics-key", "KEY", "The application's key with the analytics SDK",
     [](auto& settings, auto& value) { settings.analyticsKey = value; }},
    {"def-key", "WORD", "The 12 letters that scramble requests before login",
     [](auto& settings, auto& value) { settings.defKey = parseKeyWord(value, kDefKeyLength); }},
    {"json-key", "WORD", "The 9 letters that scramble stored tables",
     [](auto& settings, auto& value) { settings.jsonKey = parseKeyWord(value, kJsonKeyLength); }},
    {"time-shift", "NUMBER", "The shift that scrambles the time service's answer",
     [](auto& settings, auto& value) { settings.timeShift = toInt(toNumber(value)); }},
    {"password-numbers", "A,B,C,D", "Even base, odd base, even step and odd step of the derived password",
     [](auto& settings, auto& value) { settings.password = parsePasswordNumbers(value); }},
    {"debug-bind", "ADDRESS", "The address on which the developer links listen",
     [](auto& settings, auto& value) { settings.debug.bindAddress = value; }},
    {"debug-server-port", "PORT", "The port of the game's own debug server; 0 picks one",
     [](auto& settings, auto& value) {
         // The upper bound, 65535, fits an int, so the cast loses nothing.
         settings.debug.serverPort = static_cast<int>(parseWhole(value, 0, UINT16_MAX));
     }},
    {"debug-udp-port", "PORT", "The port of the developer link's datagrams; 0 picks one",
     [](auto& settings, auto& value) {
         settings.debug.udpPort = static_cast<int>(parseWhole(value, 0, UINT16_MAX));
     }},
    {"debug-group-port", "PORT", "The port on which the developer peer group takes records; 0 picks one",
     [](auto& settings, auto& value) {
         settings.debug.groupPort = static_cast<int>(parseWhole(value, 0, UINT16_MAX));
     }},
    {"debug-token", "TEXT",
     "The secret that a developer tool on the network seals its records with to drive the game",
     [](auto& settings, auto& value) { settings.debug.token = value; }},
    {"debug-max-frame", "BYTES", "The largest record that a developer link takes",
     [](auto& settings, auto& value) {
         settings.debug.maxFrame = static_cast<int>(parseWhole(value, 1, INT32_MAX));
     }},
    {"debug-link-folder", "FOLDER", "Where the same-machine developer sockets lie",
     [](auto& settings, auto& value) { settings.debug.localFolder = value; }},
    {"camera-picture", "FILE",
     "A picture that the camera sees in every frame; without one there is no camera",
     [](auto& settings, auto& value) { settings.cameraPicture = value; }},
};

}  // namespace

// One instance for the whole process, made on first use and handed out without a lock. `Folders`
// reads this one, so settings loaded into another object do not move the folders.
Settings& Settings::current() {
    static Settings settings;
    return settings;
}

// Answers the exit code when the program should end, which is 0 after a request for help, or none
// when it may go on.
std::optional<int> Settings::load(int argc, const char* const* argv) {
    CLI::App commandLine("Ashvale. Each option can also stand in the settings file, as name = value.");
    std::string file;
    // Not a row of the table, so a settings file cannot name another one.
    commandLine.add_option("--settings", file, "The settings file, if not " + Folders::settingsFile())
        ->type_name("FILE");
    // These options are bound to no variable: CLI11 only collects their text, with every
    // repetition, until the file has been read.
    for (const Option& option : kOptions) {
        commandLine.add_option(std::string("--") + option.name)
            ->description(option.help)
            ->type_name(option.form)
            ->take_all();
    }

    try {
        commandLine.parse(argc, argv);
        readFileOrDefault(file);
        // Comes after the file: with "seed = 5" there and "--seed 7" here, 7 stays. An option that
        // was not given has no results, so the file's value is left alone.
        for (const Option& option : kOptions) {
            const CLI::Option* given = commandLine.get_option(std::string("--") + option.name);
            for (const std::string& value : given->results()) set(option.name, value);
        }
    } catch (const CLI::ParseError& error) {
        return commandLine.exit(error) == 0 ? 0 : kUsageExitCode;
    } catch (const Error& error) {
        trace(error.what(), Severity::Error);
        return kUsageExitCode;
    }
    return std::nullopt;
}

// Stops at the first bad line; the lines before it have been applied by then.
void Settings::readFile(const std::string& path) {
    int lineNumber = 0;
    for (const std::string& rawLine : text::split(File(path).read(), "\n")) {
        // Counted before blank lines and comments are skipped, so the number matches the file.
        ++lineNumber;
        const std::string line = text::trim(rawLine);
        if (line.empty() || line.starts_with('#')) continue;
        try {
            if (!text::contains(line, "=")) fail("name = value is expected");
            set(text::trim(text::before(line, "=")), text::trim(text::after(line, "=")));
        } catch (const Error& error) {
            fail("{}:{}: {}", path, lineNumber, error.what());
        }
    }
}

void Settings::readFileOrDefault(const std::string& path) {
    // A file that was asked for must exist, since reading it throws; the default one may be
    // missing.
    if (!path.empty()) {
        readFile(path);
    } else if (File(Folders::settingsFile()).exists()) {
        readFile(Folders::settingsFile());
    }
}

void Settings::set(std::string_view name, const std::string& value) {
    for (const Option& option : kOptions) {
        if (option.name != name) continue;
        try {
            // The text is converted before it is stored, so a bad value leaves the setting as it
            // was. Returning here leaves the `fail` at the end to unknown names.
            return option.apply(*this, value);
        } catch (const Error& error) {
            fail("{}: {}", name, error.what());
        }
    }
    fail("there is no setting \"{}\"", name);
}

std::string_view Settings::osName() const {
    if (device == DeviceProfile::Android) return "linux";
    // A profile added later would answer "windows" too, unless it gets a case of its own.
    return device == DeviceProfile::IPhone ? "iphone" : "windows";
}

}  // namespace quorin
