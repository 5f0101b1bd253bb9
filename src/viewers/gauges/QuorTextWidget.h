#pragma once

#include "viewers/gauges/LiveValueText.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include <wx/event.h>
#include <wx/region.h>
#include <wx/string.h>

class wxBitmap;

// The lightest live widget: title at the top left, value and unit at the bottom right, in one
// font size that follows the widget's size. The text is rendered into a bitmap only when it,
// the size or the theme changes; a paint copies that bitmap.
class QuorTextWidget : public QuorWidgetBase
{
public:
    QuorTextWidget(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                   GaugeProperties& properties);
    ~QuorTextWidget() override;

    void applyTheme(const WidgetThemeTable* theme) override;
    void updateWidget() override;
    void refreshView() override {}
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override;
    void SetValue(double value) override;

    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);

    // While the widget is hidden: the text of the last value printed before it was hidden.
    const wxString& getValueText() const { return m_valueText; }
    const wxBitmap* getRenderedBitmap() const { return m_rendered; }
    unsigned getRenderCount() const { return m_renderCount; }
    // The size the last rendering used.
    int getPointSize() const { return m_pointSize; }
    static int pointSizeFor(int width, int height);

private:
    void renderText();
    // Prints the current value; whether the text changed.
    bool takeText();

    wxString m_valueText;
    LiveValueText m_printed;
    wxBitmap* m_rendered = nullptr;
    unsigned m_renderCount = 0;
    int m_pointSize = 0;
    // A value came while the widget was hidden and is not printed yet.
    bool m_textStale = false;

    wxDECLARE_EVENT_TABLE();
};
