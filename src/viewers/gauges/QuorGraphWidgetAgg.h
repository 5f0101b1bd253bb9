#pragma once

#include "foundation/common/DoubleObjArray.h"
#include "viewers/gauges/FontSizePanel.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include <wx/event.h>
#include <wx/region.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <deque>
#include <vector>

class wxBitmap;
class wxDC;

// The scrolling value graph: the recent history of one live value as a line from right to
// left, newest at the right edge, over the descriptor's range, with range and grid lines,
// an optional marker, the value, minimum and maximum of the history, the unit and the title.
// The static parts and each history step are kept as bitmaps; a new value adds one step and
// a 50 ms timer turns pending repaints into one paint.
class QuorGraphWidgetAgg : public QuorWidgetBase
{
public:
    // Members only, for creation by class name.
    QuorGraphWidgetAgg();
    QuorGraphWidgetAgg(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                       GaugeDescManager* descManager, GaugeProperties& properties);
    ~QuorGraphWidgetAgg() override;

    // The key bindings of a fresh tree, for both graph widgets, for as long as no profile of
    // the target was loaded.
    static std::vector<wxHotKeyManager::Binding> defaultHotKeys();

    void applyTheme(const WidgetThemeTable* theme) override;
    void updateWidget() override;
    void refreshView() override {}
    void RedrawWidget() override;
    // The font-size frame changed a size in the table.
    void descriptorChanged() override { RedrawWidget(); }
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override;
    void SetValue(double value) override;

    void OnSize(wxSizeEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    // What a paint draws, onto any DC of the widget's size.
    void render(wxDC& dc);

    // Geometry and texts as the drawing uses them.
    unsigned getHistoryLength() const { return m_historyLength; }
    unsigned getHistoryLengthBase() const { return m_historyLengthBase; }
    unsigned stepWidth() const;
    int firstStepX() const;
    double valueY(double value) const;
    // The inner grid lines, top to bottom.
    std::vector<double> gridLineYs() const;
    double markerLineY() const;
    // (label, bottom of its text) per grid label, top to bottom.
    std::vector<wxString> tickLabels() const;
    std::vector<double> tickLabelBottoms() const;
    wxString unitText() const;
    wxString valueText() const;
    wxString minText() const;
    wxString maxText() const;
    wxString helpHintText() const;

    const DoubleObjArray& getHistory() const { return m_history; }
    size_t getColumnCount() const { return m_columns.size(); }
    const wxBitmap* getColumn(size_t index) const { return m_columns[index]; }
    const wxBitmap* getBackground() const { return m_background; }
    const wxBitmap* getHelpPanel() const { return m_helpPanel; }
    double getHistoryMin() const { return m_historyMin; }
    double getHistoryMax() const { return m_historyMax; }
    bool isShowLines() const { return m_showLines; }
    bool isShowLinesValues() const { return m_showLinesValues; }
    bool isShowMarker() const { return m_showMarker; }
    double getMarkerValue() const { return m_markerValue; }
    bool isHelpShown() const { return m_helpShown; }
    bool needsRepaint() const { return m_needsRepaint; }
    bool isBackgroundDirty() const { return m_bgDirty; }
    unsigned getTimerRefreshes() const { return m_timerRefreshes; }
    FontSizeTable& getFontSizes() { return m_fontSizes; }
    wxHotKeyManager* getHotKeyManager() const { return m_hotKeyManager; }
    const std::vector<wxWeakRef<FontSizePanel>>& getFontPanels() const { return m_fontPanels; }

protected:
    // The two questions of the key commands; a test answers them without a dialog.
    virtual wxString askMarkerPosition();
    // -1 when cancelled.
    virtual long askHistoryLength();

private:
    void updateColumns(bool all);
    void renderBackground();
    void setFontSize(wxDC& dc, const wxString& key);
    void drawTitle(wxDC& dc);
    void drawValues(wxDC& dc);
    void drawTickLabels(wxDC& dc);
    void drawUnit(wxDC& dc);
    void loadSettings();
    void saveSettings();
    // The first of a run of calls without a descriptor logs; the next descriptor ends the run.
    bool reportMissingDescriptor(const char* method);
    double pixelsPerUnit() const;
    wxString formatNumber(double value) const;

    wxTimer m_timer;
    bool m_bgDirty = true;
    DoubleObjArray m_history;
    unsigned m_historyLength = 100;
    unsigned m_historyLengthBase = 100;
    int m_margin = 20;
    wxString m_lastDescName;
    double m_historyMax = 0.0;
    double m_historyMin = 0.0;
    bool m_showLines = true;
    bool m_showLinesValues = true;
    bool m_showMarker = false;
    double m_markerValue = 0.0;
    std::deque<wxBitmap*> m_columns;
    wxHotKeyManager* m_hotKeyManager = nullptr;
    wxBitmap* m_background = nullptr;
    wxBitmap* m_helpPanel = nullptr;
    bool m_helpShown = false;
    bool m_needsRepaint = true;
    FontSizeTable m_fontSizes;
    bool m_missingDescriptorLogged = false;
    bool m_fullyConstructed = false;
    unsigned m_timerRefreshes = 0;
    std::vector<wxWeakRef<FontSizePanel>> m_fontPanels;

    wxDECLARE_DYNAMIC_CLASS(QuorGraphWidgetAgg);
    wxDECLARE_EVENT_TABLE();
};
