#pragma once

#include <string>
#include <vector>

#include "kiv/kit/Screen.h"
#include "runtime/Number.h"

namespace quorin {

class ZEdit;

/// The naming dialog (qiming, "give a name"): the player types the hero's name or draws one from the
/// designers' table of names, and the name goes to the server once it passes the rules. It can be left only
/// by giving a name; the story that opened it then goes on.
class UIQiming : public kit::Screen {
public:
    static constexpr int kLongestName = 10;

    static Ref<UIQiming> instance;
    static Ref<UIQiming> getInstance();

    /// `next(argas...)` is called once the name is settled. Ignored while the dialog is showing.
    Value show(const Function& next, const Value& argas = nullptr);
    void close() override;

    /// The message of the first rule that the name breaks, or none. `word` receives a banned word.
    static MaybeText checkName(std::string_view typed);
    /// The name without its blanks, as it is sent.
    static std::string withoutBlanks(std::string_view typed);
    /// A drawn name, or the field's, for the tests.
    std::string fieldText() const;
    void setFieldText(std::string_view text);
    void randomClick();
    void confirmClick();

protected:
    void build() override;
    void forget() override;
    void gaveUp() override;
    void stepped() override;

private:
    void readNames();
    void placeField();
    void firstName();
    void drawName(int attempt);
    void nameRet(const Value& reply);
    void callNext();
    /// Whether the pointer lay still for a while before the press of the tap now coming up.
    bool isTapRested() const;

    Function next_;
    Value argas_;
    std::vector<std::string> nameAry_;
    std::vector<std::string> xingAry_;
    Ref<ZEdit> txt_;
    Value waiting_;
    int drawTimer_ = 0;
    bool hasCalledNext_ = false;
    /// On `Clock`: before then the confirm button takes no tap.
    double readyAt_ = 0;
    /// On `Clock`: when the press that drew a name on the dice went down.
    double dicePressedAt_ = kNaN;
};

}  // namespace quorin
