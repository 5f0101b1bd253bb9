#pragma once

// wx/weakref.h uses std::is_base_of without including it.
#include <type_traits>

#include <wx/weakref.h>
#include <wx/window.h>

class BitmapCanvasWidgetBase;
class wxSizeEvent;

// Stands for a bitmap-canvas widget in a sizer: the widget takes the place, the size and the
// visibility that the sizer gives the wrapper.
class bcWrapper : public wxWindow
{
public:
    explicit bcWrapper(BitmapCanvasWidgetBase* widget);

    bool Show(bool show = true) override;

    BitmapCanvasWidgetBase* getWidget() const { return m_control ? m_widget : nullptr; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnSize(wxSizeEvent& event);

    BitmapCanvasWidgetBase* m_widget;
    // The widget's control; the widget is only used while it lives.
    wxWeakRef<wxWindow> m_control;
};
