/*
 * Types banned names into the login form and expects an alert naming the word that matched.
 */
#include "UITest.h"
#include "support/engine/SampleContent.h"
#include "tooles/text/BanWord.h"
#include "tooles/util/Display.h"
#include "ui/ZAlert.h"
#include "ui/account/Login.h"
#include "ui/edit/ZEdit.h"

namespace quorin::test {
namespace {

using BannedNameTest = UITest;

TEST_F(BannedNameTest, TheLoginFormTestsTheNameAsTypedAndInSimplifiedCharacters) {
    useSampleContent();
    BanWord::strv = {"管理员", "猛男"};
    Login::getInstance()->showAfterFailure();
    advance(1000);
    // Searches inside the login screen alone, so displays elsewhere on the stage cannot match.
    const auto find = [](std::string_view name) { return Util::findDisplayByName(Login::instance, name); };

    // The first name matches only without its space and in simplified characters, the second
    // directly.
    for (const auto& [typed, word] : {std::pair{"管理 員", "“管理员”"}, {"小猛男", "“猛男”"}}) {
        find("un").as<ZEdit>()->setText(typed);
        find("pw").as<ZEdit>()->setText("x");
        Input::tap(middleOf(find("登录_btn_弹动")));
        advance(1200);
        // Stops the test if no alert came, since the next line needs one to click.
        ASSERT_THAT(ZAlert::getCurrObj().opt("cont").str(), testing::HasSubstr(word));
        ZAlert::instance->clickCancel();
        advance(1200);
    }
}

}  // namespace
}  // namespace quorin::test
