#pragma once

#include "foundation/common/DoubleHash.h"
#include "foundation/common/DoubleObjArray.h"
#include "foundation/geometry/wxRealRect.h"
#include "viewers/widgets/ColoredArea.h"
#include "viewers/widgets/GaugeNumberFormat.h"
#include "viewers/widgets/GaugeProfileMenu.h"
#include "viewers/widgets/PendingLiveValues.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include <wx/bitmap.h>
#include <wx/region.h>
#include <wx/string.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class MultiSymbolGaugeDesc;
class MultiSymbolGaugeDescMgr;
class WidgetThemeTable;
class wxAgg2;
class wxDC;
class wxPaintEvent;
class wxSizeEvent;
class wxTimerEvent;

// The columns gauge (gauge type 13): the symbols of one multi-symbol profile side by side as
// vertical columns filled up to each value (or its running average), coloured by the areas
// of the symbol's descriptor, with title, range labels, value text and a marker for the other
// of value and average. Everything but the values is drawn into images once per rebuild.
class ColumnsGauge : public QuorWidgetBase
{
public:
    // Attribute keys of a symbol's table.
    enum AttributeKey
    {
        ATTR_FORMAT = 1,
        ATTR_CHANGED = 2,
        ATTR_AVERAGE = 3,
        ATTR_UNIT = 4,
        ATTR_HI = 5,
        ATTR_LO = 6,
        ATTR_TITLE = 7,
        ATTR_LEFT = 8,
        ATTR_COLUMN_IMAGE = 9,
        ATTR_TEXT_IMAGE = 10
    };
    // Fixed command ids of the gauge's menu entries and its test-feed timer.
    enum
    {
        ID_OPEN_EDITOR = 0,
        ID_EDIT_PROFILE = 1,
        ID_TEST_FEED = 2,
        ID_UNUSED_COMMAND = 3,
        ID_TEST_TIMER = 4
    };

    // Members only, for creation by class name; reads no settings.
    ColumnsGauge();
    ColumnsGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                 GaugeProperties& properties);
    ~ColumnsGauge() override;

    ColumnsGauge(const ColumnsGauge&) = delete;
    ColumnsGauge& operator=(const ColumnsGauge&) = delete;

    // Keeps the new theme; the images take its colours at the next rebuild.
    void applyTheme(const WidgetThemeTable* theme) override;
    void updateWidget() override { updateLayout(); }
    void updateLayout() { rebuild(); }
    void refreshView() override {}
    void registerSymbols() override;
    void unregisterSymbols() override;
    // Every value as it comes, on the GUI thread; a worker's map is taken over there.
    void refresh(DoubleHash* values) override;
    void InitGauge() override;
    // Everything again from the profile at the current size; the value maps and histories stay.
    void rebuild();
    // The profile editor saved: titles, ranges and formats again, and the symbols it lists now.
    void descriptorChanged() override;
    void createWidgetMenu(wxMenu* menu) override;

    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override;
    void SetValue(double /*value*/) override {}
    virtual void redraw();

    // What the paint handler draws, into any context.
    void render(wxDC& dc);
    // Logs the mean time of 100 paints of the columns with their value-text images.
    void Benchmark();

    void OnPaint(wxPaintEvent& event);
    void OnProfileSelected(wxCommandEvent& event);
    void OnMenuCommand(wxCommandEvent& event);
    void OnTestTimer(wxTimerEvent& event);

    // Layout of n columns across a client width: the column width and a column's left edge.
    static double columnWidth(double clientWidth, size_t count, double margin, double gap);
    static double columnLeft(size_t index, double width, double margin, double gap);
    // The font size of the column titles for that column width.
    static double titleFontSize(double width);

    int getProfileId() const { return m_profileId; }
    bool isRegistered() const { return m_isRegistered; }
    bool isUseAgg() const { return m_isUseAgg; }
    bool isUseColumnsForAvg() const { return m_useColumnsForAvg; }
    int getAvgHistoryLength() const { return m_avgHistoryLength; }
    const DoubleHash& getLastValues() const { return m_lastValues; }
    const DoubleHash& getCurrentValues() const { return m_currentValues; }
    // Null when the symbol has no history.
    const DoubleObjArray* getHistory(const wxString& name) const;
    // A null variant when the symbol or the key has none.
    wxVariant getAttribute(const wxString& name, int key) const;
    size_t getAttributeTableCount() const { return m_symbolAttributes.size(); }
    const ColoredAreaRefArray* getColoredAreas(const wxString& name) const;
    const wxRealRect& getColumnArea() const { return m_columnArea; }
    const wxBitmap* getBackgroundImage() const { return m_backgroundBitmap; }
    const wxBitmap* getMarkerImage() const { return m_markerBitmap; }
    // Null when the symbol has none.
    wxBitmap getColumnImage(const wxString& name) const;
    wxBitmap getTextImage(const wxString& name) const;
    const std::unordered_map<int, int>& getMenuProfiles() const { return m_profileMenu.profiles(); }
    bool isTestFeedRunning() const { return m_testTimer.IsRunning(); }
    int getTestFeedInterval() const { return m_testTimer.GetInterval(); }
    wxRect getVisibleColumnPart(const wxString& name);
    unsigned getRepaintRequests() const { return m_repaintRequests; }

