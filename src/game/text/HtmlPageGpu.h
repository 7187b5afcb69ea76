#pragma once

#include <string>
#include <vector>

#include "game/text/RichMarkup.h"
#include "platform/display/Sprite.h"

namespace quorin {

/// Shows one page of a rich text: each run as a small picture, each `img` as an `HtmlImg`. Unlike the
/// paginator it knows paragraphs, and it draws titles, spans and links as if they were not there.
class HtmlPageGpu : public Sprite {
public:
    void dispose() override;

    /// Paginates the text and keeps the pages. Given a container, it joins that and shows the first.
    const std::vector<std::string>& show(std::string_view text, const PageStyle& style,
                                         const Ref<Sprite>& rootSp = nullptr, bool isItalic = false);
    const std::vector<std::string>& paperArr() const { return pages_; }
    /// Forgets which page is shown.
    void setPaperArr(std::vector<std::string> pages);

    /// Nothing happens for the page that is shown, or for one that does not exist.
    void showPage(int p);
    void showHTML(std::string str);
    /// Draws `currHTML` again.
    void flushCurr();
    void clearContent();
    /// Also leaves its parent.
    void clear();

    /// -1 for none.
    int currPage = -1;
    /// The page that was drawn last.
    std::string currHTML;
    /// From the next drawing on.
    bool italic = false;

private:
    class Composer;

    PageStyle style_;
    std::vector<std::string> pages_;
};

}  // namespace quorin
