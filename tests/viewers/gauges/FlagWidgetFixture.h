/*
 * Builds flag gauges on a flag store filled in memory and reads back what they show. addFlag
 * writes a descriptor with its states, makeFlag creates a counting gauge for that name, feed hands
 * it a value, and shownText and paint return the state's text and the picture. The store is
 * emptied before and after a test, so flags do not carry over.
 */
#pragma once

#include "viewers/gauges/QuorFlagWidget.h"
#include "toolkit/gaugestores/QuorFlagDescManager.h"
#include "toolkit/gaugestores/QuorFlagStateDesc.h"

#include "viewers/widgets/GaugeWidgetFixture.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <initializer_list>

// A flag gauge that counts its repaint requests.
class CountingFlag : public QuorFlagWidget
{
public:
    using QuorFlagWidget::QuorFlagWidget;
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override
    {
        ++refreshes;
        QuorFlagWidget::Refresh(eraseBackground, rect);
    }
    int refreshes = 0;
};

// The flag store of the descriptor manager filled in memory, and flag gauges in a shown frame.
class FlagWidgetFixture : public GaugeWidgetFixture
{
protected:
    struct StateRow
    {
        long value;
        const char* text;
        // A null colour leaves the property out of the state altogether.
        const char* fg;
        const char* bg;
        const char* fg2;
        const char* bg2;
        long flashMs; // -1: no entry
    };

    void SetUp() override
    {
        GaugeWidgetFixture::SetUp();
        m_flags = m_descriptors->getFlagDescManager();
        m_flags->clear();
    }

    void TearDown() override
    {
        // Cleared while the base fixture is still set up, as m_flags was obtained from its
        // descriptor manager.
        m_flags->clear();
        GaugeWidgetFixture::TearDown();
    }

    QuorFlagDesc& addFlag(const char* name, const char* group, const char* title, long id,
                          std::initializer_list<StateRow> states, bool autosize = false)
    {
        m_flags->addFlag(name, group);
        // The flag is added first and then edited in place; the reference returned at the end lets
        // a test change it further.
        QuorFlagDesc& desc = m_flags->editDescriptors()[name];
        desc.properties["id"] = wxVariant(id);
        desc.properties["title"] = wxVariant(wxString(title));
        desc.properties["autosize"] = wxVariant(autosize ? 1L : 0L);
        for (const StateRow& row : states)
        {
            QuorFlagStateDesc state(row.value, row.text);
            if (row.fg != nullptr)
                state.properties["fgcolor"] = wxVariant(wxString(row.fg));
            if (row.bg != nullptr)
                state.properties["bgcolor"] = wxVariant(wxString(row.bg));
            if (row.fg2 != nullptr)
                state.properties["fgcolor2"] = wxVariant(wxString(row.fg2));
            if (row.bg2 != nullptr)
                state.properties["bgcolor2"] = wxVariant(wxString(row.bg2));
            // A time of 0 is written as an entry; a negative one leaves it out.
            if (row.flashMs >= 0)
                state.properties["flash_time_ms"] = wxVariant(row.flashMs);
            // Keyed by value, so of two rows with the same value the later one stays.
            desc.states[row.value] = state;
        }
        return desc;
    }

    // Without a parent the gauge goes into m_frame. wxWidgets deletes it with its parent, so the
    // caller must not. m_record keeps the record of the flag made last.
    CountingFlag* makeFlag(const char* name, int width = 200, int gaugeId = -1, wxWindow* parent = nullptr)
    {
        GaugeProperties r = record(width, 40, 4);
        r.name = name;
        r.id = gaugeId;
        r.groupName = "Race";
        auto* flag = new CountingFlag(parent != nullptr ? parent : m_frame, wxID_ANY, &m_groups, m_descriptors, r);
        m_record = r;
        flag->InitGauge();
        flag->Show();
        return flag;
    }

    // One live value as the live-data manager hands it out.
    static void feed(QuorFlagWidget* flag, double value)
    {
        // Lives just for this call and holds a single entry under the gauge's own flag name.
        DoubleHash values;
        values[flag->getFlagName()] = value;
        flag->refresh(&values);
    }

    static wxString shownText(const QuorFlagWidget* flag)
    {
        return flag->getCurrentState() != nullptr ? flag->getCurrentState()->getText() : wxString("<none>");
    }

    static wxBitmap paint(QuorFlagWidget* flag)
    {
        wxBitmap bitmap(flag->GetClientSize());
        wxMemoryDC dc(bitmap);
        flag->render(dc);
        // Releases the bitmap from the DC before it is returned.
        dc.SelectObject(wxNullBitmap);
        return bitmap;
    }

    // What the widest of the texts measures in the default font, worked out here on its own.
    static int widestPlusSix(std::initializer_list<const char*> texts, int pointSize)
    {
        wxBitmap scratch(1, 1);
        wxMemoryDC dc(scratch);
        wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        font.SetPointSize(pointSize);
        dc.SetFont(font);
        // An empty list gives -1 + 6 = 5; text widths of 20 and 34 give 40.
        int widest = -1;
        for (const char* text : texts)
            widest = std::max(widest, dc.GetTextExtent(text).GetWidth());
        return widest + 6;
    }

    QuorFlagDescManager* m_flags = nullptr;
    GaugeProperties m_record;
};
