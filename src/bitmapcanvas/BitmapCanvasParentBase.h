#pragma once

#include <wx/event.h>

#include <memory>
#include <vector>

class BitmapCanvasWidgetBase;
class wxWindow;

// The host side of the drawn-widget toolkit: owns the widgets placed on it. For now only what
// start-up and the dialogs need of it.
class BitmapCanvasParentBase
{
public:
    BitmapCanvasParentBase() = default;
    virtual ~BitmapCanvasParentBase();

    BitmapCanvasParentBase(const BitmapCanvasParentBase&) = delete;
    BitmapCanvasParentBase& operator=(const BitmapCanvasParentBase&) = delete;

    // Installs the toolkit's built-in theme under theme 1, or under the id when it is not -1.
    static void initDefaultTheme(int themeId = -1);

    // Widgets enter and leave by themselves when they are made and destroyed.
    void addChild(BitmapCanvasWidgetBase* widget);
    void removeChild(BitmapCanvasWidgetBase* widget);
    const std::vector<BitmapCanvasWidgetBase*>& getChildren() const { return m_children; }

    // Routes the host window's mouse, focus and key events to handleHostEvent; a second call
    // replaces the first host.
    void init(wxWindow* host);
    // Where the host's events arrive. The widgets' own dispatch goes here; until then the
    // event is left to the host.
    virtual void handleHostEvent(wxEvent& event);

private:
    std::vector<BitmapCanvasWidgetBase*> m_children;
    // Its connections to the host go with it.
    std::unique_ptr<wxEvtHandler> m_eventCatcher;
};
