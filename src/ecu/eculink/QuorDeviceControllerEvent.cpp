/*
 * Defines the event that reports the progress of a device connection, from finding the device
 * through the password check and the page sync to disconnecting and resuming. The code is the
 * event id, the device details sit in the DeviceInfoEvent base, and page numbers and sizes are
 * added here. getTypeName needs only the code, so it works without an event.
 */
#include "ecu/eculink/QuorDeviceControllerEvent.h"

wxDEFINE_EVENT(wxEVT_QUOR_DEVICE_CONTROLLER, QuorDeviceControllerEvent);
// wxWidgets creates the object without arguments through this macro, so the constructor must stay
// callable with none. wxEvent is named as the parent because DeviceInfoEvent declares no wx class
// information.
wxIMPLEMENT_DYNAMIC_CLASS(QuorDeviceControllerEvent, wxEvent);

QuorDeviceControllerEvent::QuorDeviceControllerEvent(int code)
    : DeviceInfoEvent(code, wxEVT_QUOR_DEVICE_CONTROLLER), m_pageCount(0), m_pageIndex(0)
{
}

// The members are copied by hand, so a new one must be added to this list or copies will lose its
// value. The base copy brings the device type, mode, firmware identity and port settings.
QuorDeviceControllerEvent::QuorDeviceControllerEvent(const QuorDeviceControllerEvent& other)
    : DeviceInfoEvent(other),
      m_pageCount(other.m_pageCount),
      m_pageIndex(other.m_pageIndex),
      m_pageNumber(other.m_pageNumber),
      m_expectedSize(other.m_expectedSize),
      m_receivedSize(other.m_receivedSize),
      m_wasConnected(other.m_wasConnected)
{
}

wxString QuorDeviceControllerEvent::getTypeName(int code)
{
    switch (code)
    {
    case QDC_EVENT_DEVICE_FOUND:
        return "QDC_EVENT_DEVICE_FOUND";
    case QDC_EVENT_DEVICE_NOT_FOUND:
        return "QDC_EVENT_DEVICE_NOT_FOUND";
    case QDC_EVENT_DEVICE_CHECKING_PASSWORD:
        return "QDC_EVENT_DEVICE_CHECKING_PASSWORD";
    case QDC_EVENT_DEVICE_PROTECTED:
        return "QDC_EVENT_DEVICE_PROTECTED";
    case QDC_EVENT_DEVICE_NOT_PROTECTED:
        return "QDC_EVENT_DEVICE_NOT_PROTECTED";
    case QDC_EVENT_DEVICE_FIRMWAREINFO_FETCHING:
        return "QDC_EVENT_DEVICE_FIRMWAREINFO_FETCHING";
    case QDC_EVENT_DEVICE_FIRMWAREINFO_FETCHED:
        return "QDC_EVENT_DEVICE_FIRMWAREINFO_FETCHED";
    case QDC_EVENT_DEVICE_PARSING_CONFIG_FILES:
        return "QDC_EVENT_DEVICE_PARSING_CONFIG_FILES";
    case QDC_EVENT_DEVICE_FIRMWAREDATA_SYNCING:
        return "QDC_EVENT_DEVICE_FIRMWAREDATA_SYNCING";
    // Not the same code as QDC_EVENT_PAGE_SYNCED further down; each keeps its own name.
    case QDC_EVENT_DEVICE_PAGE_SYNCED:
        return "QDC_EVENT_DEVICE_PAGE_SYNCED";
    case QDC_EVENT_DEVICE_FIRMWAREDATA_SYNCED:
        return "QDC_EVENT_DEVICE_FIRMWAREDATA_SYNCED";
    case QDC_EVENT_DEVICE_CONNECTED:
        return "QDC_EVENT_DEVICE_CONNECTED";
    case QDC_EVENT_DEVICE_DISCONNECTED:
        return "QDC_EVENT_DEVICE_DISCONNECTED";
    case QDC_EVENT_DEVICE_RECONNECTED:
        return "QDC_EVENT_DEVICE_RECONNECTED";
    case QDC_EVENT_STARTED:
        return "QDC_EVENT_STARTED";
    case QDC_EVENT_STOPPED:
        return "QDC_EVENT_STOPPED";
    case QDC_EVENT_PAGE_SYNCED:
        return "QDC_EVENT_PAGE_SYNCED";
    case QDC_EVENT_DEVICE_BAUDRATE_CHANGED:
        return "QDC_EVENT_DEVICE_BAUDRATE_CHANGED";
    case QDC_EVENT_CANNOT_OPEN_PORT:
        return "QDC_EVENT_CANNOT_OPEN_PORT";
    case QDC_EVENT_START_RESUMING:
        return "QDC_EVENT_START_RESUMING";
    case QDC_EVENT_RESUMED:
        return "QDC_EVENT_RESUMED";
    case QDC_EVENT_LEAVING_BOOT_MODE:
        return "QDC_EVENT_LEAVING_BOOT_MODE";
    case QDC_EVENT_CANNOT_LEAVE_BOOT_MODE:
        return "QDC_EVENT_CANNOT_LEAVE_BOOT_MODE";
    case QDC_EVENT_FIRMWARE_NOT_DESCRIBED:
        return "QDC_EVENT_FIRMWARE_NOT_DESCRIBED";
    case QDC_EVENT_PAGE_SIZE_MISMATCH:
        return "QDC_EVENT_PAGE_SIZE_MISMATCH";
    // A new code needs a case above, or it shows up under this name.
    default:
        return "QDC_EVENT_UNDEFINED";
    }
}
