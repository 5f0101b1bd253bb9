#pragma once

#include "foundation/common/DoubleHash.h"
#include "foundation/common/wxVariantHash.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "viewers/widgets/GaugeNumberFormat.h"
#include "viewers/widgets/GaugeProfileMenu.h"
#include "viewers/widgets/PendingLiveValues.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include <wx/region.h>
#include <wx/string.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include <chrono>

#include <memory>
#include <unordered_map>
#include <vector>

class MultiSymbolGaugeDesc;
class MultiSymbolGaugeDescMgr;
class WidgetThemeTable;
class wxColour;
class wxDC;
class wxKeyEvent;
class wxPaintEvent;
class wxTimerEvent;

// The differential gauge (gauge type 8): the symbols of one multi-symbol profile as rows on
// one shared scale, each with a marker at its value, its title and its formatted value; a
// marker past either end of the scale is pinned inside the frame in the colour "danger".
// Repaints are 40 ms apart at least: a change within that time waits for a one-shot timer.
class DifferentialGauge : public QuorWidgetBase
{
public:
    // Fixed command ids of the editor entries of the menu.
    enum
    {
        ID_OPEN_EDITOR = 0,
        ID_EDIT_PROFILE = 1
    };

    // Members only, for creation by class name: no window, no timer, no hot keys.
    DifferentialGauge();
    DifferentialGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                      GaugeProperties& properties);
    ~DifferentialGauge() override;

    DifferentialGauge(const DifferentialGauge&) = delete;
    DifferentialGauge& operator=(const DifferentialGauge&) = delete;

    void applyTheme(const WidgetThemeTable* theme) override;
    void updateWidget() override { markDirty(); }
    void refreshView() override {}
    void registerSymbols() override;
    void unregisterSymbols() override;
    void releaseProfileSymbols();
    // Stores the profile's values on the GUI thread; a worker's map is taken over there.
    void refresh(DoubleHash* values) override;
    // The profile editor saved: titles, formats and maxima are read again at the next paint,
    // and the symbols the profile lists now are requested.
    void descriptorChanged() override;
    void createWidgetMenu(wxMenu* menu) override;
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override;
    void SetValue(double /*value*/) override {}

    // What the paint handler draws, into any context.
    void render(wxDC& dc);

    void OnPaint(wxPaintEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnRefreshTimer(wxTimerEvent& event);
    void OnProfileSelected(wxCommandEvent& event);
    void OnEditorMenu(wxCommandEvent& event);

    // The id of the repaint timer, the same for the whole run.
    static int getRefreshTimerId();
    // The keys the gauge has until a hot-key profile of its own is loaded.
    static std::vector<wxHotKeyManager::Binding> defaultHotKeys();

    int getProfileId() const { return m_profileId; }
    bool isDirty() const { return m_dirty; }
    bool isLambdaPosition() const { return m_lambdaPosition; }
    bool areSymbolsRequested() const { return m_symbolsRequested; }
    const DoubleHash& getValues() const { return m_values; }
    const DoubleHash& getRequested() const { return m_requested; }
    size_t getAttributeCount() const { return m_symbolAttrs.size(); }
    const std::unordered_map<int, int>& getMenuProfiles() const { return m_profileMenu.profiles(); }
    bool isRefreshTimerRunning() const { return m_refreshTimer.IsRunning(); }
    int getRefreshInterval() const { return m_refreshTimer.GetInterval(); }

protected:
    MultiSymbolGaugeDescMgr* profileStore() const;
    MultiSymbolGaugeDesc* currentProfile() const;

private:
    void takeValues(const DoubleHash& values);
    // What is drawn changed: repainted at once when the last repaint is an interval old, else
    // by the timer once the interval is over. Nothing changing, the timer does not run.
    void markDirty();
    void repaint();
    // Fills the symbol's missing drawing attributes from the profile record and the store.
    wxVariantHash& symbolAttributes(const wxVariantHash& record, const wxString& name);
    const GaugeNumberFormat& numberFormat(const wxString& name);
    // The profile's symbol names in row order; widest grows to the widest largest value.
    std::vector<wxString> rowNames(wxDC& dc, const MultiSymbolGaugeDesc* profile, bool hasText, int& widest);
    // The first row's marker is the arrow, the others bars.
    void drawMarker(wxDC& dc, int row, double p, const wxColour& fill, int markerWidth, int rowBase, int rowHeight);
    const WidgetThemeTable& theme() const;
    void openEditor(bool showProfileList, int profileId);

    bool m_symbolsRequested = false;
    DoubleHash m_values;
    DoubleHash m_requested;
    std::unordered_map<wxString, wxVariantHash, wxStringHash, wxStringEqual> m_symbolAttrs;
    GaugeProfileMenu m_profileMenu;
    bool m_lambdaPosition = false;
    bool m_dirty = false;
    std::unique_ptr<wxHotKeyManager> m_hotKeys;
    wxTimer m_refreshTimer;
    std::chrono::steady_clock::time_point m_lastRepaint;
    int m_profileId = 1;

    std::unordered_map<wxString, GaugeNumberFormat, wxStringHash, wxStringEqual> m_formats;
    // A worker's values wait here for the GUI thread.
    PendingLiveValues m_pending;

    wxDECLARE_DYNAMIC_CLASS(DifferentialGauge);
    wxDECLARE_EVENT_TABLE();
};
