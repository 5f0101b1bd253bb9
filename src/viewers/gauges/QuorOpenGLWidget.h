#pragma once

#include "foundation/common/Logger.h"
#include "foundation/common/SignatureName.h"
#include "toolkit/opengl/GLCanvasBase.h"
#include "toolkit/opengl/OpenGLWidgetBase.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include <wx/sizer.h>

class GaugeDescManager;
class GaugeGroupManagerIF;
class GaugeProperties;

// Makes a widget that draws with OpenGL a dashboard widget: the adapter binds the symbol,
// takes the live values, descriptor and theme, and its one child, the wrapped canvas, fills it
// and draws them. WidgetClass derives from OpenGLWidgetBase and from a GLCanvasBase canvas.
template <typename WidgetClass>
class QuorOpenGLWidget : public QuorWidgetBase
{
public:
    QuorOpenGLWidget(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                     GaugeProperties& properties)
    {
        Create(parent, id, groupManager, descManager, properties);
        m_widget = new WidgetClass(this, -1, wxDefaultPosition, wxDefaultSize, 0);
        m_widget->setInitialSize(wxSize(properties.width, properties.height));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_canvas = dynamic_cast<GLCanvasBase*>(m_widget);
        if (m_canvas != nullptr)
        {
            sizer->Add(m_canvas, 1, wxEXPAND, 0);
        }
        else
        {
            // The number is part of the line's text, which log readers look for.
            Logger::logMessage(0, "%s in line:%d Cannot cast widget!", signatureName(__PRETTY_FUNCTION__), 101);
        }
        SetSizerAndFit(sizer);
    }
    // The wrapped widget saves its settings through the adapter as it goes, so it must go
    // while the adapter is still whole, not with the window base's children.
    ~QuorOpenGLWidget() override { DestroyChildren(); }

    void applyTheme(const WidgetThemeTable* theme) override
    {
        m_theme = theme;
        Refresh(false);
    }
    void updateWidget() override { m_widget->updateWidget(); }
    void refreshView() override { m_widget->refreshView(); }
    void RedrawWidget() override { m_widget->RedrawWidget(); }
    // The font-size frame changed a size in the wrapped widget's table.
    void descriptorChanged() override { m_widget->RedrawWidget(); }
    wxRegion GetShape() override { return m_widget->GetShape(); }
    wxRegion GetBorderRegion() override { return m_widget->GetBorderRegion(); }
    void SetValue(double value) override { m_widget->SetValue(value); }

    // The canvas has its own native window, which a refresh of the adapter alone would not
    // repaint; it covers the adapter from (0, 0), so the rectangle holds for both.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override
    {
        QuorWidgetBase::Refresh(eraseBackground, rect);
        if (m_canvas != nullptr)
            m_canvas->Refresh(eraseBackground, rect);
    }

    OpenGLWidgetBase* getWrappedWidget() const { return m_widget; }
    // The theme the wrapped widget paints with.
    const WidgetThemeTable* getCurrentTheme() const { return m_theme; }
    // The wrapped widget keeps the shown value here.
    void setCurrentValue(double value) { m_value = value; }

private:
    // A child window: destroyed with the adapter's children.
    OpenGLWidgetBase* m_widget = nullptr;
    GLCanvasBase* m_canvas = nullptr;
};
