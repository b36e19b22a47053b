#pragma once
// Who holds the run's context and which one the modules see (game/campaign/RunContext.h).
#include <memory>

class RunContext;
class RulesContext;

// Binds a context, and its rules' record, for its own life and then puts back the pair bound
// before (bindings nest: the inner one is undone first).
class RunContextBinding {
public:
    explicit RunContextBinding(RunContext& context);
    ~RunContextBinding();
    RunContextBinding(const RunContextBinding&) = delete;
    RunContextBinding& operator=(const RunContextBinding&) = delete;

private:
    RunContext* previous;
    RulesContext* previousRules;
};

// Owns a context and keeps it bound while it owns it. The context goes while still bound: its
// units, on their way out, reach their own registry and tables and no other.
class RunContextOwner {
public:
    // A fresh context, bound.
    RunContextOwner();
    // Owns and binds `context`; null owns and binds none (what is bound stays so).
    explicit RunContextOwner(std::unique_ptr<RunContext> context);
    ~RunContextOwner();
    RunContextOwner(const RunContextOwner&) = delete;
    RunContextOwner& operator=(const RunContextOwner&) = delete;

    // The context owned; null when none.
    RunContext* Get() const { return context.get(); }
    // Gives the context up, unbound (the binding before it is back), to hand it to another owner.
    std::unique_ptr<RunContext> Release();

private:
    std::unique_ptr<RunContext> context;
    std::unique_ptr<RunContextBinding> binding;
};
