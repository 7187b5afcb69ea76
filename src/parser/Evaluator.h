#pragma once

#include "parser/DY.h"
#include "parser/ValueBuffer.h"

namespace quorin {

/// Walks the syntax tree for one call of a script's method, or for one run of code outside any method.
class Evaluator {
public:
    static Value runMethod(DY& self, const GNode& method, Args arguments);

    /// Without local variables, until `runMethod` gives it some.
    explicit Evaluator(DY& self, Pending pending = Pending::Nothing) : self_(self), pending_(pending) {}

    void run(const GNode& statement);
    Pending pending() const { return pending_; }
    /// The value of the return statement that has run, if any.
    const Value& result() const { return result_; }

    [[gnu::always_inline]] Value evaluate(const GNode& node) {
        if (node.gtype == GNodeType::ConstID) return node.token->value;
        if (node.gtype != GNodeType::IDENT) return evaluateCompound(node);
        if (!node.isSingleName) return readPath(node);
        const Value* const variable = presentLocal(node);
        return variable ? *variable : readName(node);
    }

private:
    /// Where an assignment goes: a local variable, or a member of `scope`. Neither when nothing was found.
    struct LValue {
        explicit operator bool() const { return local || scope.isPresent(); }
        Value read() const;
        void write(Value value) const;

        Value* local = nullptr;
        Value scope;
        /// The member's name as written; null when the script has computed it, as `key`.
        const GNode* name = nullptr;
        Value key;
    };

    /// The values of a path's square brackets, by the position of their step.
    class PathKeys : public ValueBuffer {
    public:
        PathKeys(Evaluator& evaluator, const GNode& path) : ValueBuffer(path.hasIndex ? path.size() : 0) {
            if (path.hasIndex) evaluateAll(evaluator, path);
        }
        Value readStep(const Value& owner, const GNode& path, size_t step) const;

    private:
        void evaluateAll(Evaluator& evaluator, const GNode& path);
    };

    /// The evaluated arguments of a call or a `new`.
    class Arguments : public ValueBuffer {
    public:
        Arguments(Evaluator& evaluator, const GNode& call);
    };

    // Statements.cpp
    void runList(const GNode& list);
    void runAssignment(const GNode& node);
    void runIf(const GNode& node);
    void runSwitch(const GNode& node);
    void runLoop(const GNode& condition, const GNode& body, const GNode* update);
    void runCollectionLoop(const GNode& node);
    bool runPass(const GNode& body);

    // Expressions.cpp
    Value evaluateCompound(const GNode& node);
    Value evaluateLogical(const GNode& node);
    Value increment(const GNode& node);
    Value newArray(const GNode& node);
    Value newObject(const GNode& node);
    Value newInstance(const GNode& node);

    // Names.cpp
    Value* local(const GNode& name) const {
        return locals_ && name.slot >= 0 ? locals_ + name.slot : nullptr;
    }
    /// A local variable that holds no value is passed over, and a field or global of its name shows through.
    Value* presentLocal(const GNode& name) const {
        Value* const variable = local(name);
        return variable && variable->isPresent() ? variable : nullptr;
    }
    Value instanceMember(const GNode& name) const;
    Value readName(const GNode& path) const;
    Value readPath(const GNode& path);
    Value pathHead(const GNode& path) const;
    LValue declared(const GNode& name) const;
    LValue resolve(const GNode& path);
    LValue resolveName(const GNode& path) const;

    // Calls.cpp
    Value call(const GNode& node);
    Value callName(const GNode& name, Args arguments) const;
    Value callThroughNameTable(Key name, Args arguments) const;
    Value callHead(const GNode& path) const;

    DY& self_;
    Value* locals_ = nullptr;
    Pending pending_;
    Value result_;
};

}  // namespace quorin
