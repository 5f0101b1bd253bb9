#include "ecu/ecuclients/SessionAnswer.h"

#include "ecu/eculink/RegExpRecognizerFsm.h"
#include "ecu/eculink/TxData.h"
#include "foundation/events/GeneralEvent.h"

#include <wx/variant.h>

#include <memory>

namespace SessionAnswer
{
wxString resultText(int result)
{
    switch (result)
    {
    case RESULT_OK:
        return kResultOkText;
    case RESULT_TIMEOUT:
        return kResultTimeoutText;
    default:
        return kResultErrorText;
    }
}

void fill(GeneralEvent& event, RegExpRecognizerFsm& recognizer)
{
    const std::unique_ptr<TxData> data(recognizer.getData());
    wxString session;
    for (int i = 0; data && i < data->len; ++i)
        session += wxUniChar(static_cast<unsigned>(data->data[i]));
    wxVariantHash& values = event.getValues();
    values["session"] = wxVariant(session);
    values["locked"] = wxVariant(session.length() > static_cast<size_t>(kLockPosition) &&
                                 session[static_cast<size_t>(kLockPosition)] == 'L');
    const size_t start = static_cast<size_t>(kSerialStart);
    values["serial"] = wxVariant(session.length() > start ? session.Mid(start, kSerialLength) : wxString());
}
}
