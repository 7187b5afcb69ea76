#include "ui/book/SkillBook.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<SkillBook> SkillBook::instance;

Ref<SkillBook> SkillBook::getInstance() {
    if (!instance) instance = make<SkillBook>();
    return instance;
}

Value SkillBook::show() {
    notBuilt("SkillBook::show");
    return {};
}

}  // namespace quorin
