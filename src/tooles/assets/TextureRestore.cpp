/*
 * Refills a lost texture through a chain of timed steps. The restore callback only queues the
 * object; startRestore then asks the shared reader for the picture, uploadStart uploads it, and
 * uploadFin ends the run through finish, which calls finFun_. A single timer, timeid_, serves all
 * delays and timeouts, so setting one replaces the one before. isStarting_ marks a run in
 * progress, and uploadO_ holds the reader's data until releaseData gives it back.
 */
#include "tooles/assets/TextureRestore.h"

#include <cmath>
#include <utility>

#include "platform/gpu/RootTexture.h"
#include "platform/picture/Picture.h"
#include "platform/time/Timer.h"
#include "runtime/Random.h"
#include "tooles/Log.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/assets/LoadFile.h"
#include "tooles/assets/textures/SyncTextureLoad.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/TextureRestores.h"

namespace quorin {
namespace {

constexpr double kStepTimeoutMs = 2000;
constexpr double kRestartMs = 10;
constexpr double kAfterActivationMs = 500;
/// A failed upload is tried again after one to two times this, so that the restores do not all retry at once.
constexpr double kUploadRetryMs = 100;

}  // namespace

void TextureRestore::construct(const Ref<Texture>& t, std::string path, const Ref<LoadFile>& lf,
                               bool isLoadTmp, bool isAbsPath, const Value& par) {
    t_ = t;
    path_ = std::move(path);
    lf_ = lf;
    isLoadTmp_ = isLoadTmp;
    isAbsPath_ = isAbsPath;
    par_ = par;
    t_->root().setOnRestore(bind(&TextureRestore::onRestore));
}

void TextureRestore::dispose() {
    if (!lf_) return;
    // Cleared first, as the mark of a disposed object: the callback that finish makes can then
    // neither start nor queue this restore again.
    lf_ = nullptr;
    Util::removeDeactiveModifyListener(bind(&TextureRestore::activeHandle));
    Util::removeTextureResotre(this);
    finish();

    RootTexture& root = t_->root();
    // Another restore may have taken over the root texture since, and its handler must stay.
    if (root.onRestore() == bind(&TextureRestore::onRestore)) root.setOnRestore(nullptr);
    t_ = nullptr;
    Object::dispose();
}

void TextureRestore::onRestore() {
    isLostAgain_ = isStarting_ && status_ == Status::Uploading;
    if (lf_) Util::addTextureRestore(this);
}

void TextureRestore::startRestore(const Function& finFun) {
    if (!lf_ || isStarting_) return;
    finFun_ = finFun;
    // Drops a restart that is still pending, which would otherwise begin a second run.
    Timer::clear(timeid_);
    status_ = Status::Waiting;

    if (Util::isDeactive()) {
        Log::debug("程序已经在后台运行，等待激活以后再开始恢复纹理", Log::TIP);
        // finFun_ is kept but isStarting_ stays false, so activeHandle can start the run later
        // with the same callback.
        return Util::addDeactiveModifyListener(bind(&TextureRestore::activeHandle));
    }

    isStarting_ = true;
    status_ = Status::Running;
    Log::debug("textureRestore:" + path_, Log::TIP);

    status_ = Status::Reading;
    // Armed before the load, so that an answer within that call can replace this timer with its
    // own.
    setTimer(bind(&TextureRestore::uploadFinTimeout), kStepTimeoutMs);
    SyncTextureLoad::load(fullPath(), nullptr, {}, 1, par_, this);
}

void TextureRestore::activeHandle() {
    if (Util::isDeactive()) return;
    Log::debug("程序成功激活，开始尝试恢复纹理中", Log::TIP);
    Util::removeDeactiveModifyListener(bind(&TextureRestore::activeHandle));
    startAgain(kAfterActivationMs);
}

void TextureRestore::uploadStart(const Ref<TextureData>& o) {
    // The answer to a run that has ended meanwhile.
    if (!isStarting_) {
        if (o) SyncTextureLoad::disposeObj(*o, this);
        return;
    }
    // Every scene change stops the reader; the texture is wanted all the same.
    if (!o) return startAgain(kRestartMs);

    // A retry brings the same data again, which must not be given back before it has been
    // uploaded.
    if (o != uploadO_) releaseData();
    uploadO_ = o;
    status_ = Status::Uploading;
    uploadErr_.clear();
    isLostAgain_ = false;
    if (t_->root().isDisposed()) return finish();
    if (!o->bd) {
        Log::debug("加载图片失败:" + path_, Log::ERROR);
        return finish();
    }

    try {
        t_->root().upload(*o->bd, bind(&TextureRestore::uploadFin));
        setTimer(bind(&TextureRestore::uploadFinTimeout), kStepTimeoutMs);
    } catch (const std::exception& error) {
        uploadErr_ = error.what();
        Log::debug("uploadStart:" + uploadErr_, Log::ERROR);
        // The run stays open during the wait. A random value of 0.25, for example, gives floor(100
        // * 1.25) = 125 ms.
        setTimer([self = Ref(this), o] { self->uploadStart(o); },
                 std::floor(kUploadRetryMs * (1 + Random::next())));
    }
}

void TextureRestore::uploadFin() {
    // No data means that the run ended or restarted before this completion arrived.
    if (!uploadO_) return;
    // The upload went into a context that is gone, so the same data is uploaded again. The extra
    // reference keeps it alive while uploadStart may release uploadO_.
    if (isLostAgain_) return uploadStart(Ref(uploadO_));

    status_ = Status::Uploaded;
    Log::debug("纹理恢复完成", Log::TIP);
    finish();
}

void TextureRestore::uploadFinTimeout() {
    Log::debug("纹理恢复超时:" + path_, Log::TIP);
    // When all restores run at once, a slow one may keep trying until its texture is disposed;
    // otherwise it ends, so that its callback comes and the next can have its turn.
    isSyncRestore && !t_->root().isDisposed() ? startAgain(kRestartMs) : finish();
}

void TextureRestore::startAgain(double delayMs) {
    // startRestore refuses to begin while this is set. It also assigns its argument to finFun_,
    // which is why the timer passes a copy.
    isStarting_ = false;
    releaseData();
    setTimer([self = Ref(this)] { self->startRestore(Function(self->finFun_)); }, delayMs);
}

void TextureRestore::finish() {
    Timer::clear(timeid_);
    isStarting_ = false;
    releaseData();
    // Taken out before the call, so a run reports once and the callback may start a new run with a
    // callback of its own.
    if (const Function finFun = std::exchange(finFun_, nullptr))
        guard("restoreFinErr:", [&] { finFun(this); });
}

void TextureRestore::releaseData() {
    if (const auto data = std::exchange(uploadO_, nullptr)) SyncTextureLoad::disposeObj(*data, this);
}

void TextureRestore::setTimer(const Function& function, double delayMs) {
    Timer::clear(timeid_);
    timeid_ = Timer::setTimeout(function, delayMs);
}

std::string TextureRestore::fullPath() const {
    return AssetNames::fullPath(path_, isAbsPath_, isLoadTmp_);
}

void TextureRestore::showDebug() const {
    Log::debug(fmt::format("status:{} path:{} isStarting:{} uploadErr:{}", static_cast<int>(status_), path_,
                           isStarting_, uploadErr_),
               Log::TIP);
    if (status_ == Status::Reading) SyncTextureLoad::showDebug(fullPath());
}

}  // namespace quorin
