#include "bitmapcanvas/BitmapCanvasParentBase.h"

#include "bitmapcanvas/BitmapCanvasWidgetBase.h"
#include "bitmapcanvas/bcThemeTables.h"
#include "bitmapcanvas/wxEventCatcher.h"

#include <wx/window.h>

#include <algorithm>

BitmapCanvasParentBase::~BitmapCanvasParentBase()
{
    // Each widget takes itself out of the list as it goes.
    while (!m_children.empty())
        delete m_children.back();
}

void BitmapCanvasParentBase::initDefaultTheme(int themeId)
{
    setDefaultTheme(themeId);
}

void BitmapCanvasParentBase::addChild(BitmapCanvasWidgetBase* widget)
{
    if (widget && std::find(m_children.begin(), m_children.end(), widget) == m_children.end())
        m_children.push_back(widget);
}

void BitmapCanvasParentBase::removeChild(BitmapCanvasWidgetBase* widget)
{
    m_children.erase(std::remove(m_children.begin(), m_children.end(), widget), m_children.end());
}

void BitmapCanvasParentBase::init(wxWindow* host)
{
    using Catcher = wxEventCatcher<BitmapCanvasParentBase>;
    m_eventCatcher.reset();
    if (host == nullptr)
        return;
    auto catcher = std::make_unique<Catcher>(this);
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_RIGHT_DOWN,
                             wxEVT_RIGHT_UP, wxEVT_MOTION, wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_LEFT_DCLICK,
                             wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DCLICK, wxEVT_MOUSEWHEEL})
        host->Bind(type, &Catcher::OnMouseEvent, catcher.get());
    host->Bind(wxEVT_CHILD_FOCUS, &Catcher::OnMouseEvent, catcher.get());
    for (const auto& type : {wxEVT_KEY_DOWN, wxEVT_KEY_UP, wxEVT_CHAR})
        host->Bind(type, &Catcher::OnKeyEvent, catcher.get());
    m_eventCatcher = std::move(catcher);
}

void BitmapCanvasParentBase::handleHostEvent(wxEvent& event)
{
    event.Skip();
}
