/*
 * Posts synthetic pointer and key events and checks, line by line, which gadgets hear of them, in
 * what order and with which flags. Probe gadgets write each delivery into one journal held by the
 * fixture, and taking the lines out empties it, so an expectation covers just the events since the
 * one before it. The dispatcher reaches gadgets without owning them, so a test has to hold on to
 * the ones it needs.
 */
#include "gui/slider.h"
#include "platform/input/testing/queued_event_pump.h"
#include "probe_gadget.h"
#include "support/gadget_input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace gui {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::Journal;
using testing_support::PlainProbeGadget;
using testing_support::ProbeGadget;

// The test is the owner of the gadgets it makes, as a screen is of its own.
class GadgetDispatch : public testing_support::GadgetScreen {
  protected:
    // The defaults give a rectangle from (0, 0) to (50, 50), both edges included, so probes made
    // by name alone lie on top of each other and a press at (10, 10) hits them all.
    std::shared_ptr<ProbeGadget> Probe(const std::string& name, int32_t x = 0, int32_t y = 0,
                                       int32_t w = 50, int32_t h = 50) {
        auto probe = Own(cxGadget::New<ProbeGadget>(name, &journal));
        probe->SetPosition(x, y);
        probe->SetSize(w, h);
        return probe;
    }
    // Keeps the gadget alive to the end of the test even when the caller drops the returned
    // pointer; with no owner it would be gone before the first event.
    template <class T> std::shared_ptr<T> Own(std::shared_ptr<T> gadget) {
        owned.push_back(gadget);
        return gadget;
    }
    // Empties the lines only. The journal's events and contexts stay, and the kept events go on
    // holding their source gadgets.
    std::vector<std::string> TakeLines() { return std::exchange(journal.lines, {}); }

    // Declared before owned and therefore destroyed after it, because the probes hold a plain
    // pointer to this journal.
    Journal journal;
    std::vector<std::shared_ptr<cxGadget>> owned;
};

TEST_F(GadgetDispatch, RenderAllAndUpdateAllFollowCreationOrder) {
    Probe("a");
    Probe("b");
    Probe("c");
    cxGadget::RenderAll();
    cxGadget::UpdateAll();
    EXPECT_THAT(TakeLines(), ElementsAre("a.Render in=0 down=0", "b.Render in=0 down=0",
                                         "c.Render in=0 down=0", "a.Update in=0 down=0",
                                         "b.Update in=0 down=0", "c.Update in=0 down=0"));
}

// Makes a child gadget in its own constructor, and owns it, as a composite gadget its parts.
class NestProbe : public ProbeGadget {
  public:
    NestProbe(Passkey key, Journal* nestJournal)
        : ProbeGadget(key, "nest", nestJournal),
          child(cxGadget::New<ProbeGadget>("child", nestJournal)) {}

    const std::shared_ptr<ProbeGadget> child;
};

// The child is made while New for the nest is still running, and is finished first. Ordering by
// completion would give first, child, nest, last, but the maker has to come ahead of its child.
TEST_F(GadgetDispatch, AGadgetMadeInsideAConstructorComesAfterItsMaker) {
    Probe("first");
    Own(cxGadget::New<NestProbe>(&journal));
    Probe("last");
    cxGadget::RenderAll();
    EXPECT_THAT(TakeLines(), ElementsAre("first.Render in=0 down=0", "nest.Render in=0 down=0",
                                         "child.Render in=0 down=0", "last.Render in=0 down=0"));
}

TEST_F(GadgetDispatch, ARemovedGadgetIsNoLongerReachedButStaysAlive) {
    auto a = Probe("a");
    auto b = Probe("b");
    a->Remove();
    // A second Remove of the same gadget must change nothing.
    a->Remove();
    cxGadget::RenderAll();
    cxGadget::UpdateAll();
    Press(10, 10);
    Type(55);
    EXPECT_THAT(TakeLines(),
                ElementsAre("b.Render in=0 down=0", "b.Update in=0 down=0", "b:down in=0 down=0",
                            "b.OnMouseDown in=0 down=1", "b.OnKeyDown 55 in=0 down=1"));
    EXPECT_EQ(a->GetMouseDown(), 0);
    EXPECT_EQ(a->GetX(), 0); // still a usable object
}

