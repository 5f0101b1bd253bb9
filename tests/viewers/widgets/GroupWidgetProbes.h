#pragma once

#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/GaugeSetIO.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include "CatalogueMessage.h"
#include "support/EngineGaugeDescriptors.h"
#include "support/EventPump.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/region.h>

#include <map>
#include <vector>

// Probes for the interactive side of the widget base: a widget that records what the base
// does to it, a group manager that records what it is asked to store, and a dashboard of
// widgets in two groups on one carrier panel.
namespace GroupProbes
{
class ProbeWidget : public QuorWidgetBase
{
public:
    ProbeWidget(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groups, GaugeDescManager* descriptors,
                GaugeProperties& record)
        : QuorWidgetBase(parent, id, groups, descriptors, record)
    {
    }

    void SetValue(double value) override
    {
        m_value = value;
        values.push_back(value);
        validity.push_back(m_valueValid);
    }
    void updateWidget() override { ++updates; }
    void refreshView() override {}
    // Circular widgets leave their corners to the carrier.
    wxRegion GetShape() override
    {
        const wxSize size = GetClientSize();
        if (!round)
            return wxRegion(0, 0, size.GetWidth(), size.GetHeight());
        wxBitmap mask(size.GetWidth(), size.GetHeight(), 1);
        {
            wxMemoryDC dc(mask);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.SetPen(*wxWHITE_PEN);
            dc.DrawEllipse(0, 0, size.GetWidth(), size.GetHeight());
        }
        return wxRegion(mask, *wxBLACK);
    }
    wxRegion GetBorderRegion() override { return wxRegion(); }
    void resetPeaks() override
    {
        ++peakResets;
        QuorWidgetBase::resetPeaks();
    }
    void breakMenuColumn(wxMenu* menu) override
    {
        breaks[menu].push_back(static_cast<int>(menu->GetMenuItemCount()));
        QuorWidgetBase::breakMenuColumn(menu);
    }

    WindowTipper* tipper() const { return m_toolTip; }
    void setAspect(double ratio) { m_aspectRatio = ratio; }
    void setMenuFlags(bool descriptor, bool data, bool theme)
    {
        m_showDescriptorMenu = descriptor;
        m_showDataMenu = data;
        m_showThemeMenu = theme;
    }
    // Live bindings in the widget's dynamic event table.
    size_t dynamicBindings() const
    {
        size_t count = 0;
        if (m_dynamicEvents != nullptr)
        {
            for (const wxDynamicEventTableEntry* entry : *m_dynamicEvents)
                count += entry != nullptr ? 1 : 0;
        }
        return count;
    }

    bool round = false;
    std::vector<double> values;
    std::vector<bool> validity;
    int updates = 0;
    int peakResets = 0;
    // Per submenu: the item count at each column break.
    std::map<wxMenu*, std::vector<int>> breaks;
};

// The real manager, remembering what it is asked to store.
class RecordingGroups : public GaugeGroupManager
{
public:
    void createGauge(GaugeProperties& properties) override { created.push_back(properties); }
    void setGaugeSymbol(int gaugeId, const wxString& symbolName) override { symbols.emplace_back(gaugeId, symbolName); }
    void setGaugeDescriptor(int gaugeId, const wxString& name) override { descriptors.emplace_back(gaugeId, name); }
    int getFocusWidgetId() override { return focusId; }

    std::vector<GaugeProperties> created;
    std::vector<std::pair<int, wxString>> symbols;
    std::vector<std::pair<int, wxString>> descriptors;
    int focusId = -1;
};

// The widgets' own catalogue, kept under this name for the probes' users.
using ::installCatalogue;

inline QUORGaugeDesc* descriptor(const wxString& name, const wxString& type)
{
    return EngineGaugeDescriptors::descriptor(name, type);
}

// A frame holding a plain window that holds the carrier panel; the widgets are their own frame
// windows on the carrier, in the groups "Main" and "Other".
class Dashboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installWidgetRegistry();
        UserLog::setWindow(&m_userLog, 1);
        m_descriptors = EngineGaugeDescriptors::create(m_data);
        m_frame = new wxFrame(nullptr, wxID_ANY, frameTitle(), wxPoint(40, 40), wxSize(600, 400));
        m_holder = new wxWindow(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(600, 400), wxWANTS_CHARS);
        m_carrier = new wxPanel(m_holder, wxID_ANY, wxPoint(0, 0), wxSize(600, 400));
        m_frame->Show();
        EventPump::forMs(20);
    }

    void TearDown() override
    {
        for (ProbeWidget* widget : m_widgets)
            m_groups.removeGroupMember(widget);
        m_frame->Destroy();
        EventPump::forMs(10);
        UserLog::clearWindow();
        delete m_descriptors;
    }

    virtual wxString frameTitle() const { return wxS("dashboard"); }

    ProbeWidget* makeWidget(const wxString& group, int id, const wxPoint& position, const wxSize& size = wxSize(60, 40),
                            int gaugeId = -1, const char* symbol = "rpm", int gaugeType = 1)
    {
        GaugeProperties record;
        record.groupName = group;
        record.id = gaugeId;
        record.name = symbol;
        record.type = gaugeType;
        record.x = position.x;
        record.y = position.y;
        record.width = size.GetWidth();
        record.height = size.GetHeight();
        auto* widget = new ProbeWidget(m_carrier, id, &m_groups, m_descriptors, record);
        widget->setOwnWindow(true);
        widget->setSymbolName(record.name);
        widget->Show();
        m_groups.addGroupMember(group, widget);
        m_widgets.push_back(widget);
        return widget;
    }

    size_t userLinesWith(const wxString& text) const { return m_userLog.countContaining(text); }

    SettingsDir m_settings;
    RecordingUserLogWindow m_userLog;
    MTConfigData m_data;
    GaugeDescManager* m_descriptors = nullptr;
    RecordingGroups m_groups;
    wxFrame* m_frame = nullptr;
    wxWindow* m_holder = nullptr;
    wxPanel* m_carrier = nullptr;
    std::vector<ProbeWidget*> m_widgets;
};
} // namespace GroupProbes
