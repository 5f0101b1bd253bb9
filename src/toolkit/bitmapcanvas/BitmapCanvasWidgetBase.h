#pragma once

// wx/weakref.h uses std::is_base_of without including it.
#include <type_traits>

#include "toolkit/bitmapcanvas/WindowTipperAgg.h"
#include "toolkit/bitmapcanvas/bcThemeTables.h"
#include "toolkit/drawing/wxAgg2SizeSourceIF.h"
#include "foundation/geometry/wxRealPointEx.h"
#include "foundation/geometry/wxRealRect.h"
#include "foundation/geometry/wxRealSize.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/variant.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class BitmapCanvasParentBase;
class bcToolTip;
class wxAgg;
class wxAgg2;

// The base of the drawn widgets of a bitmap canvas. A widget is no window: an event handler
// on its parent canvas that keeps its settings by property id, draws itself into a cached
// bitmap the canvas paints, fades and moves on its own timer, and shows a tip window.
//
// Widgets that do not draw themselves yet show through a standard control on the canvas's
// window instead (setWindow); geometry and visibility are passed on to that control.
class BitmapCanvasWidgetBase : public wxEvtHandler, public wxAgg2SizeSourceIF
{
public:
    using PropertyMap = std::map<unsigned, wxVariant>;

    // The ids every widget keeps; the look's ids (2000 to 2018) are the theme's, bcThemeProperty.

    enum : unsigned
    {
        PROP_ID = 1000,
        PROP_POSITION = 1001,
        PROP_SIZE = 1002,
        PROP_SHOWN = 1003,
        PROP_ENABLED = 1004,
        PROP_ANIMATION_FACTOR = 1005,
        PROP_ZORDER = 1006
    };
    enum : unsigned
    {
        ANIMATION_MOVE = 1,
        ANIMATION_FADE = 2
    };
    static constexpr int TIMER_ID = 500;
    static constexpr double DEFAULT_ANIMATION_FACTOR = 0.4;

    BitmapCanvasWidgetBase();
    BitmapCanvasWidgetBase(BitmapCanvasParentBase* parent, int id, const wxPoint& position, const wxSize& size,
                           int zOrder = -1, long style = 0);
    BitmapCanvasWidgetBase(BitmapCanvasParentBase* parent, int id, long style);
    BitmapCanvasWidgetBase(BitmapCanvasParentBase* parent, const PropertyMap& properties);
    ~BitmapCanvasWidgetBase() override;

    BitmapCanvasWidgetBase(const BitmapCanvasWidgetBase&) = delete;
    BitmapCanvasWidgetBase& operator=(const BitmapCanvasWidgetBase&) = delete;

    void init(BitmapCanvasParentBase* parent, int id, const wxPoint& position, const wxSize& size, int zOrder,
              long style);
    // The map replaces the widget's properties; without PROP_SHOWN and PROP_ENABLED the widget
    // is hidden and disabled.
    void init(BitmapCanvasParentBase* parent, const PropertyMap& properties);

    // Draws the current look into a context of the widget's size and hands it to
    // cacheImage. Widgets that show through a standard control draw nothing.
    virtual void DrawWidget() {}
    // Every widget class leaves this empty; a widget made by class name is attached with the
    // init that takes a property map.
    virtual void createFromProperties(BitmapCanvasParentBase* parent, const PropertyMap& properties)
    {
        (void)parent;
        (void)properties;
    }
    virtual bool AcceptsFocus() const { return true; }
    virtual void refresh(bool redraw = true);
    virtual void update(bool redraw = true);
    virtual void Show(bool show = true);
    virtual void Hide() { Show(false); }
    virtual void Enable(bool enable = true);
    virtual void Disable() { Enable(false); }
    virtual bool IsShown() const;
    virtual bool IsEnabled() const;
    // Percent 0 to 100 of the drawn alpha.
    virtual void setFadeLevel(int percent, bool refresh);
    virtual int getFadeLevel() const { return m_fadeLevel; }
    virtual void SetFocus();
    virtual bool HasFocus() const;
    // With onCanvas clear the text goes to the widget's tip window, with it set to a tooltip
    // drawn on the widget's canvas; each is made on first use. The tip window wins on entry.
    virtual void SetToolTip(const wxString& text, bool onCanvas = false);
    virtual void setTipWindow(WindowTipperAgg* tipWindow);
    // Deletes the drawn tooltip held so far. The canvas owns the tooltip: the widget going
    // does not take it along.
    virtual void setBcToolTip(bcToolTip* toolTip);
    bcToolTip* getBcToolTip() const;
    virtual wxString GetToolTipText() const;
    virtual WindowTipperAgg* getTipWindow() const;
    virtual void SetEventHandler(wxEvtHandler* handler) { m_eventHandler = handler; }
    // Queues to the event handler, then to the parent canvas's window.
    virtual void postEvent(wxEvent& event);
    virtual void refreshParent();
    virtual void createDisabledBitmap();