// The enter callback already sees in=1 and comes before the move handler. A move within the
// rectangle calls the handler alone, and x = 60, past the edge at 50, gives a leave without
// OnMouseMove.
TEST_F(GadgetDispatch, PointerEntersMovesInsideAndLeaves) {
    auto a = Probe("a");
    MoveTo(100, 100);
    EXPECT_THAT(TakeLines(), IsEmpty());
    MoveTo(10, 10);
    EXPECT_THAT(TakeLines(), ElementsAre("a:enter in=1 down=0", "a.OnMouseMove in=1 down=0"));
    MoveTo(20, 20);
    EXPECT_THAT(TakeLines(), ElementsAre("a.OnMouseMove in=1 down=0"));
    MoveTo(60, 10);
    EXPECT_THAT(TakeLines(), ElementsAre("a:leave in=0 down=0"));
    EXPECT_EQ(a->GetMouseIn(), 0);
}

TEST_F(GadgetDispatch, PressDraggedOutIsReleasedByAMouseUpOutside) {
    auto a = Probe("a");
    MoveTo(10, 10);
    Press(10, 10);
    MoveTo(80, 80);
    EXPECT_EQ(a->GetMouseDown(), 1);
    // This mouse-up lies outside, so the gadget gets neither an up callback nor OnMouseUp, yet its
    // press flag must drop or it would stay pressed.
    Release(80, 80);
    EXPECT_THAT(TakeLines(), ElementsAre("a:enter in=1 down=0", "a.OnMouseMove in=1 down=0",
                                         "a:down in=1 down=0", "a.OnMouseDown in=1 down=1",
                                         "a:leave in=0 down=1"));
    EXPECT_EQ(a->GetMouseDown(), 0);
}

// On a press the flag changes between the callback and the handler, hence down=0 and then down=1.
// On a mouse-up both still see down=1, and the flag is cleared after them.
TEST_F(GadgetDispatch, MouseUpInsideIsDeliveredBeforeThePressIsCleared) {
    auto a = Probe("a");
    Post(platform::EVENT_MOUSEDOWN, 3, 5, 5);
    Post(platform::EVENT_MOUSEUP, 3, 5, 5);
    // Without a move the pointer is not known to be inside, yet the press counts.
    EXPECT_THAT(TakeLines(), ElementsAre("a:down in=0 down=0", "a.OnMouseDown in=0 down=1",
                                         "a:up in=0 down=1", "a.OnMouseUp in=0 down=1"));
    EXPECT_EQ(a->GetMouseDown(), 0);
}

// The point (30, 30) lies in a, which ends at 50, and in b, which starts at 25, but not in c.
// Neither keeps the event from the other, and a gets both its callback and its handler before b
// gets anything.
TEST_F(GadgetDispatch, OverlappingGadgetsAreAllPressedInCreationOrder) {
    auto a = Probe("a", 0, 0);
    auto b = Probe("b", 25, 25);
    auto c = Probe("c", 200, 200);
    Press(30, 30);
    Release(30, 30);
    EXPECT_THAT(TakeLines(), ElementsAre("a:down in=0 down=0", "a.OnMouseDown in=0 down=1",
                                         "b:down in=0 down=0", "b.OnMouseDown in=0 down=1",
                                         "a:up in=0 down=1", "a.OnMouseUp in=0 down=1",
                                         "b:up in=0 down=1", "b.OnMouseUp in=0 down=1"));
}

TEST_F(GadgetDispatch, KeyDownReachesEveryGadgetAndOtherKeyEventsReachNone) {
    Probe("a", 0, 0);
    // PlainProbeGadget would write a line in OnMouseDown, so its silence after the press shows
    // that a gadget without a rectangle gets no mouse-down.
    Own(cxGadget::New<PlainProbeGadget>("plain", &journal));
    MoveTo(300, 300);
    Press(0, 0);
    EXPECT_THAT(TakeLines(), ElementsAre("a:down in=0 down=0", "a.OnMouseDown in=0 down=1"));
    Type(55);
    EXPECT_THAT(TakeLines(), ElementsAre("a.OnKeyDown 55 in=0 down=1", "plain.OnKeyDown 55"));
    Post(platform::EVENT_KEYUP, 55, 0, 0);
    Post(platform::EVENT_KEYREPEAT, 55, 0, 0);
    Post(platform::EVENT_WINDOWCLOSE, 0, 10, 10);
    EXPECT_THAT(TakeLines(), IsEmpty());
}

TEST_F(GadgetDispatch, AGadgetWithoutACallbackStillKeepsItsFlagsAndHandlers) {
    auto a = Probe("a");
    a->SetCallback(nullptr, nullptr);
    MoveTo(10, 10);
    Press(10, 10);
    EXPECT_EQ(a->GetMouseIn(), 1);
    EXPECT_EQ(a->GetMouseDown(), 1);
    MoveTo(70, 70);
    Release(70, 70);
    EXPECT_THAT(TakeLines(), ElementsAre("a.OnMouseMove in=1 down=0", "a.OnMouseDown in=1 down=1"));
    EXPECT_EQ(a->GetMouseIn(), 0);
    EXPECT_EQ(a->GetMouseDown(), 0);
    EXPECT_THAT(journal.events, IsEmpty());
}

