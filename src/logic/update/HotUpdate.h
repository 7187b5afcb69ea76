#pragma once

#include <string>
#include <vector>

#include "platform/net/Http.h"
#include "platform/time/Timer.h"

namespace quorin {

/// One run of downloads: for a version reply, or to repair suspect files. Each file is recorded as it is
/// installed and the version only at the end, so a run that is cut short goes on at the next start.
class HotUpdate : public Object {
public:
    /// `nextFun(cs)` is called when the start-up may go on.
    HotUpdate(Function nextFun, Value cs) : nextFun_(std::move(nextFun)), cs_(std::move(cs)) {}

    void answer(const Value& fileData, const MaybeText& serverVer, const Value& rece);
    /// `files` are entries as a version reply lists them.
    void repair(std::vector<Value> files);
    void dispose() override;

private:
    enum class Mode { Files, MainProgram, Application, Repair };

    bool offerApplication(const Value& versionInfo);
    /// False when the main program is concerned, which ends the run in another way.
    bool plan(const Value& fileData);
    void offerFiles();
    void ask(const std::string& question);
    void clickFun(int answer);
    void decline();

    void startQueue();
    void startDownload();
    void pluginsRet();
    void downloadObj();
    void downloadApplication();
    void downloadRet(HttpResponse& response);
    void downloadError();
    void continueFun();

    Function nextFun_;
    Value cs_;
    Mode mode_ = Mode::Files;
    MaybeText serverVer_;
    /// Taken from the end.
    std::vector<Value> queue_;
    Value current_;
    size_t fileCount_ = 1;
    bool hasStartedPlugins_ = false;
    int failures_ = 0;
    Timer::Id retry_ = 0;
    Value alert_;
    Ref<HttpCall> call_;
};

}  // namespace quorin
