#pragma once

#include "ecu/eculink/DeviceInfoEvent.h"

#include <wx/event.h>
#include <wx/string.h>

class QuorDeviceControllerEvent;

wxDECLARE_EVENT(wxEVT_QUOR_DEVICE_CONTROLLER, QuorDeviceControllerEvent);

// A state change of the device controller. The id carries the code; the event holds the
// controller's device type and mode, firmware identity and port settings at posting time.
class QuorDeviceControllerEvent : public DeviceInfoEvent
{
public:
    enum Code
    {
        QDC_EVENT_DEVICE_FOUND = 0,
        QDC_EVENT_DEVICE_NOT_FOUND = 1,
        QDC_EVENT_DEVICE_CHECKING_PASSWORD = 2,
        QDC_EVENT_DEVICE_PROTECTED = 3,
        QDC_EVENT_DEVICE_NOT_PROTECTED = 4,
        QDC_EVENT_DEVICE_FIRMWAREINFO_FETCHING = 5,
        QDC_EVENT_DEVICE_FIRMWAREINFO_FETCHED = 6,
        QDC_EVENT_DEVICE_PARSING_CONFIG_FILES = 7,
        QDC_EVENT_DEVICE_FIRMWAREDATA_SYNCING = 8,
        QDC_EVENT_DEVICE_PAGE_SYNCED = 9,
        QDC_EVENT_DEVICE_FIRMWAREDATA_SYNCED = 10,
        QDC_EVENT_DEVICE_CONNECTED = 11,
        QDC_EVENT_DEVICE_DISCONNECTED = 12,
        QDC_EVENT_DEVICE_RECONNECTED = 13,
        // Given up after three detections since the last completed connection; its name
        // reads as undefined.
        QDC_EVENT_CANNOT_CONNECT = 14,
        QDC_EVENT_STARTED = 15,
        QDC_EVENT_STOPPED = 16,
        QDC_EVENT_PAGE_SYNCED = 17,
        QDC_EVENT_DEVICE_BAUDRATE_CHANGED = 18,
        QDC_EVENT_CANNOT_OPEN_PORT = 19,
        QDC_EVENT_START_RESUMING = 20,
        QDC_EVENT_RESUMED = 21,
        QDC_EVENT_LEAVING_BOOT_MODE = 23,
        QDC_EVENT_CANNOT_LEAVE_BOOT_MODE = 24,
        // The device answers with a firmware of which no description can be read: nothing of
        // it is read, and detection goes on. Carries the firmware identity found.
        QDC_EVENT_FIRMWARE_NOT_DESCRIBED = 25,
        // A page came whole (its CRC right) but of another size than expected, on every try
        // of a synchronisation. Carries the page and both sizes.
        QDC_EVENT_PAGE_SIZE_MISMATCH = 26
    };

    explicit QuorDeviceControllerEvent(int code = 0);
    QuorDeviceControllerEvent(const QuorDeviceControllerEvent& other);

    wxEvent* Clone() const override { return new QuorDeviceControllerEvent(*this); }

    // "QDC_EVENT_UNDEFINED" for 14, 22 and any code outside the table.
    wxString getTypeName() const { return getTypeName(GetId()); }
    static wxString getTypeName(int code);

    int getPageCount() const { return m_pageCount; }
    void setPageCount(int count) { m_pageCount = count; }
    int getPageIndex() const { return m_pageIndex; }
    void setPageIndex(int index) { m_pageIndex = index; }
    // The page of a size mismatch and its sizes in bytes, without the CRC; -1 and 0 otherwise.
    int getPageNumber() const { return m_pageNumber; }
    int getExpectedSize() const { return m_expectedSize; }
    int getReceivedSize() const { return m_receivedSize; }
    void setPageSizes(int pageNumber, int expected, int received)
    {
        m_pageNumber = pageNumber;
        m_expectedSize = expected;
        m_receivedSize = received;
    }

    // Of a lost device: whether a connection to it had completed. One lost while its
    // connection was still being made (its pages of another size, say) was never connected.
    bool wasConnected() const { return m_wasConnected; }
    void setWasConnected(bool connected) { m_wasConnected = connected; }

private:
    int m_pageCount;
    int m_pageIndex;
    int m_pageNumber = -1;
    int m_expectedSize = 0;
    int m_receivedSize = 0;
    bool m_wasConnected = false;

    wxDECLARE_DYNAMIC_CLASS(QuorDeviceControllerEvent);
};
