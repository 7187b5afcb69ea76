/*
 * Fixes a picture's box at once and fills it when the library is there, either directly from the
 * loaded assets or after a load, both through loadRet, so a page can be laid out before its
 * pictures arrive.
 */
#include "game/text/HtmlImg.h"

#include <cmath>

#include "game/text/RichMarkup.h"
#include "movie/clip/ZClip.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "ui/Centering.h"

namespace quorin {

void HtmlImg::construct(const Xml& xml, double pageWidth, double pageHeight, double fontSize) {
    src = text::replaceAll(xml.attribute("src"), "\\", "/");
    mcName_ = xml.attribute("mcName");
    isFitted_ = xml.attribute("autoScale") != "false";
    // fmin passes over a NaN, so a side that came out as NaN would take the page's.
    box_ = {std::fmin(RichMarkup::imageSide(xml, "width", pageWidth, fontSize), pageWidth),
            std::fmin(RichMarkup::imageSide(xml, "height", pageHeight, fontSize), pageHeight)};
    if (src.empty()) return;

    const auto assets = ZAssetManager::getInstance();
    const std::string fileName = text::afterLast(src, "/");
    if (const Value loaded = assets->getLibObj(fileName)) return loadRet(loaded);

    assets->addLoad(fileName, fileName == src ? "" : text::beforeLast(src, "/"), bind(&HtmlImg::loadRet));
    assets->loadStart();
}

void HtmlImg::loadRet(const Value& libObj) {
    if (isDisposed() || !libObj.isRecord()) return;

    const auto clip = addNew<ZClip>(libObj, mcName_);
    if (!isFitted_) {
        clip->setWidth(box_.x);
        clip->setHeight(box_.y);
    } else if (const Point size{clip->width(), clip->height()}; size.x > 0 && size.y > 0) {
        // The smaller ratio keeps the whole clip inside: a 200 by 200 clip in a 100 by 50 box gets
        // 0.25, and the spare 50 in width moves it 25 right.
        const double scale = std::min(box_.x / size.x, box_.y / size.y);
        const Point spare = box_ - size * scale;
        clip->setScale(scale);
        clip->setPosition(halved(spare.x), halved(spare.y));
    }
    if (clip->isMovie()) clip->play();
}

}  // namespace quorin
