/*
 * Takes the pages out of a clip's children and puts one ZFlipBookClip in their place. On
 * construction the children are sorted into buttons, page pairs and whole pictures, the clip is
 * stopped and emptied, and the book is built from the flat page list. From then on the public
 * operations forward to zfm when it is set, and four of the book's events are sent again from the
 * clip. Disposal runs from the name indexes to the book, then the emptied pairs, then the base
 * clip.
 */
#include "flipbook/ZBookClip.h"

#include <algorithm>

#include "flipbook/Paper.h"
#include "flipbook/ZFlipBookClip.h"
#include "game/ui/Children.h"
#include "movie/display/VirtualDisplay.h"
#include "platform/display/Image.h"
#include "platform/gpu/RenderTexture.h"

namespace quorin {

namespace {

bool isPrevButton(std::string_view name) {
    return name == "上一页" || name == "prev";
}

bool isNextButton(std::string_view name) {
    return name == "下一页" || name == "next";
}

/// One half of a picture, drawn into a texture of its own.
Ref<Image> halfOf(const Ref<DisplayObject>& picture, bool isRight) {
    // The shift brings the top left corner of the wanted half to the texture's origin, and the
    // texture's size cuts off the rest. With box.x = -10 and a width of 800, tx changes by +10 for
    // the left half and by -390 for the right, so the picture's middle lands on x = 0.
    const Rect box = picture->bounds();
    const double half = box.width / 2;
    const auto texture = make<RenderTexture>(half, box.height);
    Matrix matrix = picture->transformationMatrix();
    matrix.tx -= box.x + (isRight ? half : 0);
    matrix.ty -= box.y;
    texture->draw(picture, matrix);
    const auto image = make<Image>(texture);
    image->name = isRight ? "right" : "left";
    return image;
}

}  // namespace

void ZBookClip::construct(const Value& libObj, std::string_view mcName, const ClipOptions& options) {
    ZClip::construct(libObj, mcName, options);

    std::vector<Ref<DisplayObject>> pages;
    std::vector<Ref<DisplayObject>> halved;
    collectPages(pages, halved);
    // This return comes before the clip is stopped or emptied: a clip without pages keeps its
    // children and zfm stays null. Buttons found by then are already stored and no longer
    // touchable.
    if (pages.empty()) return;

    // The clip's layers must not bring their displays back: the pages now live in the book.
    stop();
    // A copy of the list, because removeChildren empties the clip while the loop below still has
    // to decide what becomes of each child.
    const auto leftovers = children();
    removeChildren();
    std::vector<Rect> hotArea;
    for (const Value& area : getCurrArea().items()) hotArea.push_back(areaRect(area));
    zfm = make<ZFlipBookClip>(pages, hotArea, nextD, prevD);
    addChild(zfm);
    // A page pair still keeps its pages as the displays of its layers and would dispose them with itself, so
    // the pairs are disposed only with the book.
    for (const auto& child : leftovers) {
        // The buttons belong to the book from here on. A halved picture can go at once, since both
        // its halves were drawn into textures of their own.
        if (child == nextD || child == prevD) continue;
        if (std::ranges::find(halved, child) != halved.end()) {
            child->dispose();
        } else {
            pageHolders_.push_back(child);
        }
    }
    for (const Key type : {ZFlipBook::EVENT_PAGE_CLICK, ZFlipBook::EVENT_PAGE_MOVIE_END,
                           ZFlipBook::EVENT_PAGE_MOVIE_START, ZFlipBook::EVENT_PAPER_INIT})
        zfm->addEventListener(type, bind(&ZBookClip::resend));
}

// Fills pages in book order, walking the children from the top down. A top pair followed by a
// picture gives left, right, left half, right half; ZFlipBookClip then fixes the first on the left
// and pairs the others into sheets, so the order here decides which faces share a sheet.
void ZBookClip::collectPages(std::vector<Ref<DisplayObject>>& pages,
                             std::vector<Ref<DisplayObject>>& halved) {
    for (const auto& child : childrenFromTop()) {
        if (isPrevButton(child->name) || isNextButton(child->name)) {
            // A tap on a button is found by ZFlipBookClip::clickHandle, which tests the point
            // against it, so the button needs no touches of its own. If two children carry a name
            // for the same button, the lower one is kept.
            child->setTouchable(false);
            (isPrevButton(child->name) ? prevD : nextD) = child;
            continue;
        }
        if (const auto container = child.as<Sprite>()) {
            Ref<VirtualDisplay> index;
            if (!child->name.empty()) {
                index = make<VirtualDisplay>();
                virtualChild_[child->name] = index;
            }
            // A side that is absent adds nothing, so every page after it moves up one place and
            // may change from a front to a back.
            for (const std::string_view side : {"left", "right"}) {
                const auto page = container->getChildByName(side);
                if (!page) continue;
                if (index) index->addChild(page);
                pages.push_back(page);
            }
            continue;
        }
        pages.push_back(halfOf(child, false));
        pages.push_back(halfOf(child, true));
        halved.push_back(child);
    }
}

// The pairs go after the book because they still hold its pages as their displays. The exchange
// empties the member before the loop, so a nested call would find no holders left.
void ZBookClip::dispose() {
    if (isDisposed()) return;
    for (const auto& [name, index] : virtualChild_) index->dispose();
    virtualChild_.clear();
    if (zfm) zfm->dispose();
    for (const auto& holder : std::exchange(pageHolders_, {})) holder->dispose();
    ZClip::dispose();
}

void ZBookClip::resend(const Event& event) {
    dispatchEventWith(event.type, false, event.data);
}

// Answers from the name index alone: the book, the buttons and unnamed pairs give null here, and
// the base lookup is not consulted.
Ref<DisplayObject> ZBookClip::getChildByName(std::string_view name) const {
    const auto found = virtualChild_.find(name);
    return found == virtualChild_.end() ? nullptr : found->second;
}

double ZBookClip::speed() const {
    return zfm ? zfm->speed : speed_;
}

void ZBookClip::setSpeed(double speed) {
    speed_ = speed;
    if (zfm) zfm->speed = speed;
}

int ZBookClip::maxPaper() const {
    return zfm ? zfm->maxPaper() : 0;
}

void ZBookClip::setMaxPaper(int faces) {
    if (zfm) zfm->setMaxPaper(faces);
}

Ref<Paper> ZBookClip::addPaper(const Ref<DisplayObject>& pageA, const Ref<DisplayObject>& pageB,
                               bool isNext) {
    return zfm ? zfm->addPaper(pageA, pageB, isNext) : nullptr;
}

void ZBookClip::removePaper(const Ref<Paper>& sheet) {
    if (zfm) zfm->removePaper(sheet);
}

void ZBookClip::disposePage(const Ref<Paper>& sheet) {
    if (zfm) zfm->disposePage(sheet);
}

std::vector<Ref<Paper>> ZBookClip::getPageContent() const {
    return zfm ? zfm->getPageContent() : std::vector<Ref<Paper>>{};
}

std::array<Ref<Paper>, 2> ZBookClip::getCurrPageArr() const {
    return zfm ? zfm->getCurrPageArr() : std::array<Ref<Paper>, 2>{};
}

// Without a book the answer is 1, the same spread that a new book starts on.
int ZBookClip::currPage() const {
    return zfm ? zfm->currPage() : 1;
}

void ZBookClip::setCurrPage(int page) {
    if (zfm) zfm->setCurrPage(page);
}

void ZBookClip::setCurrPaper(int paper) {
    if (zfm) zfm->setCurrPaper(paper);
}

void ZBookClip::gotoPage(int page) {
    if (zfm) zfm->gotoPage(page);
}

void ZBookClip::next() {
    if (zfm) zfm->next();
}

void ZBookClip::prev() {
    if (zfm) zfm->prev();
}

bool ZBookClip::getIsMoveing() const {
    return zfm && zfm->getIsMoveing();
}

std::vector<Ref<DisplayObject>> ZBookClip::getCurrPaperArr(bool isGetAll) const {
    return zfm ? zfm->getCurrPaperArr(isGetAll) : std::vector<Ref<DisplayObject>>{};
}

// Spreads count from 1 and take two faces each. With 5 faces, page 2 gives faces[2] and faces[3],
// page 3 gives faces[4] alone, and page 4 starts at 6 and gives nothing. The test for 0 or less
// must come before the cast, where a negative number would wrap to a huge index.
std::vector<Ref<DisplayObject>> ZBookClip::getPapers(int page) const {
    if (!zfm) return {};
    const auto& faces = zfm->getPapers();
    if (page <= 0) return faces;
    const size_t first = static_cast<size_t>(page - 1) * 2;
    if (first >= faces.size()) return {};
    std::vector<Ref<DisplayObject>> spread{faces[first]};
    if (first + 1 < faces.size()) spread.push_back(faces[first + 1]);
    return spread;
}

}  // namespace quorin
