#pragma once

#include "toolkit/opengl/OpenGLWidgetBase2D.h"
#include "viewers/gauges/FontSizePanel.h"
#include "viewers/gauges/QuorOpenGLWidget.h"

#include <wx/string.h>
#include <wx/weakref.h>

#include <deque>

class OpenGLDrawer;
class wxHotKeyManager;

// The scrolling value graph drawn with OpenGL, the only child of its dashboard adapter. The
// adapter holds the symbol, descriptor, theme and current value; the graph keeps the history
// and draws everything on every paint, so there are no cached bitmaps and no timer.
class QuorGraphWidgetOpenGL : public OpenGLWidgetBase2D
{
public:
    using Owner = QuorOpenGLWidget<QuorGraphWidgetOpenGL>;

    QuorGraphWidgetOpenGL(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = 0);
    ~QuorGraphWidgetOpenGL() override;

    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override;
    void updateWidget() override;
    void refreshView() override;
    void SetValue(double value) override;
    void RedrawWidget() override;

    void render() override;
    void OnSize(wxSizeEvent& event) override;
    void OnMouseEvent(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    bool isInitialised() const { return m_initialised; }
    const std::deque<double>& getHistory() const { return m_history; }
    unsigned getHistoryLength() const { return m_historyLength; }
    unsigned getHistoryLengthBase() const { return m_historyLengthBase; }
    double getHistoryMax() const { return m_historyMax; }
    double getHistoryMin() const { return m_historyMin; }
    bool getShowLines() const { return m_showLines; }
    bool getShowLinesValues() const { return m_showLinesValues; }
    bool getShowMarker() const { return m_showMarker; }
    double getMarkerValue() const { return m_markerValue; }
    bool isHelpShown() const { return m_helpShown; }
    FontSizeTable& getFontSizes() { return m_fontSizes; }
    // The texts of the last paint, for what the picture cannot show exactly.
    const wxString& getShownMin() const { return m_shownMin; }
    const wxString& getShownMax() const { return m_shownMax; }
    const wxString& getShownValue() const { return m_shownValue; }

private:
    void loadSettings();
    void saveSettings();
    void setFontSize(const wxString& key);
    void renderBackground();
    void drawCurve();
    void drawTitle();
    void drawValues();
    void drawTickLabels();
    void drawUnit();
    // Truncating: the band's pixels per unit and a value's height.
    double pixelsPerUnit(double height) const;
    double valueY(double value, double height) const;
    // Width and height raised to whole pixels.
    wxSize textSize(const wxString& text) const;
    void refreshOwner();
    // At the first paint, with the canvas's context current.
    void createDrawer();

    bool m_initialised = false;
    OpenGLDrawer* m_drawer = nullptr;
    // Oldest first; at most twice the base length.
    std::deque<double> m_history;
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
    wxHotKeyManager* m_hotKeyManager = nullptr;
    bool m_helpShown = false;
    FontSizeTable m_fontSizes;
    Owner* m_owner = nullptr;
    // The open font-size editor, detached when the graph goes.
    wxWeakRef<FontSizePanel> m_fontPanel;
    // Read while painting: Hi, Lo and the rest of the descriptor.
    double m_hi = 0.0;
    double m_lo = 0.0;
    wxString m_shownMin;
    wxString m_shownMax;
    wxString m_shownValue;
};
