/*
 * Looks up a warning text by key with the firmware version filled in, shows it with one extra
 * button, and opens the firmware downloader if that button's id comes back.
 */
#include "shell/gui/checkFirmwareHeader.h"

#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "foundation/common/Int2wxVariantHash.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "shell/gui/createFirmwareWebPanel.h"

#include <wx/defs.h>
#include <wx/hashmap.h>

void checkFirmwareHeader(const wxString& firmwareVersion)
{
    wxStringToStringHashMap variables;
    variables["firmware_version"] = firmwareVersion;
    const QuorMessage message = QuorMessageHashHelper::GetQuorMsg("header_not_found_str", &variables);

    Int2wxVariantHashArray buttons;
    // Key 0 holds the button's id and key 1 its label; the id must be the constant that the result
    // is compared with below.
    Int2wxVariantHash webtool;
    webtool[0] = wxVariant(static_cast<long>(kOpenWebtoolId));
    webtool[1] = wxVariant(wxString("Open webtool"));
    buttons.Add(webtool);

    if (bcMessageDialog::ShowMessage(message.getMessage(), "Warning", wxOK | wxICON_WARNING, buttons, nullptr) ==
        kOpenWebtoolId)
        createFirmwareWebPanel(nullptr);
}