TEST_F(GadgetDispatch, TheCallbackGetsTheGadgetAsSourceWithThePlatformEventsValues) {
    auto a = Probe("a");
    auto context = std::make_shared<platform::Object>();
    auto extra = std::make_shared<platform::Object>();
    a->SetCallback(ProbeGadget::Record, context);
    // The platform event has a source object of its own, so the checks below show that the gadget
    // takes its place. The data value 3 arrives as a float.
    platform::PostEvent(platform::Event::Create(
        platform::EVENT_MOUSEDOWN, std::make_shared<platform::Object>(), 3, 0, 12, 34, extra));
    ASSERT_EQ(journal.events.size(), 1u);
    const cxEventPtr& event = journal.events[0];
    EXPECT_EQ(event->id, EVENT_MOUSEDOWN);
    EXPECT_EQ(event->source, a);
    EXPECT_EQ(event->origin, a);
    EXPECT_EQ(event->parent, nullptr);
    EXPECT_FLOAT_EQ(event->data, 3.0f);
    EXPECT_EQ(event->x, 12);
    EXPECT_EQ(event->y, 34);
    EXPECT_EQ(event->extra, extra);
    EXPECT_EQ(journal.contexts[0], context.get());
}

// Passes on whatever it is handed, remembering it.
platform::ObjectPtr seenByLaterHook;
platform::ObjectPtr RememberData(int32_t, platform::ObjectPtr data, platform::ObjectPtr) {
    seenByLaterHook = data;
    return data;
}

TEST_F(GadgetDispatch, TheHookHandsOnTheSameEventItReceived) {
    Probe("a");
    platform::AddHook(platform::EMIT_EVENT_HOOK, RememberData, nullptr, -1);
    auto event = platform::Event::Create(platform::EVENT_MOUSEDOWN, nullptr, 1, 0, 10, 10);
    platform::PostEvent(event);
    // The hook would otherwise stay attached and see the events of later tests.
    platform::RemoveHook(platform::EMIT_EVENT_HOOK, RememberData, nullptr);
    EXPECT_EQ(seenByLaterHook, event);
    seenByLaterHook.reset();
    EXPECT_THAT(TakeLines(), ElementsAre("a:down in=0 down=0", "a.OnMouseDown in=0 down=1"));

    auto notAnEvent = std::make_shared<platform::Object>();
    EXPECT_EQ(cxGadget::GadgetHook(platform::EMIT_EVENT_HOOK, notAnEvent, nullptr), notAnEvent);
    EXPECT_THAT(TakeLines(), IsEmpty());
}

TEST_F(GadgetDispatch, EachEnabledHookEntryDispatchesOnceMore) {
    Own(cxGadget::New<PlainProbeGadget>("plain", &journal));
    StartGadgetInput(); // already started: attaches nothing more
    Type(1);
    // Adds a second hook entry, so key 2 is written twice. DisableGadgetInput takes off one entry,
    // not all, and key 3 is written once through the entry that remains.
    cxGadget::EnableGadgetInput();
    Type(2);
    cxGadget::DisableGadgetInput();
    Type(3);
    EXPECT_THAT(TakeLines(), ElementsAre("plain.OnKeyDown 1", "plain.OnKeyDown 2",
                                         "plain.OnKeyDown 2", "plain.OnKeyDown 3"));
}

// On every enter, makes a new gadget over the same place and removes the gadget named victim.
std::shared_ptr<ProbeGadget> victim;
// The only owner of the new gadget, which would otherwise be gone when the callback returns.
std::shared_ptr<ProbeGadget> spawn;
int32_t SpawnAndRemove(cxEventPtr event, platform::ObjectPtr) {
    auto* maker = dynamic_cast<ProbeGadget*>(event->source.get());
    if (event->id != EVENT_MOUSEENTER || !maker) return 0;
    spawn = cxGadget::New<ProbeGadget>("spawn", maker->journal);
    spawn->SetCallback(nullptr, nullptr);
    if (victim) victim->Remove();
    return 0;
}

