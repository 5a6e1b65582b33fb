/*
 * Checks how an event keeps its listeners and calls them. A listener is a callable, removed by the
 * token its subscription returned, or an object with a method, removed by naming the same pair.
 * The handlers write to a shared list, so its contents show who was called and in which order,
 * also when a handler changes the subscriptions during a raise.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Event.h"

using ::testing::ElementsAre;

namespace {

// Stores the value as it is, while the lambdas store ten times the value, so the list tells the
// two apart.
struct Listener {
    std::vector<int>* seen;
    void OnValue(int v) { seen->push_back(v); }
};

// No listener yet, every listener gone, or the list cleared: a raise reaches nobody.
TEST(Event, RaisingWithNoListenerDoesNothing) {
    Platform::Event<int> event;
    EXPECT_FALSE(event.HasListeners());
    event.Raise(1);

    std::vector<int> seen;
    Listener listener{&seen};
    const auto token = event.Subscribe([&seen](int v) { seen.push_back(v * 10); });
    event.Unsubscribe(token);
    event.Raise(2);
    event.Subscribe([&seen](int v) { seen.push_back(v * 10); });
    event.Subscribe(&listener, &Listener::OnValue);
    EXPECT_EQ(event.ListenerCount(), 2u);
    event.Clear();
    EXPECT_FALSE(event.HasListeners());
    event.Raise(3);
    EXPECT_THAT(seen, ::testing::IsEmpty());
}

TEST(Event, ListenersAreCalledInSubscriptionOrderAndLeaveByTokenOrMethod) {
    Platform::Event<int> event;
    std::vector<int> seen;
    Listener listener{&seen};
    const auto token = event.Subscribe([&seen](int v) { seen.push_back(v * 10); });
    event.Subscribe(&listener, &Listener::OnValue);
    event.Raise(1);
    event.Unsubscribe(token);
    event.Raise(2);
    event.Unsubscribe(&listener, &Listener::OnValue);
    event.Raise(3);
    // The first raise gives 10 and 1, the second only the method's 2, and the third reaches
    // nobody.
    EXPECT_THAT(seen, ElementsAre(10, 1, 2));
    EXPECT_FALSE(event.HasListeners());
}

TEST(Event, SubscribingOrLeavingDuringARaiseDoesNotDisturbThatRaise) {
    Platform::Event<> event;
    std::vector<std::string> calls;
    // Declared before the first handler, which captures it by reference and reads it only when
    // raised, after it has been assigned.
    Platform::EventToken second;
    event.Subscribe([&] {
        calls.push_back("first");
        event.Unsubscribe(second);                           // still called this once
        event.Subscribe([&] { calls.push_back("added"); });  // first called next raise
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("first", "second"));
    calls.clear();
    // The first handler subscribes another "added" here, but that one waits for the next raise, so
    // the word appears once.
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("first", "added"));
}

TEST(Event, AHandlerMayLeaveItselfDuringARaise) {
    Platform::Event<> event;
    int calls = 0;
    Platform::EventToken self;
    // The token is assigned after the lambda is made; capturing by reference lets the handler see
    // it.
    self = event.Subscribe([&] {
        ++calls;
        event.Unsubscribe(self);
    });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, 1);
}

}  // namespace
