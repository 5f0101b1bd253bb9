/*
 * Checks three small controls on a shown panel: a label that hands its mouse events to its parent,
 * a combo that offers the directories of the typed path, and a plain stick control. Events are
 * either built by hand and sent to the control's own handler, or raised by setting a value. The
 * pump then runs for some milliseconds so that queued work is done before the results are read.
 * What the combo did is read from its choices, its text and its log lines.
 */
#include "toolkit/bitmapcanvas/wxComboBoxFile.h"
#include "toolkit/bitmapcanvas/wxStaticTextEx.h"
#include "toolkit/bitmapcanvas/wxStickControl.h"

#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ShownPanelTest.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include <vector>

namespace
{
class ControlsFixture : public ShownPanelTest
{
protected:
    void SetUp() override
    {
        ShownPanelTest::SetUp();
        show();
    }
};

struct Seen
{
    wxEventType type;
    wxPoint pos;
    wxObject* object;
};

std::vector<wxString> choicesOf(wxComboBox* combo)
{
    std::vector<wxString> items;
    for (unsigned i = 0; i < combo->GetCount(); ++i)
        items.push_back(combo->GetString(i));
    return items;
}
}

TEST_F(ControlsFixture, EveryMouseEventOnTheLabelReachesTheParentAtTheSameSpot)
{
    auto* label = new wxStaticTextEx(m_panel, 7, "label", wxPoint(100, 20));
    EventPump::forMs(20);
    // The expected spot below is this position plus the event's own, so a moved label has to stop
    // the test here.
    ASSERT_EQ(label->GetPosition(), wxPoint(100, 20));
    const wxEventType types[] = {
        wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_RIGHT_DOWN,
        wxEVT_RIGHT_UP, wxEVT_MOTION, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DCLICK,
        wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL,
    };
    std::vector<Seen> seen;
    // Only what the label passes on counts: the X server's own pointer events reach the panel
    // too, also after this test, when the list is gone.
    const auto record = [&seen, label](wxMouseEvent& e) {
        // The event object stays the label after the event is passed on, which tells these events
        // from the panel's own.
        if (e.GetEventObject() == label)
            seen.push_back({e.GetEventType(), e.GetPosition(), e.GetEventObject()});
        e.Skip();
    };
    // Takes the handlers off the panel on every way out, also when an ASSERT returns early. The
    // handler writes to the local list, so it must not outlive it. The guard is declared after the
    // list and the handler and is therefore destroyed before them. It holds a reference because
    // Unbind recognises a functor by its address; a copy would not match.
    struct Unbind
    {
        wxWindow* panel;
        const wxEventType* types;
        size_t count;
        const decltype(record)& handler;
        ~Unbind()
        {
            for (size_t i = 0; i < count; ++i)
                panel->Unbind(wxEventTypeTag<wxMouseEvent>(types[i]), handler);
        }
    } unbind{m_panel, types, std::size(types), record};
    for (wxEventType type : types)
        m_panel->Bind(wxEventTypeTag<wxMouseEvent>(type), record);
    for (wxEventType type : types)
    {
        wxMouseEvent event(type);
        // The position is relative to the label: (5, 5) in a label at (100, 20) must arrive as
        // (105, 25) in the panel.
        event.m_x = 5;
        event.m_y = 5;
        event.SetEventObject(label);
        event.SetId(label->GetId());
        label->GetEventHandler()->ProcessEvent(event);
    }
    ASSERT_EQ(seen.size(), std::size(types));
    for (size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_EQ(seen[i].type, types[i]);
        EXPECT_EQ(seen[i].pos, wxPoint(105, 25)) << i;
        EXPECT_EQ(seen[i].object, label);
    }
}

TEST_F(ControlsFixture, TheFileComboOffersTheDirectoriesOfTheTypedPath)
{
    struct Case
    {
        const char* typed;
        std::vector<wxString> choices;
    };
    // The part after the last slash is a file name and is not offered. A slash at the start or the
    // end adds no empty choice, and a path without a slash offers nothing.
    const Case cases[] = {
        {"/usr/lib/x11", {"usr", "lib"}},
        {"/usr/lib/", {"usr", "lib"}},
        {"logs/2024/may/run.quorlog", {"logs", "2024", "may"}},
        {"run.quorlog", {}},
        {"", {}},
    };
    auto* combo = new wxComboBoxFile(m_panel, wxID_ANY, "", wxPoint(10, 60), wxSize(300, -1));
    EventPump::forMs(20);
    for (const Case& c : cases)
    {
        LogCapture log;
        // On GTK setting the value raises the text event the handler answers.
        combo->SetValue("/p/q/r/s/t/u");
        // The long path set first makes this a real change, also for the empty text. That path has
        // five directories, a number no case has, so its log line is not counted as the case's.
        combo->SetValue(c.typed);
        EventPump::forMs(10);
        EXPECT_EQ(choicesOf(combo), c.choices) << c.typed;
        EXPECT_EQ(combo->GetValue(), c.typed);
        EXPECT_EQ(log.count(wxString::Format("wxComboBoxFile::OnText c=%i", static_cast<int>(c.choices.size()))), 1u)
            << c.typed;
    }
}

TEST_F(ControlsFixture, ATextEventRefillsTheComboOnceAndKeepsTheText)
{
    auto* combo = new wxComboBoxFile(m_panel, wxID_ANY, "", wxPoint(10, 60), wxSize(300, -1));
    // ChangeValue sends no text event, so the one sent by hand below is the only one the test
    // causes.
    combo->ChangeValue("/a/b/c");
    LogCapture log;
    wxCommandEvent typed(wxEVT_TEXT, combo->GetId());
    typed.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(typed);
    EventPump::forMs(10);
    EXPECT_EQ(choicesOf(combo), (std::vector<wxString>{"a", "b"}));
    EXPECT_EQ(combo->GetValue(), "/a/b/c");
    // Refilling the list and putting the text back must not set the handler off a second time.
    EXPECT_EQ(log.countContaining("wxComboBoxFile::OnText"), 1u);
    // The cursor stands behind the six characters of the text, so typing can go on at the end.
    EXPECT_EQ(combo->GetInsertionPoint(), 6);
}

TEST_F(ControlsFixture, TheStickControlIsABareControlWithTheGivenPlace)
{
    auto* stick = new wxStickControl(m_panel, 42, wxPoint(30, 40), wxSize(50, 60), 0,
                                     wxDefaultValidator, "stick");
    EventPump::forMs(20);
    EXPECT_EQ(stick->GetId(), 42);
    EXPECT_EQ(stick->GetParent(), m_panel);
    EXPECT_EQ(stick->GetName(), "stick");
    EXPECT_EQ(stick->GetPosition(), wxPoint(30, 40));
    EXPECT_EQ(stick->GetSize(), wxSize(50, 60));
    EXPECT_TRUE(stick->IsShown());
}
