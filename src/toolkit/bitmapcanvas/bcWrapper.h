#pragma once

#include <wx/window.h>

class BitmapCanvasWidgetBase;

// Stands for a drawn widget in a sizer. It is never created as a native window: the sizer's
// questions about place, size and visibility are answered from the widget's properties and
// its placements are written into them. The widget owns its wrapper and deletes it.
class bcWrapper : public wxWindow
{
public:
    bcWrapper();
    explicit bcWrapper(BitmapCanvasWidgetBase* widget);
    ~bcWrapper() override;

    bool Show(bool show = true) override;
    bool Enable(bool enable = true) override;
    bool IsShown() const override;
    bool IsEnabled() const;

    BitmapCanvasWidgetBase* getWidget() const { return m_widget; }

protected:
    void DoGetPosition(int* x, int* y) const override;
    void DoGetSize(int* width, int* height) const override;
    void DoSetSize(int x, int y, int width, int height, int sizeFlags = wxSIZE_AUTO) override;
    void DoSetClientSize(int width, int height) override;
    void DoMoveWindow(int x, int y, int width, int height) override;
    // A childless window's best size is 1 x 1 in this toolkit version; sizers need the widget's.
    wxSize DoGetBestSize() const override;

private:
    // A size of -1 keeps the old one (as wx asks with it); the widget's old place is marked
    // for redrawing, then the size is stored.
    void storeSize(int& width, int& height, int oldWidth, int oldHeight);
    BitmapCanvasWidgetBase* m_widget = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(bcWrapper);
};
