#include "update/UNZipLogic.h"

#include <algorithm>

#include "init/Artwork.h"
#include "platform/display/NativeStage.h"
#include "platform/storage/Folders.h"
#include "runtime/Guard.h"
#include "update/UpdateSaveLogic.h"

namespace quorin::launcher {
namespace {

/// Long enough for the status line to be drawn before the work that it announces.
constexpr double kDrawDelayMs = 100;
constexpr int kMostWritesInFlight = 5;
constexpr double kLabelShare = 0.04;
constexpr std::string_view kErrorLabel = "unzipErr:";

}  // namespace

void UNZipLogic::show(std::string_view tmpDirectoryPath, bool isOver, const Function& nextLogic) {
    make<UNZipLogic>(File(tmpDirectoryPath), isOver, nextLogic);
}

UNZipLogic::UNZipLogic(File folder, bool isOver, Function nextLogic)
    : folder_(std::move(folder)), isOver_(isOver), nextLogic_(std::move(nextLogic)) {}

void UNZipLogic::construct() {
    const auto& stage = NativeStage::instance();
    picture_ = imageOf(*launcherPicture("TextureRestoryDisplay"));
    picture_->setScale(
        std::max(stage->stageWidth() / picture_->width(), stage->stageHeight() / picture_->height()));
    stage->addChild(picture_);
    label_ = makeStatusLine(kLabelShare);
    stage->addChild(label_);

    showLabel("正在加载压缩包...");
    Timer::setTimeout(bind(&UNZipLogic::loadArchive), kDrawDelayMs);
}

void UNZipLogic::showLabel(std::string_view text) {
    label_->setText(text);
    centreOnStage(*label_);
    label_->setY(NativeStage::instance()->stageHeight() - 2 * label_->height());
}

void UNZipLogic::loadArchive() {
    BackgroundIo::read(File(Folders::application()).child("zres/res.zip"),
                       [self = Ref(this)](BackgroundIo::Result& result) { self->loadRet(result); });
}

void UNZipLogic::loadRet(BackgroundIo::Result& result) {
    if (!result.ok()) return finish();

    bytes_ = std::move(result.bytes);
    showLabel("正在解压缩资源文件,请稍后...");
    Timer::setTimeout(bind(&UNZipLogic::openArchive), kDrawDelayMs);
}

void UNZipLogic::openArchive() {
    if (!guard(kErrorLabel, [&] { archive_.emplace(std::move(bytes_)); })) return finish();

    for (const ZipEntry& entry : archive_->entries()) {
        if (entry.name == UpdateSaveLogic::kFileName) {
            bookkeeping_ = entry;
        } else {
            waiting_.push_back(entry);
        }
    }
    writeMore();
}

void UNZipLogic::writeMore() {
    while (writesInFlight_ < kMostWritesInFlight && !waiting_.empty()) {
        write(waiting_.back());
        waiting_.pop_back();
    }
    if (writesInFlight_ == 0 && bookkeeping_ && !hasFailed_)
        write(*std::exchange(bookkeeping_, std::nullopt));
    if (writesInFlight_ == 0) return finish();

    const size_t total = archive_->entries().size();
    const size_t done = total - waiting_.size() - writesInFlight_ - (bookkeeping_ ? 1 : 0);
    showLabel(fmt::format("正在解压资源不会消耗流量:({}/{})", done, total));
}

void UNZipLogic::write(const ZipEntry& entry) {
    if (entry.size > 0 && !guard(kErrorLabel, [&] { startWriting(entry); })) hasFailed_ = true;
}

void UNZipLogic::startWriting(const ZipEntry& entry) {
    const File target = folder_.child(entry.name);
    if (!isOver_ && target.exists() && target.modificationDate() >= entry.modified) return;

    BackgroundIo::write(target, archive_->read(entry), File::Survives::Kill,
                        [this, self = Ref(this)](BackgroundIo::Result& result) {
                            if (!result.ok()) report(fmt::format("{}{}", kErrorLabel, result.error));
                            hasFailed_ |= !result.ok();
                            --writesInFlight_;
                            writeMore();
                        });
    ++writesInFlight_;
}

void UNZipLogic::finish() {
    archive_.reset();
    discard(picture_);
    label_->removeFromParent(true);
    std::exchange(nextLogic_, nullptr)();
}

}  // namespace quorin::launcher
