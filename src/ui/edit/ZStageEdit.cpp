#include "ui/edit/ZStageEdit.h"

#include "platform/display/NativeStage.h"
#include "platform/font/TextInput.h"
#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

using Self = ZStageEdit;

const auto kClass = defineClass<ZStageEdit, EditBox>("ui.ZStageEdit")
                        .constructor<>()
                        .property("text", &Self::text, &Self::setText)
                        .property("maxChars", &Self::maxChars, &Self::setMaxChars)
                        .property("restrict", &Self::restrict, &Self::setRestrict)
                        .property("defaultTextFormat", &Self::defaultTextFormat, &Self::setDefaultTextFormat);

}  // namespace

void ZStageEdit::construct() {
    EditBox::construct(100, 50);
}

std::string ZStageEdit::text() const {
    return control_ ? control_->text() : catchTxt_;
}

void ZStageEdit::setText(std::string_view text) {
    catchTxt_ = text;
    if (control_) control_->setText(catchTxt_);
}

void ZStageEdit::setMaxChars(int maxChars) {
    maxChars_ = maxChars;
    applySettings();
}

void ZStageEdit::setRestrict(const MaybeText& pattern) {
    restrict_ = pattern;
    applySettings();
}

void ZStageEdit::setDefaultTextFormat(const std::optional<TextFormat>& format) {
    ztf_ = format;
    applySettings();
}

void ZStageEdit::applySettings() {
    if (!control_) return;

    control_->setMaxChars(maxChars_);
    control_->setRestrict(restrict_);
    TextFormat format{.size = fontSizeFor(toInt(control_->height()))};
    if (ztf_) {
        format.font = ztf_->font;
        format.color = ztf_->color;
        format.bold = ztf_->bold;
        if (truthy(ztf_->size)) format.size = ztf_->size;
    }
    if (format == control_->defaultTextFormat()) return;

    control_->setDefaultTextFormat(format);
    control_->setText(control_->text());
}

void ZStageEdit::showControl() {
    if (control_) return;

    control_ = NativeStage::instance()->addNew<TextInput>();
    control_->setText(catchTxt_);
    forgetPlace();
}

void ZStageEdit::hideControl() {
    catchTxt_ = text();
    if (const auto control = std::exchange(control_, nullptr)) control->removeFromParent(true);
}

void ZStageEdit::placeControl(const Rect& box) {
    if (!control_) return;

    control_->setPosition(box.topLeft());
    control_->setWidth(box.width);
    control_->setHeight(box.height);
    applySettings();
}

}  // namespace quorin
