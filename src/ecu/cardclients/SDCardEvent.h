#pragma once

#include "ecu/cardclients/SDFileEntry.h"
#include "foundation/common/wxVariantHash.h"

#include <wx/event.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <cstdint>
#include <memory>
#include <vector>

class SDCardEvent;

wxDECLARE_EVENT(wxEVT_SD_CARD, SDCardEvent);

// What an SD-card step reports, carried as the event's result. The card clients, the image
// reader, the dialog and the director agree on these numbers.
enum SDCardResult : int
{
    kSdTimeout = 0,
    kSdSearching = 1,
    kSdListReady = 2,
    kSdSaveNext = 3,
    kSdDownloadProgress = 4,
    kSdDownloaded = 5,
    kSdSummarise = 6,
    kSdSummaryProgress = 7,
    kSdSummaryDone = 8,
    kSdAborted = 9,
    kSdCommFailed = 10,
    kSdStartLogFailed = 11,
    kSdStartLogBusy = 12,
    kSdLogStarted = 13,
    kSdStopLogFailed = 14,
    kSdLogStopped = 15,
    kSdEraseStarted = 16,
    kSdEraseProgress = 17,
    kSdErased = 18,
    kSdEraseFailed = 19,
    kSdUnknownStatus = 20,
    kSdCardVersion = 21,
};

// What a finished search found, carried as the integer value of kSdListReady.
enum SDCardListOutcome : int
{
    kSdListFound = 0,
    kSdListEmpty = -1,
    kSdListNotQuor = -2,
};

// One step of an SD-card operation; the result (an SDCardResult) says which.
//
// A finished download carries the file's bytes and a finished summary its values. They
// travel as the event's own data, not as a raw pointer in the variant for a handler to free:
// with two handlers that freed twice, with none it leaked. The bytes are shared, immutable, by
// every copy of the event and freed with the last one; the summary is copied.
class SDCardEvent : public wxEvent
{
public:
    explicit SDCardEvent(int id = 0);
    SDCardEvent(const SDCardEvent& other);

    wxEvent* Clone() const override { return new SDCardEvent(*this); }

    SDFileEntryArray getEntries() const { return m_entries; }
    void setEntries(const SDFileEntryArray& entries) { m_entries = entries; }
    int getIntValue() const { return m_intValue; }
    void setIntValue(int value) { m_intValue = value; }
    const wxString& getText() const { return m_text; }
    void setText(const wxString& text) { m_text = text; }
    int getResult() const { return m_result; }
    void setResult(int result) { m_result = result; }
    const wxVariant& getVariant() const { return m_variant; }
    void setVariant(const wxVariant& variant) { m_variant = variant; }
    int getIntValue2() const { return m_intValue2; }
    void setIntValue2(int value) { m_intValue2 = value; }

    // The downloaded file; also sets the integer value to the number of bytes.
    void setFileData(std::vector<uint8_t> bytes);
    // Empty when the event carries no file.
    const std::vector<uint8_t>& getFileData() const;
    // For a handler that keeps the bytes after the event is gone, without copying them.
    std::shared_ptr<const std::vector<uint8_t>> shareFileData() const { return m_fileData; }

    void setSummary(const wxVariantHash& summary) { m_summary = summary; }
    const wxVariantHash& getSummary() const { return m_summary; }

private:
    SDFileEntryArray m_entries;
    int m_intValue;
    wxString m_text;
    int m_result;
    wxVariant m_variant;
    int m_intValue2;
    std::shared_ptr<const std::vector<uint8_t>> m_fileData;
    wxVariantHash m_summary;

    wxDECLARE_DYNAMIC_CLASS(SDCardEvent);
};