    // Properties; each setter repaints with a redraw when asked.
    void setProperty(unsigned id, const wxVariant& value, bool refresh = false);
    void setPropertyBool(unsigned id, bool value, bool refresh = false);
    void setPropertyLong(unsigned id, long value, bool refresh = false);
    void setPropertyDouble(unsigned id, double value, bool refresh = false);
    void setPropertyString(unsigned id, const wxString& value, bool refresh = false);
    void setPropertyVariant(unsigned id, const wxColour& value, bool refresh = false);
    void setPropertyRealSize(unsigned id, const wxRealSize& value, bool refresh = false);
    void setPropertyRealPoint(unsigned id, const wxRealPointEx& value, bool refresh = false);
    void setProperties(const PropertyMap& properties, bool refresh = false);
    bool hasProperty(unsigned id) const { return m_properties.count(id) != 0; }
    const PropertyMap& getProperties() const { return m_properties; }

    // With a default: the widget's own value or the default. With the id alone: the widget's
    // own value, else the current theme's, else the type's fallback.
    long getPropertyLong(unsigned id, long defaultValue) const;
    long getPropertyLong(unsigned id) const;
    bool getPropertyBool(unsigned id, bool defaultValue) const;
    bool getPropertyBool(unsigned id) const;
    double getPropertyDoubleOr(unsigned id, double defaultValue) const;
    double getPropertyDouble(unsigned id) const;
    wxColour getPropertyColour(unsigned id, const wxColour& defaultValue) const;
    wxColour getPropertyColour(unsigned id) const;
    wxString getPropertyString(unsigned id, const wxString& defaultValue) const;
    wxString getPropertyStringOr(unsigned id) const;
    wxSize getPropertySize(unsigned id, const wxSize& defaultValue) const;
    wxSize getPropertySize(unsigned id) const;
    wxPoint getPropertyPoint(unsigned id, const wxPoint& defaultValue) const;
    wxPoint getPropertyPoint(unsigned id) const;
    wxRealSize getPropertyRealSize(unsigned id, const wxRealSize& defaultValue) const;
    wxRealSize getPropertyRealSize(unsigned id) const;
    wxRealPoint getPropertyRealPoint(unsigned id, const wxRealPoint& defaultValue) const;
    wxRealPoint getPropertyRealPoint(unsigned id) const;

    // The flag word; its bits belong to the subclasses. Changes repaint with a redraw.
    void setFlags(uint32_t flags);
    void addFlags(long flags);
    void removeFlags(long flags);
    uint32_t getState() const { return m_flags; }
    long getFlags() const { return static_cast<long>(m_flags); }
    // The style the widget was made with.
    long getStyle() const { return m_style; }
    int getId() const { return static_cast<int>(getPropertyLong(PROP_ID, 0)); }

    void setZOrder(long zOrder, bool refresh = false);
    void swapZOrder(BitmapCanvasWidgetBase* other);

