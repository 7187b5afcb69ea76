#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

/// Which kind of machine the game behaves as.
enum class DeviceProfile { Desktop, Android, IPhone };

/// What the installed application says about itself.
struct AppDescriptor {
    std::string id = "com.velkor.ashvale";
    /// Above 1.0.17, from which version on the resources lie in "gameres".
    std::string versionLabel = "1.1.0";
    std::string versionNumber = "1.1.0";
    std::string aspectRatio = "landscape";
};

/// The numbers with which an account's password is derived from its user name. Changing one locks every
/// account out of the server and of its own database.
struct PasswordNumbers {
    int evenBase = 3;
    int oddBase = 5;
    int evenStep = 1;
    int oddStep = 2;
};

/// Sends the HTTP requests for `host`, whatever their port, to another address and port.
struct HostMapping {
    std::string host;
    std::string address;
    int port = 0;
};

/// The developer links. A peer on the network drives the game only after showing `token`; with no token
/// only peers on this machine may.
struct DebugLinks {
    /// The address that the links listen on and send from.
    std::string bindAddress = "0.0.0.0";
    /// The game's own debug server; 0 for 4444 and a random number below 10000.
    int serverPort = 0;
    int udpPort = 7777;
    /// Where the peer group takes records; 0 for a free port.
    int groupPort = 0;
    std::string token;
    /// The largest record that a debug link takes, in bytes.
    int maxFrame = 32 * 1024 * 1024;
    /// Where the same-machine sockets lie; empty for the user's runtime folder.
    std::string localFolder;
};

/// How this run is set up: the defaults below, then a settings file, then the command line. The packer and
/// the server read the same file, for the key words and password numbers must agree on all sides.
struct Settings {
    DeviceProfile device = DeviceProfile::Desktop;
    AppDescriptor app;
    /// The sales channel, which chooses how a phone logs in and pays.
    std::string channel = "lumbo";
    /// The application's key with the analytics SDK.
    std::string analyticsKey = "00000000000000000000000000000000";
    /// Empty for the executable's own folder.
    std::string appDir;
    /// Empty for the user's XDG data and cache folders.
    std::string dataDir;
    /// None for a different game at every start.
    std::optional<uint64_t> seed;

    /// Of two mappings for one host, the later counts.
    std::vector<HostMapping> connectTo;
    /// Empty for the system's certificate authorities.
    std::string caFile;
    /// Asked for the version when config.txt names no server.
    std::string updateServer = "http://play.ashvale.example/interface/test";
    /// Where new application packages lie, when config.txt does not say.
    std::string packageFolder = "http://play.ashvale.example/game/apk/";

    /// Scrambles requests until there is a session id: 12 lower-case letters.
    std::string defKey = "emberandashe";
    /// Scrambles stored designer tables: 9 letters.
    std::string jsonKey = "ValeTable";
    /// What the time service shifts its answer by.
    int timeShift = 314;
    PasswordNumbers password;
    DebugLinks debug;
    /// The picture that the camera's stand-in sees; empty for a device without a camera.
    std::string cameraPicture;

    /// The settings of this process. Tests and drivers assign to its members.
    static Settings& current();

    /// Reads the settings file and then the command line. Gives an exit code when the program should end
    /// instead of going on: after printing the help, or what is wrong.
    [[nodiscard]] std::optional<int> load(int argc, const char* const* argv);
    /// Reads lines of `name = value`; "#" starts a comment line. Throws, naming the file and line.
    void readFile(const std::string& path);
    /// Reads `path` or, when that is empty, the user's own settings file if there is one.
    void readFileOrDefault(const std::string& path);
    /// Sets one by its name on the command line. Throws for an unknown name or a bad value.
    void set(std::string_view name, const std::string& value);

    /// The engine takes "linux" for an Android phone, so the desktop calls itself "windows".
    std::string_view osName() const;
};

}  // namespace quorin
