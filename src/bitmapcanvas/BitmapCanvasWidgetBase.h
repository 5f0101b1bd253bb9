#pragma once

// wx/weakref.h uses std::is_base_of without including it.
#include <type_traits>

#include "common/wxRealSize.h"
#include "drawing/wxAgg2SizeSourceIF.h"

#include <wx/gdicmn.h>
#include <wx/weakref.h>
#include <wx/window.h>

class BitmapCanvasParentBase;

// The base of the widgets placed on a bitmap canvas. Until the widgets draw themselves, each
// one shows through a standard control that stands in for it on the canvas parent's window.
class BitmapCanvasWidgetBase : public wxAgg2SizeSourceIF
{
public:
    BitmapCanvasWidgetBase(BitmapCanvasParentBase* parent, int id, long style);
    ~BitmapCanvasWidgetBase() override;

    BitmapCanvasWidgetBase(const BitmapCanvasWidgetBase&) = delete;
    BitmapCanvasWidgetBase& operator=(const BitmapCanvasWidgetBase&) = delete;

    BitmapCanvasParentBase* getParent() const { return m_parent; }
    int getId() const { return m_id; }
    long getStyle() const { return m_style; }
    long getFlags() const { return m_flags; }

    // Sets the bits; the widget redraws only when one of them was not set yet.
    void addFlags(long flags);

    void setPosition(const wxPoint& position);
    void setSize(const wxSize& size);
    wxRect getRect() const;
    // The size a drawing context of the widget gets; empty while there is no control.
    wxRealSize getSize() const override;
    void show(bool show);
    bool isShown() const;
    wxSize getBestSize() const;

    virtual void refresh();

    // The stand-in control; null once its window is gone.
    wxWindow* getWindow() const { return m_window.get(); }

protected:
    // The window the stand-in control goes on: the canvas parent's own.
    wxWindow* hostWindow() const;
    void setWindow(wxWindow* window);

private:
    BitmapCanvasParentBase* m_parent;
    int m_id;
    long m_style;
    long m_flags = 0;
    wxWeakRef<wxWindow> m_window;
};