    wxRealPoint getPosition() const;
    wxRealSize getSize() const override;
    // Truncated toward zero: what hit tests, dirty areas and painting use.
    wxRect getRect() const;
    wxRealRect getRealRect() const;
    void setPosition(const wxRealPoint& position);
    void setPosition(double x, double y) { setPosition(wxRealPoint(x, y)); }
    void setPosition(const wxPoint& position) { setPosition(wxRealPoint(position.x, position.y)); }
    void setSize(const wxRealSize& size);
    void setSize(double width, double height) { setSize(wxRealSize(width, height, 0.001)); }
    void setSize(const wxSize& size) { setSize(wxRealSize(size.GetWidth(), size.GetHeight(), 0.001)); }
    void setGeometry(const wxPoint& position, const wxRealSize& size);
    // The position loses its fraction, the size keeps it.
    void setRect(const wxRealRect& rect);
    void centreInParent();

    BitmapCanvasParentBase* getParent() const { return m_parent; }
    wxWindow* getParentWindow() const;
    void setCursor(const wxCursor& cursor);
    void setCursor(wxStockCursor cursor);

    // Image cache; each returns the normal bitmap, or null for an invalid context.
    wxBitmap* cacheImage(wxAgg2& context);
    wxBitmap* cacheImage(wxAgg& context);
    // A picture finished elsewhere, taken as the cache; null clears it.
    wxBitmap* cacheImage(std::unique_ptr<wxImage> image);
    void updateBitmap();
    void saveAlpha();
    wxBitmap* getBitmap(bool enabled) const { return enabled ? m_bitmap.get() : m_disabledBitmap.get(); }
    const wxImage* getImage() const { return m_image.get(); }

    // Animation on the widget's timer.
    void startFade(bool fadeIn);
    void startMoveTo(const wxPoint& target);
    void startAnimation(unsigned bits);
    void stopAnimation(unsigned bits);
    unsigned getAnimationFlags() const { return m_animFlags; }
    int getAnimationStep() const { return m_animStep; }
    bool isTimerRunning() const { return m_timer.IsRunning(); }
    void OnTimer(wxTimerEvent& event);

    // The window that stands for the widget where one is needed; the widget deletes it.
    void setWrapper(wxWindow* wrapper) { m_wrapper = wrapper; }
    wxWindow* getWrapper() const { return m_wrapper.get(); }

    // Lowercase forms of the older stand-in widgets.
    void show(bool show) { Show(show); }
    bool isShown() const { return IsShown(); }
    wxSize getBestSize() const;
    // The stand-in control; null once its window is gone.
    wxWindow* getWindow() const { return m_window.get(); }

protected:
    // The window the stand-in control goes on: the canvas parent's own.
    wxWindow* hostWindow() const { return getParentWindow(); }
    // Takes the control's place and size as the widget's.
    void setWindow(wxWindow* window);
    // For widgets whose disabled look is their own drawing rather than a grey copy.
    void setDisabledBitmap(const wxBitmap& bitmap) { m_disabledBitmap = std::make_unique<wxBitmap>(bitmap); }

    void OnEnterWindow(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);

private:
    void releaseImages();
    void stopIfIdle();
    double animationFactor() const;
    const wxVariant* findProperty(unsigned id) const;

    BitmapCanvasParentBase* m_parent = nullptr;
    PropertyMap m_properties;
    uint32_t m_flags = 0;
    long m_style = 0;
    std::unique_ptr<wxBitmap> m_disabledBitmap;
    wxEvtHandler* m_eventHandler = nullptr;
    std::unique_ptr<wxBitmap> m_bitmap;
    std::unique_ptr<wxImage> m_image;
    wxTimer m_timer;
    int m_timerInterval = 20;
    int m_animStep = 0;
    wxPoint m_moveTarget = wxDefaultPosition;
    int m_fadeTarget = 100;
    int m_fadeLevel = 100;
    unsigned m_animFlags = 0;
    // Weak: the windows may go with the host window before the widget goes.
    wxWeakRef<wxWindow> m_wrapper;
    wxWeakRef<WindowTipperAgg> m_tipWindow;
    // Weak: the canvas may delete the tooltip with its other children first.
    wxWeakRef<wxEvtHandler> m_bcToolTip;
    std::vector<unsigned char> m_savedAlpha;
    bool m_hasSavedAlpha = false;
    wxWeakRef<wxWindow> m_window;

    wxDECLARE_ABSTRACT_CLASS(BitmapCanvasWidgetBase);
    wxDECLARE_EVENT_TABLE();
};
