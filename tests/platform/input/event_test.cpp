/*
 * Tests the hook chain behind AddHook, RemoveHook and RunHooks, and the hook that EmitEvent runs.
 * Hooks write names to one shared trace, which a test compares with the order it expects. The
 * chains outlive a test, so the fixture records what it registers and takes it out again
 * afterwards.
 */
#include "platform/input/event.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr int32_t TEST_HOOK = 77;

// A context that names its hook entry; every call appends the name to a shared trace.
class Tag : public Object {
  public:
    explicit Tag(std::string n) : name(std::move(n)) {}
    std::string name;
};

std::vector<std::string> trace;

ObjectPtr Trace(int32_t, ObjectPtr data, ObjectPtr context) {
    trace.push_back(static_cast<Tag&>(*context).name);
    return data;
}

// Hands the next hook a different object, to show the chain passes on what each returns.
ObjectPtr Replace(int32_t, ObjectPtr, ObjectPtr context) {
    return context;
}

class HookChain : public testing::Test {
  protected:
    void TearDown() override {
        // Entries a test has already removed are removed again here, which relies on RemoveHook
        // ignoring an entry that is not in the chain.
        for (const auto& [function, context] : added)
            RemoveHook(TEST_HOOK, function, context);
        trace.clear();
    }

    // RemoveHook matches function and context together, so the returned tag is what singles out
    // one of several Trace entries.
    ObjectPtr Add(HookFunction function, const std::string& name, int priority) {
        auto tag = std::make_shared<Tag>(name);
        AddHook(TEST_HOOK, function, tag, priority);
        added.emplace_back(function, tag);
        return tag;
    }

    std::vector<std::pair<HookFunction, ObjectPtr>> added;
};

TEST_F(HookChain, callsHigherPrioritiesFirstAndEqualOnesInTheOrderAdded) {
    Add(Trace, "low-a", 0);
    Add(Trace, "high", 5);
    Add(Trace, "low-b", 0);
    Add(Trace, "lowest", -3);
    RunHooks(TEST_HOOK, nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"high", "low-a", "low-b", "lowest"}));
}

TEST_F(HookChain, handsEachHookWhatThePreviousOneReturned) {
    auto data = std::make_shared<Tag>("data");
    EXPECT_EQ(RunHooks(TEST_HOOK, data), data); // an empty chain returns its data
    Add(Trace, "first", 0);
    ObjectPtr replacement = Add(Replace, "replacement", 0);
    EXPECT_EQ(RunHooks(TEST_HOOK, data), replacement);
}

TEST_F(HookChain, removesOneEntryOfTheFunctionWithThatContext) {
    ObjectPtr a = Add(Trace, "a", 0);
    Add(Trace, "b", 0);
    RemoveHook(TEST_HOOK, Trace, a);
    RemoveHook(TEST_HOOK, Trace, nullptr); // no entry has a null context: nothing happens
    RunHooks(TEST_HOOK, nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"b"}));
}

// A hook receives only the id, the data and its own context, so the other tags Rearrange needs
// reach it through these globals.
ObjectPtr removedTag;
ObjectPtr laterTag;

// Takes itself and "removed" out of the chain and adds "later", while the chain runs.
ObjectPtr Rearrange(int32_t hookId, ObjectPtr data, ObjectPtr context) {
    trace.push_back("rearrange");
    RemoveHook(hookId, Rearrange, context);
    RemoveHook(hookId, Trace, removedTag);
    AddHook(hookId, Trace, laterTag, -1);
    return data;
}

TEST_F(HookChain, runsTheChainAsItWasWhenTheRunBeganWhateverItsHooksChange) {
    Add(Rearrange, "rearrange", 1);
    removedTag = Add(Trace, "removed", 0);
    laterTag = std::make_shared<Tag>("later");
    // Rearrange adds this entry during the run without going through Add, so it is recorded by
    // hand for TearDown.
    added.emplace_back(Trace, laterTag);
    RunHooks(TEST_HOOK, nullptr);
    // "removed" still runs although Rearrange, at the higher priority 1, took it out before its
    // turn; "later" waits for the second run.
    EXPECT_EQ(trace, (std::vector<std::string>{"rearrange", "removed"}));
    trace.clear();
    RunHooks(TEST_HOOK, nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"later"}));
    removedTag.reset();
    laterTag.reset();
}

TEST(EmitEvent, runsTheEventThroughTheEmitHookAsItsData) {
    // Static, so that the lambda can reach it without a capture.
    static std::shared_ptr<Event> seen;
    HookFunction keep = [](int32_t hookId, ObjectPtr data, ObjectPtr) -> ObjectPtr {
        if (hookId == EMIT_EVENT_HOOK) seen = std::dynamic_pointer_cast<Event>(data);
        return data;
    };
    AddHook(EMIT_EVENT_HOOK, keep);
    auto event = Event::Create(EVENT_KEYDOWN, nullptr, 55, 0, 3, 4);
    EmitEvent(event);
    RemoveHook(EMIT_EVENT_HOOK, keep);
    EXPECT_EQ(seen, event);
    EXPECT_EQ(seen->data, 55);
    // The static would otherwise keep the event alive after the test.
    seen.reset();
}

} // namespace
} // namespace platform
