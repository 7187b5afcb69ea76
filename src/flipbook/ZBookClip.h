#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "movie/clip/ZClip.h"

namespace quorin {

class Paper;
class VirtualDisplay;
class ZFlipBookClip;

/// A designer's clip turned into a book whose pages turn. Its children are page pairs (containers whose
/// children "left" and "right" are two pages), whole spread pictures (cut in halves), and optionally the
/// buttons "上一页" (or "prev") and "下一页" (or "next"). The top-most pair is the first spread.
///
/// The book's operations and events are offered under the clip's own name; without pages they do nothing.
class ZBookClip : public ZClip {
public:
    void construct(const Value& libObj, std::string_view mcName = {}, const ClipOptions& options = {});
    void dispose() override;

    /// The name index of a page container, whose "left" and "right" are its pages as they now lie in the
    /// book.
    Ref<DisplayObject> getChildByName(std::string_view name) const override;

    double speed() const;
    void setSpeed(double speed);
    int maxPaper() const;
    void setMaxPaper(int faces);
    Ref<Paper> addPaper(const Ref<DisplayObject>& pageA, const Ref<DisplayObject>& pageB, bool isNext = true);
    void removePaper(const Ref<Paper>& sheet);
    void disposePage(const Ref<Paper>& sheet);
    std::vector<Ref<Paper>> getPageContent() const;
    std::array<Ref<Paper>, 2> getCurrPageArr() const;
    int currPage() const;
    void setCurrPage(int page);
    void setCurrPaper(int paper);
    void gotoPage(int page);
    void next();
    void prev();
    bool getIsMoveing() const;
    std::vector<Ref<DisplayObject>> getCurrPaperArr(bool isGetAll = false) const;
    /// Every face for 0 or less; else the faces of that spread, none when it lies beyond the book.
    std::vector<Ref<DisplayObject>> getPapers(int page = 0) const;

    Ref<DisplayObject> prevD;
    Ref<DisplayObject> nextD;
    /// The book; null when the clip held no pages.
    Ref<ZFlipBookClip> zfm;

private:
    void collectPages(std::vector<Ref<DisplayObject>>& pages, std::vector<Ref<DisplayObject>>& halves);
    void resend(const Event& event);

    std::map<std::string, Ref<VirtualDisplay>, std::less<>> virtualChild_;
    /// The page pairs that the pages were taken from.
    std::vector<Ref<DisplayObject>> pageHolders_;
    /// Speed set while there is no book.
    double speed_ = 0.5;
};

}  // namespace quorin
