/*
 * Keeps what arrives through two wxWidgets event types, in order of arrival, so a test can compare
 * it afterwards. General events carry progress, raw data events carry downloaded bytes.
 */
#pragma once

#include "foundation/events/EepromRawDataEvent.h"
#include "foundation/events/GeneralEvent.h"

#include <wx/event.h>

#include <cstdint>
#include <vector>

// The receiver of an EEPROM download: what reached it, in order.
class EepromEventRecorder : public wxEvtHandler
{
public:
    using Bytes = std::vector<uint8_t>;

    EepromEventRecorder()
    {
        Bind(wxEVT_GENERAL, [this](GeneralEvent& event) {
            progressTexts.push_back(event.getText());
            progress.push_back(event.getDoubleValue());
            senders.push_back(event.getSender());
        });
        Bind(wxEVT_EEPROM_RAW_DATA, [this](EepromRawDataEvent& event) {
            // Copies the bytes out, so a result stays valid after the event and its buffer are
            // gone.
            const auto* data = static_cast<const uint8_t*>(event.getBuffer().GetData());
            results.emplace_back(data, data + event.getBuffer().GetDataLen());
        });
    }

    // These three grow together: the same index means the same event.
    std::vector<wxString> progressTexts;
    std::vector<double> progress;
    std::vector<void*> senders;
    std::vector<Bytes> results;
};
