/*
 * Declares a frame that joins four sliders, one per colour channel, to a preview window through a
 * single scroll handler.
 */
#pragma once

#include <wx/frame.h>
#include <wx/slider.h>

class ColorWindow;

// Developer frame for judging colours, alpha blending and shadows of the drawing context.
class wxAggColorTestFrame : public wxFrame
{
public:
    explicit wxAggColorTestFrame(wxWindow* parent);

    void OnSliderScroll(wxScrollEvent& event);

    wxSlider* getRedSlider() const { return m_redSlider; }
    wxSlider* getGreenSlider() const { return m_greenSlider; }
    wxSlider* getBlueSlider() const { return m_blueSlider; }
    wxSlider* getAlphaSlider() const { return m_alphaSlider; }
    ColorWindow* getColorWindow() const { return m_colorWindow; }

private:
    // The sliders and the preview are child windows, which wxWidgets destroys with the frame, so
    // nothing here deletes them.
    wxSlider* m_redSlider;
    wxSlider* m_greenSlider;
    wxSlider* m_blueSlider;
    wxSlider* m_alphaSlider;
    ColorWindow* m_colorWindow;
};
