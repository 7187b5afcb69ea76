#pragma once

#include <string>
#include <vector>

#include "platform/font/TextField.h"
#include "platform/net/Http.h"
#include "platform/time/Timer.h"

namespace quorin::launcher {

/// The boot updater. Before the main program is loaded, it unpacks the application's resources when that is
/// due, asks the server for the version and fetches a newer main program. Every other file is left to the
/// update inside the game.
class Update : public Object {
public:
    /// The version type, which names the cache folder, the download folder and the project of requests.
    static inline std::string vtype;

    static Ref<Update> getInstance();
    static std::string tmpDirectoryPath();
    /// Where the main program lies, below the cache folder or the application's resources.
    static std::string mainModulePath();

    /// The addresses in a list joined by ";", each with a scheme.
    static std::vector<std::string> getURLArr(std::string_view text);
    static std::string formatDownloadURL(std::string_view url);

    /// Calls `finFun` once at the end, whether or not anything was unpacked or fetched.
    void start(const Function& finFun);
    /// Fetches the installed version of the main program again, until it arrives. When nothing says what or
    /// from where to fetch, it calls back without it.
    void downloadMain(const Function& downloadRet);
    /// The version of the installed resources, or else `localVer`.
    static MaybeText getVersion(const MaybeText& localVer);

    /// The status line in the middle of the window.
    void showLabel(std::string_view text);
    void hiddenLabel();

    /// The version of the resources that came with the application.
    MaybeText lver;
    /// The server's answer to the version request, if one came.
    Value rece;

private:
    /// A file as the version reply lists it.
    struct Download {
        std::string fileSize;
        std::string time;

        std::string installRecord() const { return fileSize + "_" + time; }
    };

    void zipVersionRet(const Ref<Bytes>& bytes);
    bool isUnpackForced() const;
    void loadConfig();
    void configRet(const Ref<Bytes>& bytes);
    void readConfig(std::string_view config);

    void askForVersion();
    void send();
    void sendRet(const HttpResponse& response);
    void checkUpdate();

    void scheduleDownload(double delayMs);
    void download();
    void downloadRet(const HttpResponse& response);
    void install(std::string_view module) const;
    void finish();

    /// Null once the updater has ended.
    Function finFun_;
    std::vector<std::string> clientURL_;
    std::vector<std::string> downloadURL_;
    Value configObj_ = Value::record();
    HttpRequest request_;
    Download wanted_;
    Ref<HttpCall> downloading_;
    Timer::Id timeout_ = 0;
    Timer::Id nextDownload_ = 0;
    /// False once the start-up has gone on, after which a late reply starts nothing.
    bool awaitsVersion_ = false;
    Ref<TextField> label_;
};

}  // namespace quorin::launcher
