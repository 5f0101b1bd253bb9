#include "editors/CalibrationDialogParts.h"

#include "common/DirHelper.h"
#include "common/QuorContext.h"
#include "drawing/wxAgg2.h"
#include "widgets/GaugeCarrierPanel.h"
#include "widgets/GaugeProperties.h"
#include "widgets/QuorControlBase.h"

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <memory>

wxBitmap CalibrationDialogParts::loadBanner(const wxString& title, double y)
{
    const wxString path = DirHelper::getDir(DirHelper::DIR_ICONS, true) + "quortune-banner-dlg.png";
    if (!wxFileName::FileExists(path))
        return wxBitmap();
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_PNG))
        return wxBitmap();
    wxBitmap banner(image);
    drawBanner(banner, title, y);
    return banner;
}

bool CalibrationDialogParts::drawBanner(wxBitmap& bitmap, const wxString& title, double y)
{
    if (!bitmap.IsOk())
        return false;
    wxAgg2 context(bitmap);
    if (!context.isValid())
        return false;
    context.setFont(DirHelper::getDir(DirHelper::DIR_FONTS, true) + "HFutura2.ttf", 26, 0.5, 0);
    context.setPenColour(wxColour(192, 0, 0, 255));
    context.drawTextGetRect(title, 72, y, 270);
    std::unique_ptr<wxBitmap> drawn(context.getBitmap(wxDefaultRect));
    if (!drawn || !drawn->IsOk())
        return false;
    bitmap = *drawn;
    return true;
}

GaugeCarrierPanel* CalibrationDialogParts::addGauge(wxWindow* parent, const wxString& symbol,
                                                    const wxString& descriptor, int gaugeSize, int carrierSize)
{
    auto* carrier = new GaugeCarrierPanel(parent, QuorContext::getInstance(), wxID_ANY, wxString());
    carrier->setGroupStored(true);
    carrier->setShowWidgets(true);
    carrier->setCarrierOptionA(false);
    GaugeProperties properties;
    properties.x = 0;
    properties.y = 0;
    properties.width = gaugeSize;
    properties.height = gaugeSize;
    properties.name = symbol;
    properties.descriptor = descriptor;
    properties.type = GaugeProperties::KIND_DIAL;
    properties.properties["showBorder"] = false;
    if (QuorControlBase* gauge = carrier->AddGauge(properties))
        // The gauge's own menu would let the user reconfigure or close it mid-calibration.
        gauge->Bind(wxEVT_RIGHT_DOWN, [](wxMouseEvent&) {});
    carrier->SetMinSize(wxSize(carrierSize, carrierSize));
    carrier->SetSize(wxSize(carrierSize, carrierSize));
    return carrier;
}
