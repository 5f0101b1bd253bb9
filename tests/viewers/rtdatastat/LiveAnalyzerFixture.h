#pragma once

#include "viewers/rtdatastat/RTLiveAnalyzer.h"

#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/QuorTableDesc.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "viewers/rtdatastat/ExpressionSQL.h"
#include "viewers/rtdatastat/RTCellStatGrid.h"
#include "viewers/rtdatastat/RTLiveAnalyzerControlPanel.h"
#include "viewers/rtdatastat/RTLiveAnalyzerSettings.h"
#include "viewers/rtdatastat/RTLiveAnalyzerStatPanel.h"
#include "viewers/rtdatastat/TablePanel.h"

#include "tuning/editors/ConfigImageFixture.h"
#include "tuning/editors/DescriptionText.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <cmath>
#include <functional>

// A 16 x 12 VE table ("veTable", halves from -4 to 123.5) over rpm bins 500..8000 and load
// bins 20..240 in steps of 20, its table editor, the load switch and three live values.
constexpr const char* kLiveAnalyzerIni =
    "[Constants]\n"
    "page = 1\n"
    "rpmBins = array, U08, 0, [16], \"rpm\", 100, 0, 0, 25500, 0\n"
    "mapBins = array, U08, 16, [12], \"kPa\", 1, 0, 0, 255, 0\n"
    "veTable = array, U08, 32, [16x12], \"%\", 0.5, -8, -4, 123, 1\n"
    "alphan = scalar, U08, 230, \"\", 1, 0, 0, 1, 0\n"
    "\n"
    "[TableEditor]\n"
    "table = veTableTbl, veTableMap, \"VE\"\n"
    "xBins = rpmBins, rpm\n"
    "yBins = mapBins, map\n"
    "zBins = veTable\n"
    "\n"
    "[OutputChannels]\n"
    "rpm = scalar, U16, 2, \"rpm\", 1, 0, 0, 8000, 0\n"
    "map = scalar, U08, 4, \"kPa\", 1, 0, 0, 250, 0\n"
    "ego = scalar, U08, 5, \"%\", 1, 0, 0, 200, 0\n";

// The analyser window over that table and the real configuration image, fed through the
// real live-data manager; offline unless a test goes online. The value expression is "ego".
class LiveAnalyzerFixture : public ConfigImageFixture
{
protected:
    static constexpr int kRows = 12;
    static constexpr int kCols = 16;
    static constexpr double kModelVe = 50.0;

    void SetUp() override
    {
        ExpressionSQL::close();
        DescriptionText::read(data, "live.ini", kLiveAnalyzerIni);
        makeImage();
        for (int c = 0; c < kCols; ++c)
            both("rpmBins", 0, c, 500.0 * (c + 1));
        for (int r = 0; r < kRows; ++r)
            both("mapBins", 0, r, 20.0 * (r + 1));
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                both("veTable", r, c, kModelVe);
        ExpressionSQL::saveExpression("default_expression", "ego");
        ExpressionSQL::saveExpression("broken", "nosuch + 1");
        ExpressionSQL::saveFilter("default_filter", "");
    }
    void TearDown() override
    {
        close();
        ExpressionSQL::close();
    }

    const QuorTableDesc* table() const { return data.m_tableDescs.at("veTableTbl"); }

    RTLiveAnalyzer* open()
    {
        close();
        analyzer = new RTLiveAnalyzer(nullptr, &live, &manager, &data.getSymbolMgr(), table());
        analyzer->Show();
        EventPump::until([&] { return analyzer->IsShownOnScreen(); }, 3000);
        EventPump::forMs(30);
        return analyzer;
    }
    void close()
    {
        if (analyzer == nullptr)
            return;
        analyzer->Destroy();
        analyzer = nullptr;
        EventPump::forMs(20);
    }

    RTLiveAnalyzerControlPanel& control() const { return *analyzer->m_controlPanel; }
    RTLiveAnalyzerSettings& settingsPage() const { return *analyzer->m_settings; }

    // Clicks a toggle as the user does: its value changes, then its event goes up the tree.
    static void click(wxToggleButton* toggle, bool pressed)
    {
        toggle->SetValue(pressed);
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, toggle->GetId());
        event.SetEventObject(toggle);
        event.SetInt(pressed ? 1 : 0);
        toggle->GetEventHandler()->ProcessEvent(event);
    }
    // Settings as the page holds them, then the analysis switched on.
    void start(const std::function<void(RTLiveAnalyzerSettings&)>& settings = {}, const wxString& filter = "")
    {
        if (control().m_liveAnalyzerToggle->GetValue())
            click(control().m_liveAnalyzerToggle, false);
        if (settings)
            settings(settingsPage());
        control().m_filterCombo->SetValue(filter);
        click(control().m_liveAnalyzerToggle, true);
    }
    void stop() { click(control().m_liveAnalyzerToggle, false); }

    // One value map through the manager, as a decoded frame brings it.
    void feed(double rpm, double load, double ego)
    {
        live.purgeViewers();
        DoubleHash& values = *live.getValueMap();
        values["rpm"] = rpm;
        values["map"] = load;
        values["ego"] = ego;
        live.pushValues();
    }
    // The rpm and load at the centre of a display cell.
    static int rpmOf(int column) { return 500 * (column + 1); }
    static int loadOf(int row) { return 20 * (kRows - row); }
    void feedCell(int row, int column, double ego) { feed(rpmOf(column), loadOf(row), ego); }

    wxString message() const { return control().m_messageText->GetLabel(); }
    wxColour messageColour() const { return control().m_messageText->GetForegroundColour(); }
    int hits(int row, int column) const
    {
        return analyzer->m_hitCounts->getValue(static_cast<unsigned>(row), static_cast<unsigned>(column));
    }
    int proposed(int row, int column) const
    {
        return analyzer->m_proposedVe->getValue(static_cast<unsigned>(row), static_cast<unsigned>(column));
    }
    wxColour fill(int row, int column) const
    {
        const auto& fills = analyzer->m_vePanel->m_cellFillColours;
        const auto it = fills.find(row * kCols + column);
        return it == fills.end() ? wxNullColour : it->second;
    }
    wxString cellText(int row, int column) const
    {
        const auto& texts = analyzer->m_vePanel->m_cellTexts;
        const auto it = texts.find(row * kCols + column);
        return it == texts.end() ? wxString() : it->second;
    }
    // The working model's value of a display cell.
    double image(int row, int column) { return value("veTable", kRows - 1 - row, column); }
    wxString stat(const wxString& key) const
    {
        analyzer->showCounters();
        for (size_t i = 0; i < analyzer->m_statPanel->keys().size(); ++i)
            if (analyzer->m_statPanel->keys()[i] == key)
                return analyzer->m_statPanel->row(i).valueText->GetLabel();
        return "?";
    }

    // Asked only for the names the description knows, as the program's manager is.
    RTDataMgrFacade live{&data.getSymbolMgr()};
    RTLiveAnalyzer* analyzer = nullptr;
};
