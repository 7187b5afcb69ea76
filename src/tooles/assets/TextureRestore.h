#pragma once

#include <string>

#include "runtime/Object.h"

namespace quorin {

class LoadFile;
class Texture;
class TextureData;

/// Fills a texture from its picture file again after the graphics context was lost. It works in place, so
/// nothing that shows the texture has to be rebuilt.
class TextureRestore : public Object {
public:
    /// All queued restores run at once. Off, they run one at a time, and one that times out gives way.
    static inline bool isSyncRestore = true;

    /// `path` lies below the cache folder (`isLoadTmp`) or the application folder, unless it is absolute.
    /// `par` is the colour adjustment.
    void construct(const Ref<Texture>& t, std::string path, const Ref<LoadFile>& lf, bool isLoadTmp,
                   bool isAbsPath, const Value& par);
    /// Leaves the restore queue and the texture; the texture itself is its owner's to dispose.
    void dispose() override;

    /// Starts a run, which ends with `finFun(this)`.
    void startRestore(const Function& finFun);
    /// Takes what the shared reader has for the path; null when the reader was stopped.
    void uploadStart(const Ref<TextureData>& o);
    void showDebug() const;

    const Ref<Texture>& texture() const { return t_; }
    const std::string& path() const { return path_; }

private:
    /// The numbers appear in the debug report.
    enum class Status { Waiting = 0, Running = 1, Reading = 2, Uploading = 3, Uploaded = 6 };

    void onRestore();
    void activeHandle();
    void uploadFin();
    void uploadFinTimeout();
    void startAgain(double delayMs);
    void finish();
    void releaseData();
    void setTimer(const Function& function, double delayMs);
    std::string fullPath() const;

    Ref<Texture> t_;
    std::string path_;
    /// Null once disposed.
    Ref<LoadFile> lf_;
    bool isLoadTmp_ = true;
    bool isAbsPath_ = false;
    Value par_;

    Function finFun_;
    bool isStarting_ = false;
    /// The context went again between the upload and its completion.
    bool isLostAgain_ = false;
    Status status_ = Status::Waiting;
    int timeid_ = 0;
    Ref<TextureData> uploadO_;
    std::string uploadErr_;
};

}  // namespace quorin
