/*
 * Builds the shared pieces of the calibration windows from static functions that keep no state of
 * their own. The caller owns the list of watched names, and two functions shorten it:
 * requestKnown() right after asking the manager, takeAbsent() once live values arrive. Both return
 * the names they took out, ready for showMissingLine() to put into the hidden line that
 * addMissingLine() made earlier.
 */
#include "tools/calibration/CalibrationDialogParts.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContext.h"
#include "toolkit/drawing/wxAgg2.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "viewers/widgets/GaugeCarrierPanel.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/QuorControlBase.h"

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <memory>

wxBitmap CalibrationDialogParts::loadBanner(const wxString& title, double y)
{
    const wxString path = DirHelper::getDir(DirHelper::DIR_ICONS, true) + "quortune-banner-dlg.png";
    // wxImage logs an error for a file it cannot open, which wxWidgets may show to the user; a
    // missing banner is passed over quietly instead.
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
    // The caller's bitmap is replaced only after the drawn copy has proved valid, so every early
    // return leaves it as it was.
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

wxString CalibrationDialogParts::requestKnown(RTDataMgrBase* manager, wxArrayString& watched)
{
    wxString missing;
    if (manager == nullptr)
        return missing;
    // Walking from the end lets RemoveAt() take entries out without shifting those still to be
    // visited. Names are put in front to keep their order: with "tpsADC" and "rpm" both missing,
    // "rpm" is found first and the result is "tpsADC, rpm".
    for (size_t i = watched.size(); i-- > 0;)
    {
        manager->requestSymbol(watched[i]);
        if (manager->getUseCount(watched[i]) > 0)
            continue;
        missing = missing.empty() ? watched[i] : watched[i] + ", " + missing;
        watched.RemoveAt(i);
    }
    return missing;
}

wxString CalibrationDialogParts::takeAbsent(RTDataMgrBase* manager, wxArrayString& watched, const DoubleHash& values)
{
    wxString missing;
    // A map emptied for a new input says nothing until the manager fills it again.
    if (values.empty())
        return missing;
    for (size_t i = watched.size(); i-- > 0;)
    {
        if (values.find(watched[i]) != values.end())
            continue;
        // This gives back the request made earlier. Since the name also leaves the list, a later
        // release of all watched names does not count it twice.
        if (manager != nullptr)
            manager->releaseSymbol(watched[i]);
        missing = missing.empty() ? watched[i] : watched[i] + ", " + missing;
        watched.RemoveAt(i);
    }
    return missing;
}

wxStaticText* CalibrationDialogParts::addMissingLine(wxWindow* parent, wxSizer* sizer)
{
    auto* line = new wxStaticText(parent, wxID_ANY, wxEmptyString);
    line->SetForegroundColour(wxColour(200, 0, 0));
    // A sizer gives no room to a hidden window, so the layout shows no gap until the line is
    // needed.
    line->Hide();
    sizer->Add(line, 0, wxALL | wxEXPAND, 3);
    return line;
}

wxString CalibrationDialogParts::missingText(const wxString& names)
{
    return "The loaded firmware description has no " + names + ": this window cannot show " +
           (names.Contains(",") ? "them." : "it.");
}

void CalibrationDialogParts::showMissingLine(wxStaticText* line, const wxString& names, int width)
{
    // Wrap() breaks the label that is set at that moment, so the text has to come first.
    line->SetLabel(missingText(names));
    line->Wrap(width);
    line->Show();
}