protected:
    // The store the profile comes from; null without a descriptor manager.
    MultiSymbolGaugeDescMgr* profileStore() const;
    // The current profile; the store's default profile for an id it does not hold.
    MultiSymbolGaugeDesc* currentProfile() const;

private:
    using AttributeTable = std::unordered_map<wxString, Int2wxVariantHash, wxStringHash, wxStringEqual>;

    // What a refresh needs of one symbol, found with one look-up: its checked number format,
    // the text of the value it printed last, where its entries of the gauge's maps are, and the
    // average and changed flag as its attribute table holds them. The tables of a rebuild and
    // the value map of a release drop what points into them.
    struct SymbolState
    {
        GaugeNumberFormat format;
        bool printed = false;
        double printedValue = 0.0;
        std::string text;
        double* current = nullptr;
        double* last = nullptr;
        DoubleObjArray* history = nullptr;
        Int2wxVariantHash* attributes = nullptr;
        bool hasAverage = false;
        double average = 0.0;
        bool hasChanged = false;
        bool changed = false;
        // What the column and the marker showed of the values the last repaint was asked for.
        int shownRows = -1;
        int shownMarker = -1;
    };

    void initMembers();
    void readSettings();
    // The profile's symbol names in their order.
    std::vector<wxString> profileSymbolNames() const;
    void prepareSymbol(const wxVariantHash& record);
    void takeValues(const DoubleHash& values);
    // Whether the symbol's average moved by more than 0.001.
    bool addToHistory(SymbolState& state, double value);
    double attributeDouble(const wxString& name, int key, double fallback) const;
    // The symbol's range: the profile's common one where it has it.
    void symbolRange(const wxString& name, double& upper, double& lower) const;
    const GaugeNumberFormat& numberFormat(const wxString& name);
    wxString valueText(const wxString& name);
    const WidgetThemeTable& theme() const;
    wxColour namedColour(const wxString& name) const;

    void createBackgroundBitmap();
    double fitValueFontSize(double width, wxAgg2& context);
    // A drawing context one column in size when the window shows that many, with the columns'
    // font; null when there is no room for them. cw is set to the column width.
    std::unique_ptr<wxAgg2> columnContext(size_t columns, double& cw) const;
    void createColumnBitmaps();
    void createColumnBitmap(const wxString& name, wxAgg2& context, double width, size_t index);
    void createMarkerBitmap();
    // All symbols, or only those whose changed flag is set.
    void createValueTextBitmaps(bool all);
    void createValueTextBitmap(const wxString& name, wxAgg2& context, double width);
    void drawValueText(const wxString& name, wxDC& dc, double width);
    void drawValueTextBitmap(const wxString& name, wxDC& dc);
    void drawMarker(const wxString& name, wxDC& dc);
    // The marker's top row for the symbol's value; false where none is drawn.
    bool markerTop(const wxString& name, int& top);
    void paintColumns(wxDC& dc, bool alwaysTextImages = false);
    void paintColumnsWithBitmaps(wxDC& dc) { paintColumns(dc, true); }
    void openEditor(bool showProfileList, int profileId);
    void OnGaugeSize(wxSizeEvent& event);

    bool m_isRegistered = false;
    DoubleHash m_lastValues;
    DoubleHash m_currentValues;
    int m_profileId = 0;
    GaugeProfileMenu m_profileMenu;
    AttributeTable m_symbolAttributes;
    bool m_isUseAgg = false;
    bool m_useColumnsForAvg = false;
    std::unordered_map<wxString, ColoredAreaRefArray, wxStringHash, wxStringEqual> m_coloredAreas;
    std::unordered_map<wxString, DoubleObjArray, wxStringHash, wxStringEqual> m_history;
    int m_avgHistoryLength = 0;
    unsigned m_repaintRequests = 0;
    double m_margin = 0.0;
    double m_gap = 0.0;
    double m_lightnessDelta = 0.0;
    // The gauge's own; the base's overlay picture stays unset.
    wxBitmap* m_backgroundBitmap = nullptr;
    wxBitmap* m_markerBitmap = nullptr;
    wxRealRect m_columnArea{-1, -1, 0, 0};
    wxTimer m_testTimer;

    // What was requested, so that releases match it even after the profile changed.
    std::vector<wxString> m_requestedNames;
    SymbolState& symbolState(const wxString& name);
    std::unordered_map<wxString, SymbolState, wxStringHash, wxStringEqual> m_states;
    // A worker's values wait here for the GUI thread; one hand-over is queued at a time.
    PendingLiveValues m_pending;

    wxDECLARE_DYNAMIC_CLASS(ColumnsGauge);
    wxDECLARE_EVENT_TABLE();
};