// The enter on maker removes victim and makes spawn while the move is being dispatched. That walk
// keeps to the gadgets present at its start: victim still gets its enter and move, spawn nothing.
// The move to (11, 11) then reaches spawn and misses victim.
TEST_F(GadgetDispatch, GadgetsChangedByACallbackCountFromTheNextEvent) {
    auto maker = Probe("maker");
    maker->SetCallback(SpawnAndRemove, nullptr);
    victim = Probe("victim");
    MoveTo(10, 10);
    EXPECT_THAT(TakeLines(),
                ElementsAre("maker.OnMouseMove in=1 down=0", "victim:enter in=1 down=0",
                            "victim.OnMouseMove in=1 down=0"));
    victim.reset();
    MoveTo(11, 11);
    EXPECT_THAT(TakeLines(),
                ElementsAre("maker.OnMouseMove in=1 down=0", "spawn.OnMouseMove in=1 down=0"));
    // The gadget points to this test's journal and must not outlive it.
    spawn.reset();
}

// The only owner of the gadget named victim lets it go on the first enter.
int32_t LetVictimGo(cxEventPtr event, platform::ObjectPtr) {
    if (event->id == EVENT_MOUSEENTER) victim.reset();
    return 0;
}

TEST_F(GadgetDispatch, AGadgetLetGoDuringAWalkGetsTheRestOfItAndThenIsGone) {
    Probe("owner")->SetCallback(LetVictimGo, nullptr);
    // Made without Own, so the file-wide pointer is the sole owner and the weak pointer can tell
    // when the gadget is really gone.
    victim = cxGadget::New<ProbeGadget>("victim", &journal);
    const std::weak_ptr<ProbeGadget> watched = victim;
    MoveTo(10, 10);
    EXPECT_THAT(TakeLines(),
                ElementsAre("owner.OnMouseMove in=1 down=0", "victim:enter in=1 down=0",
                            "victim.OnMouseMove in=1 down=0"));
    journal.events.clear(); // the events kept hold their gadgets
    EXPECT_TRUE(watched.expired());
    MoveTo(11, 11);
    cxGadget::RenderAll();
    EXPECT_THAT(TakeLines(),
                ElementsAre("owner.OnMouseMove in=1 down=0", "owner.Render in=1 down=0"));
}

// A dragged slider reads the pointer while the gadgets update. An event waiting in the pump
// then must not reach the gadgets in the middle of that walk, only at the next pump.
TEST_F(GadgetDispatch, AnEventWaitingWhileTheGadgetsUpdateReachesThemOnlyAtThePump) {
    // The slider is made first and so updates first. If reading the pointer let the waiting key
    // out, probe.OnKeyDown would appear ahead of probe.Update.
    auto slider = cxGadget::New<cxSlider>()->CreateSlider(0, 0, 20, 100, cxSlider::VERTICAL);
    Probe("probe", 100, 100);
    Press(10, 50);
    platform::QueuedEventPump pump;
    platform::SetEventPump(&pump);
    pump.Queue(platform::Event::Create(platform::EVENT_KEYDOWN, nullptr, 55));
    cxGadget::UpdateAll();
    EXPECT_THAT(TakeLines(), ElementsAre("probe.Update in=0 down=0"));
    EXPECT_FLOAT_EQ(slider->GetSliderPercentage(), 0.5f);

    platform::PumpEvents();
    // The pump is a local object and has to be unset before it is destroyed.
    platform::SetEventPump(nullptr);
    EXPECT_THAT(TakeLines(), ElementsAre("probe.OnKeyDown 55 in=0 down=0"));
}

struct EdgeCase {
    int32_t x;
    int32_t y;
    int32_t pressed;
};

class GadgetEdges : public GadgetDispatch, public testing::WithParamInterface<EdgeCase> {};

// The rectangle runs from x = 10 to 10 + 30 = 40 and from y = 20 to 20 + 40 = 60. Its four corners
// press; a point one unit beyond a side does not.
TEST_P(GadgetEdges, AMouseDownOnTheRightOrBottomEdgeStillPresses) {
    auto a = Probe("a", 10, 20, 30, 40);
    Press(GetParam().x, GetParam().y);
    EXPECT_EQ(a->GetMouseDown(), GetParam().pressed);
}

INSTANTIATE_TEST_SUITE_P(Points, GadgetEdges,
                         testing::Values(EdgeCase{10, 20, 1}, EdgeCase{40, 60, 1},
                                         EdgeCase{40, 20, 1}, EdgeCase{10, 60, 1},
                                         EdgeCase{41, 60, 0}, EdgeCase{40, 61, 0},
                                         EdgeCase{9, 20, 0}, EdgeCase{10, 19, 0}));

} // namespace
} // namespace gui
