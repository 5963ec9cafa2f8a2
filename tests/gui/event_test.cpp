/*
 * Pins down how events are made, passed on and delivered to a callback. Propagate wraps an event
 * in a new one: the source becomes the next sender and the parent the event before, while the
 * origin stays the first sender. The handler tests store a callback with its context, deliver
 * events and look at what arrived. A handler holds one such pair at a time and does not own the
 * context, so somebody else must keep that alive.
 */
#include "gui/gui.h"

#include <gtest/gtest.h>

namespace gui {
namespace {

using platform::Object;
using platform::ObjectPtr;

// A new object at each call, so that comparing pointers tells source, origin and extra apart.
ObjectPtr NewObject() {
    return std::make_shared<Object>();
}

TEST(cxEventCreate, SetsTheFieldsAndMakesTheSourceTheOrigin) {
    ObjectPtr source = NewObject();
    ObjectPtr extra = NewObject();
    cxEventPtr event = cxEvent::Create(EVENT_GADGETACTION, source, 0.5f, extra, -3, 9);
    EXPECT_EQ(event->id, EVENT_GADGETACTION);
    EXPECT_EQ(event->source, source);
    EXPECT_EQ(event->origin, source);
    EXPECT_EQ(event->parent, nullptr);
    EXPECT_FLOAT_EQ(event->data, 0.5f);
    EXPECT_EQ(event->extra, extra);
    EXPECT_EQ(event->x, -3);
    EXPECT_EQ(event->y, 9);
}

TEST(cxEventCreate, FromAPlatformEventCarriesDataPositionSourceAndExtra) {
    // The 0x40 has no counterpart among the eight fields of a cxEvent. The whole number 3 arrives
    // as 3.0f.
    auto platformEvent = platform::Event::Create(platform::EVENT_MOUSEDOWN, NewObject(), 3, 0x40,
                                                 10, 20, NewObject());
    cxEventPtr event = cxEvent::CreateFromTEvent(*platformEvent);
    EXPECT_EQ(event->id, platform::EVENT_MOUSEDOWN);
    EXPECT_FLOAT_EQ(event->data, 3.0f);
    EXPECT_EQ(event->x, 10);
    EXPECT_EQ(event->y, 20);
    EXPECT_EQ(event->source, platformEvent->source);
    EXPECT_EQ(event->origin, platformEvent->source);
    EXPECT_EQ(event->extra, platformEvent->extra);
    EXPECT_EQ(event->parent, nullptr);
}

TEST(cxEventPropagate, ChainsParentsAndKeepsTheFirstOrigin) {
    ObjectPtr key = NewObject(), keypad = NewObject(), screen = NewObject(), extra = NewObject();
    cxEventPtr first = cxEvent::Create(EVENT_GADGETACTION, key, 7.0f, extra, 4, 5);
    cxEventPtr middle = first->Propagate(keypad);
    cxEventPtr last = middle->Propagate(screen);

    // Following parent from the last event leads back over `middle` to `first`, whose parent is
    // null: the whole route can be read from the end.
    EXPECT_EQ(last->parent, middle);
    EXPECT_EQ(middle->parent, first);
    EXPECT_EQ(last->source, screen);
    EXPECT_EQ(middle->source, keypad);
    for (const cxEventPtr& event : {first, middle, last}) {
        EXPECT_EQ(event->origin, key);
        EXPECT_EQ(event->id, EVENT_GADGETACTION);
        EXPECT_FLOAT_EQ(event->data, 7.0f);
        EXPECT_EQ(event->extra, extra);
        EXPECT_EQ(event->x, 4);
        EXPECT_EQ(event->y, 5);
    }
    EXPECT_EQ(first->source, key);
    EXPECT_EQ(first->parent, nullptr);
}

TEST(cxEventDuplicate, CopiesAllEightFieldsIntoANewEvent) {
    cxEventPtr parent = cxEvent::Create(1, NewObject(), 1.0f, NewObject(), 2, 3);
    // Propagated, so that it has a parent and its origin differs from its source; a copy that
    // mixed up the two would show.
    cxEventPtr event = parent->Propagate(NewObject());
    // Now different from the parent's 1.0f, so a copy taken from the parent would be noticed.
    event->data = 7.0f;
    cxEventPtr copy = event->Duplicate();
    EXPECT_NE(copy, event);
    EXPECT_EQ(copy->origin, event->origin);
    EXPECT_EQ(copy->source, event->source);
    // The copy points to the same parent; the chain above it is not duplicated.
    EXPECT_EQ(copy->parent, parent);
    EXPECT_EQ(copy->id, 1);
    EXPECT_FLOAT_EQ(copy->data, 7.0f);
    EXPECT_EQ(copy->extra, parent->extra);
    EXPECT_EQ(copy->x, 2);
    EXPECT_EQ(copy->y, 3);
}

// Keeps what one callback received, by identity; the context is where it is written.
struct Received : Object {
    // Plain pointers for comparison only: they do not keep an event alive, so the test has to hold
    // it while it compares.
    std::vector<const cxEvent*> events;
    int calls = 0;
};

// A null context, or one of another type, fails the cast and gives -1. The 7 is merely not zero,
// so that a handler passing it on would be caught.
int32_t Receive(cxEventPtr event, ObjectPtr context) {
    auto* received = dynamic_cast<Received*>(context.get());
    if (!received) return -1;
    received->events.push_back(event.get());
    ++received->calls;
    return 7;
}

// Counts two calls for each delivery, which tells it from Receive when one callback replaces the
// other.
int32_t ReceiveTwice(cxEventPtr event, ObjectPtr context) {
    Receive(event, context);
    return Receive(event, context);
}

TEST(cxCallbackHandler, CallsTheCallbackWithExactlyTheEventAndTheStoredContext) {
    auto handler = std::make_shared<cxCallbackHandler>();
    auto received = std::make_shared<Received>();
    handler->SetCallback(Receive, received);
    cxEventPtr event = cxEvent::Create(EVENT_GADGETACTION, handler, 1.0f, nullptr, 0, 0);

    EXPECT_EQ(handler->CallCallback(event), 0); // the callback's 7 is not passed on
    ASSERT_EQ(received->calls, 1);
    EXPECT_EQ(received->events[0], event.get());
}

// A handler that was given no pair at all must accept an event quietly.
TEST(cxCallbackHandler, WithoutACallbackDoesNothingAndReturnsZero) {
    auto handler = std::make_shared<cxCallbackHandler>();
    EXPECT_EQ(handler->CallCallback(cxEvent::Create(1, nullptr, 0.0f, nullptr, 0, 0)), 0);
}

TEST(cxCallbackHandler, ASecondPairReplacesTheFirstAndReleasesItsContext) {
    auto handler = std::make_shared<cxCallbackHandler>();
    auto first = std::make_shared<Received>();
    auto second = std::make_shared<Received>();
    std::weak_ptr<Received> firstAlive = first;
    handler->SetCallback(ReceiveTwice, first);
    handler->SetCallback(Receive, second);
    first.reset();
    // Expired as soon as the test lets go: the handler kept nothing of the replaced pair.
    EXPECT_TRUE(firstAlive.expired());

    handler->CallCallback(cxEvent::Create(1, nullptr, 0.0f, nullptr, 0, 0));
    // A count of 2 would mean that the old callback ran with the new context.
    EXPECT_EQ(second->calls, 1);
}

// Holds the context strongly beyond the call, so the test must empty it before it can see the
// object die.
ObjectPtr handedOver;
int32_t KeepContext(cxEventPtr, ObjectPtr context) {
    handedOver = std::move(context);
    return 0;
}

// The context is usually the handler's owner, which holds the handler: held strongly, the two
// would keep each other alive for ever.
TEST(cxCallbackHandler, DoesNotKeepItsContextAliveAndHandsOverNullOnceItIsGone) {
    auto handler = std::make_shared<cxCallbackHandler>();
    auto context = std::make_shared<Object>();
    const std::weak_ptr<Object> alive = context;
    handler->SetCallback(KeepContext, context);
    handler->CallCallback(cxEvent::Create(1, nullptr, 0.0f, nullptr, 0, 0));
    EXPECT_EQ(handedOver, context);

    handedOver.reset();
    context.reset();
    EXPECT_TRUE(alive.expired());
    handedOver = NewObject(); // so that the call has to overwrite it
    // The callback still runs when its context is gone, so callbacks must be ready for null.
    handler->CallCallback(cxEvent::Create(1, nullptr, 0.0f, nullptr, 0, 0));
    EXPECT_EQ(handedOver, nullptr);
}

TEST(cxCallbackHandler, ANullCallbackSwitchesDeliveryOff) {
    auto handler = std::make_shared<cxCallbackHandler>();
    auto received = std::make_shared<Received>();
    handler->SetCallback(Receive, received);
    // The context is still alive and valid here, so only the null callback can be the reason that
    // nothing arrives.
    handler->SetCallback(nullptr, received);
    handler->CallCallback(cxEvent::Create(1, nullptr, 0.0f, nullptr, 0, 0));
    EXPECT_EQ(received->calls, 0);
}

} // namespace
} // namespace gui
