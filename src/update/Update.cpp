#include "update/Update.h"

#include "init/Artwork.h"
#include "platform/display/NativeStage.h"
#include "platform/module/Module.h"
#include "platform/storage/Folders.h"
#include "platform/storage/Settings.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "runtime/codec/Scramble.h"
#include "update/LoadFile.h"
#include "update/SaveLogic.h"
#include "update/UNZipLogic.h"
#include "update/UpdateSaveLogic.h"

namespace quorin::launcher {
namespace {

constexpr double kReplyTimeoutMs = 5000;
constexpr double kDownloadTimeoutMs = 30000;
constexpr double kDownloadDelayMs = 100;
constexpr double kRetryMs = 3000;
constexpr double kLabelShare = 0.03;
/// The version type that goes without a folder of its own.
constexpr std::string_view kDemo = "demo";

int requestShift() {
    return scramble::shiftOf(Settings::current().defKey);
}

const std::string& anyOf(const std::vector<std::string>& addresses) {
    return addresses[Random::below(static_cast<int>(addresses.size()))];
}

Value installRecords() {
    const Value records = UpdateSaveLogic::getInstance()->getObject("downloadConfig");
    return records.isRecord() ? records : Value::record();
}

std::string withoutLeadingSeparator(const std::string& fileName) {
    return fileName.starts_with('/') || fileName.starts_with('\\') ? fileName.substr(1) : fileName;
}

/// Modules that were fetched for an earlier application do not fit this one, and would hide its own. Without
/// the bookkeeping file, an unpack that is cut short is taken up again.
void clearForUnpack() {
    guard("unzipErr:", [] {
        const File cache(Update::tmpDirectoryPath());
        UpdateSaveLogic::file().remove();
        cache.child(Update::mainModulePath()).remove();
        for (const char* folder : {"res/plugins", "res/gameplugins"}) cache.child(folder).remove();
    });
    UpdateSaveLogic::getInstance()->forget();
}

}  // namespace

Ref<Update> Update::getInstance() {
    static const auto instance = make<Update>();
    return instance;
}

std::string Update::tmpDirectoryPath() {
    return Folders::storage() + (vtype == kDemo ? "" : "_vtype_" + vtype);
}

std::string Update::mainModulePath() {
    return fmt::format("res/CorePlugin{}", Module::kExtension);
}

std::vector<std::string> Update::getURLArr(std::string_view text) {
    std::vector<std::string> addresses;
    for (const std::string& entry : text::split(text, ";")) {
        const std::string lower = text::toLower(entry);
        if (entry.empty()) continue;
        addresses.push_back(
            lower.starts_with("http://") || lower.starts_with("https://") ? entry : "http://" + entry);
    }
    return addresses;
}

std::string Update::formatDownloadURL(std::string_view url) {
    if (vtype == kDemo) return std::string(url);
    return fmt::format("{}{}{}/", url, url.ends_with('/') || url.ends_with('\\') ? "" : "/",
                       text::toLower(vtype));
}

MaybeText Update::getVersion(const MaybeText& localVer) {
    const MaybeText installed = UpdateSaveLogic::getInstance()->getObject("version").maybeText();
    return installed ? installed : localVer;
}

void Update::showLabel(std::string_view text) {
    if (!label_) label_ = makeStatusLine(kLabelShare);
    NativeStage::instance()->addChildAt(label_, 0);
    label_->setText(text);
    centreOnStage(*label_);
}

void Update::hiddenLabel() {
    if (label_) std::exchange(label_, nullptr)->removeFromParent(true);
}

// Unpacking and configuration.

void Update::start(const Function& finFun) {
    finFun_ = finFun;
    LoadFile::load("res/zipver.txt", bind(&Update::zipVersionRet), LoadFile::applicationResources());
}

void Update::zipVersionRet(const Ref<Bytes>& bytes) {
    if (const double version = bytes ? toNumber(bytes->view()) : kNaN; !isNaN(version))
        lver = quorin::toText(version);

    const bool isOver = isUnpackForced();
    if (isOver) clearForUnpack();
    if (UpdateSaveLogic::file().exists()) return loadConfig();
    UNZipLogic::show(tmpDirectoryPath(), isOver, bind(&Update::loadConfig));
}

bool Update::isUnpackForced() const {
    const Value installed = getVersion(std::nullopt);
    const Value lastPackage = SaveLogic::getObject("localZipVer");
    // A rebuilt package takes the place of the one that was unpacked, under the same version label too.
    const bool isNewPackage = lver && lastPackage.isPresent() && lastPackage != *lver;
    if (isNewPackage && installed == lastPackage) return true;
    if (!isNewPackage && SaveLogic::getObject("localVN") == Settings::current().app.versionLabel)
        return false;

    const double installedVersion = installed.numberOr(kNaN);
    return isNaN(installedVersion) || (lver && installedVersion <= toNumber(*lver));
}

void Update::loadConfig() {
    SaveLogic::saveObject("localVN", Settings::current().app.versionLabel);
    SaveLogic::saveObject("localZipVer", lver);
    showLabel("正在加载配置文件");
    LoadFile::load("/res/config.txt", bind(&Update::configRet));
}

void Update::configRet(const Ref<Bytes>& bytes) {
    if (!bytes) {
        constexpr std::string_view kMissing = "没有找到配置文件 res/config.txt，请重新安装游戏";
        report(kMissing);
        return showLabel(kMissing);
    }

    readConfig(bytes->view());
    if (const Value chosen = SaveLogic::getObject("server")) clientURL_ = getURLArr(chosen.str());
    const bool isLocal =
        SaveLogic::getObject("isConnLocal") || (!clientURL_.empty() && clientURL_[0] == "http://localhost");
    if (isLocal || configObj_["noUpdate"] == "true") return finish();
    askForVersion();
}

void Update::readConfig(std::string_view config) {
    for (const std::string& entry : text::split(config, ";")) {
        const size_t colon = entry.find(':');
        if (colon == 0 || colon == std::string::npos) continue;
        // The first entry of a name counts, and its value ends at a second colon.
        const std::string name = text::trim(entry.substr(0, colon));
        if (!configObj_.has(name)) configObj_.set(name, text::trim(text::piece(entry, ":", 1)));
    }
    clientURL_ = getURLArr(configObj_["server"].str());
    downloadURL_ = getURLArr(configObj_["download"].str());
}

// The version request.

void Update::askForVersion() {
    const Value item = Value::record({{"type", "version"},
                                      {"version", text::afterLast(getVersion(lver).value_or("0"), ".")},
                                      {"vtype", vtype},
                                      {"id", "0"}});
    const std::string data =
        scramble::shift(scramble::jsonFor(Value::list({item}), requestShift()), requestShift());
    request_ = {.url = clientURL_.empty() ? Settings::current().updateServer : anyOf(clientURL_),
                .body = json::stringify(
                    Value::record({{"data", data}, {"rid", "0"}, {"sid", ""}, {"projectName", vtype}}))};

    showLabel("检测版本号");
    awaitsVersion_ = true;
    timeout_ = Timer::setTimeout(bind(&Update::finish), kReplyTimeoutMs);
    send();
}

void Update::send() {
    trace("发送服务器地址:" + request_.url);
    trace("发送服务器:" + *request_.body);
    HttpCall::start(request_, [self = Ref(this)](HttpResponse& response) { self->sendRet(response); });
}

void Update::sendRet(const HttpResponse& response) {
    if (!response.ok()) {
        Timer::setTimeout(bind(&Update::send), kRetryMs);
        return;
    }
    if (!awaitsVersion_) return;

    Timer::clear(timeout_);
    const std::string reply = scramble::shift(response.body, -requestShift());
    trace("服务器返回:" + reply);
    guardQuietly([&] { rece = json::parse(reply)["data"][0]; });
    checkUpdate();
}

void Update::checkUpdate() {
    const Value files = rece.opt("fileData");
    for (int i = files.size() - 1; i >= 0; --i) {
        const Value file = files[i];
        if (withoutLeadingSeparator(file.opt("fileName").str()) != mainModulePath() || file["fileSize"] == 0)
            continue;

        wanted_ = {file["fileSize"].toText(), file["time"].toText()};
        if (installRecords()[mainModulePath()] == wanted_.installRecord()) continue;
        timeout_ = Timer::setTimeout(bind(&Update::finish), kDownloadTimeoutMs);
        return scheduleDownload(kDownloadDelayMs);
    }
    finish();
}

// The download of the main program.

void Update::downloadMain(const Function& downloadRet) {
    finFun_ = downloadRet;
    const auto record = text::split(installRecords()[mainModulePath()].str(), "_");
    if (record.size() < 2) {
        timeout_ = Timer::setTimeout(bind(&Update::finish), kDownloadDelayMs);
        return;
    }
    wanted_ = {record[0], record[1]};
    scheduleDownload(kDownloadDelayMs);
}

void Update::scheduleDownload(double delayMs) {
    nextDownload_ = Timer::setTimeout(bind(&Update::download), delayMs);
}

void Update::download() {
    if (downloadURL_.empty()) return finish();

    constexpr double kCacheBreakerRange = 1000;
    const std::string url = fmt::format("{}{}?rand={}", formatDownloadURL(anyOf(downloadURL_)),
                                        mainModulePath(), Random::next() * kCacheBreakerRange);
    trace("正在下载文件:" + url);
    showLabel("正在更新主程序，请稍后...");
    downloading_ = HttpCall::start(
        {.url = url}, [self = Ref(this)](HttpResponse& response) { self->downloadRet(response); },
        [self = Ref(this)](uint64_t loaded, uint64_t total) {
            self->showLabel(fmt::format("正在更新主程序...({}/{})", loaded, total));
        });
}

void Update::downloadRet(const HttpResponse& response) {
    const bool isWhole =
        response.ok() && static_cast<double>(response.body.size()) == toNumber(wanted_.fileSize);
    if (!isWhole || !guard("加载错误", [&] { Module::verify(response.body); })) {
        showLabel("更新异常，稍后尝试重新更新");
        return scheduleDownload(kRetryMs);
    }
    guard("saveMainErr:", [&] { install(response.body); });
    finish();
}

void Update::install(std::string_view module) const {
    const File target = File(tmpDirectoryPath()).child(mainModulePath());
    trace("写入缓存数据:" + target.nativePath());
    target.write(module);

    const Value records = installRecords();
    records.set(mainModulePath(), wanted_.installRecord());
    UpdateSaveLogic::getInstance()->save("downloadConfig", records);
    UpdateSaveLogic::getInstance()->saveToFile();
}

void Update::finish() {
    if (downloading_) std::exchange(downloading_, nullptr)->cancel();
    Timer::clear(timeout_);
    Timer::clear(nextDownload_);
    awaitsVersion_ = false;
    hiddenLabel();
    // Taken first, since it may start the next download.
    if (const Function finFun = std::exchange(finFun_, nullptr)) finFun();
}

}  // namespace quorin::launcher
