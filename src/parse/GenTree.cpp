#include "parse/GenTree.h"

#include "parse/Lex.h"
#include "parse/Parser.h"
#include "parser/Script.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"

namespace quorin {
namespace {

uint64_t lastStamp = 0;

}  // namespace

std::map<std::string, Ref<GenTree>, std::less<>> GenTree::Branch;

bool GenTree::hasScript(std::string_view name) {
    if (Branch.contains(name)) return true;

    if (const MaybeText code = Script::readClassFile(name)) {
        trace(fmt::format("load=={}", name));
        Script::LoadFromString(*code);
    } else {
        trace(fmt::format("{}不存在", name));
    }
    return Branch.contains(name);
}

GenTree::GenTree() : Object(Freed::AtOnce), stamp_(++lastStamp) {}

void GenTree::construct(std::string_view code) {
    if (!code.empty()) construct(Lex(code));
}

void GenTree::construct(const Lex& lex) {
    Parser(*this, lex).classText();
    Branch[name] = this;
    if (name != Script::kGlobalClass) trace(fmt::format("脚本类:{}解析完成,可以创建其实例了", name));
}

Ref<GNode> GenTree::declares(const Lex& lex) {
    return Parser(*this, lex).looseItems();
}

Ref<GNode> GenTree::declare(const Lex& lex) {
    return Parser(*this, lex).looseItem();
}

void GenTree::addField(const Ref<GNode>& declaration) {
    fields_->set(declaration->name(), declaration);
}

void GenTree::addMethod(const Ref<GNode>& method) {
    motheds_->setShared(method->word(), method);
    stamp_ = ++lastStamp;
}

void GenTree::bindImport(std::string_view path) {
    if (const Value definition = Script::getDef(path)) API->set(text::afterLast(path, "."), definition);
}

std::vector<Ref<GNode>> GenTree::fields() const {
    std::vector<Ref<GNode>> declarations;
    for (const auto& [fieldName, node] : fields_->entries()) declarations.push_back(node.as<GNode>());
    return declarations;
}

const GNode* GenTree::method(Key methodName) const {
    return static_cast<const GNode*>(motheds_->get(methodName).identity());
}

std::string GenTree::toString() const {
    std::string out = "package " + Package + "\r{\r";
    for (const std::string& path : imports) out += "import " + path + ";\r";
    out += "class " + name + "{\r";
    for (const auto& [methodName, node] : motheds_->entries())
        out += text::replaceAll(node.toText(), "\n", "\r");
    return text::replaceAll(out + "}\r}", "protected", "");
}

// The tables are copies, so that a script cannot put anything but nodes into the real ones.
Value GenTree::describe() const {
    return Value::record({{"name", name},
                          {"Package", Package},
                          {"API", API},
                          {"fields", Value(fields_).shallowCopy()},
                          {"motheds", Value(motheds_).shallowCopy()}});
}

Value GenTree::getMember(Key member) {
    return describe()[member];
}

bool GenTree::hasMember(Key member) const {
    return describe().has(member);
}

}  // namespace quorin
