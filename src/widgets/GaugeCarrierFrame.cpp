#include "widgets/GaugeCarrierFrame.h"

#include "common/DirHelper.h"
#include "config/ConfigFile.h"

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/filefn.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <utility>

GaugeCarrierFrame::GaugeCarrierFrame(wxWindow* parent, wxWindowID id, const wxString& title, QuorContext* context,
                                     const wxPoint& position, const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style), GaugeCarrierBase(context)
{
    // The gauges are children of the frame itself; a decorated frame takes no window shape.
    m_parentWindow = this;
    SetBackgroundColour(*wxBLACK);
    setCarrierOptionA(true);

    long quality = 1;
    if (ConfigFile* settings = getConfigFile(0))
    {
        if (!settings->read(wxS("/graphics_quality_factor"), wxString(wxS("1"))).ToLong(&quality))
            quality = 1;
    }
    m_graphicsQuality = static_cast<int>(quality);

    // On this platform the program icon is a picture file in the icons folder.
    const wxString iconPath = DirHelper::getDir(DirHelper::DIR_ICONS, true) + "quorLogoIcon2.png";
    if (wxFileExists(iconPath))
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxInitAllImageHandlers();
        wxIcon icon;
        icon.LoadFile(iconPath, wxBITMAP_TYPE_PNG);
        if (icon.IsOk())
            SetIcon(icon);
    }

    Bind(wxEVT_CLOSE_WINDOW, &GaugeCarrierFrame::onClose, this);
}

GaugeCarrierFrame::~GaugeCarrierFrame()
{
    if (m_destroyHook)
    {
        std::function<void()> hook;
        hook.swap(m_destroyHook);
        hook();
    }
    // The widgets are still alive here; their manager must not keep a viewer that goes next.
    if (m_unregisterOnDestroy)
        unregisterWidgetIfActive();
}

void GaugeCarrierFrame::onClose(wxCloseEvent& event)
{
    wxCommandEvent closed(wxEVT_TEXT_ENTER, kClosedId);
    closed.SetEventObject(this);
    GetEventHandler()->AddPendingEvent(closed);
    // The default handling destroys the frame.
    event.Skip();
}
