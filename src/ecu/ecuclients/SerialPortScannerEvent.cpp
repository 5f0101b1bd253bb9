#include "ecu/ecuclients/SerialPortScannerEvent.h"

wxDEFINE_EVENT(wxEVT_SERIAL_PORT_SCANNER, SerialPortScannerEvent);
wxIMPLEMENT_DYNAMIC_CLASS(SerialPortScannerEvent, wxEvent);

SerialPortScannerEvent::SerialPortScannerEvent(int result)
    : DeviceInfoEvent(result, wxEVT_SERIAL_PORT_SCANNER),
      m_finished(false),
      m_portCount(0),
      m_baudCount(0),
      m_portIndex(0),
      m_baudIndex(0)
{
}

SerialPortScannerEvent::SerialPortScannerEvent(const SerialPortScannerEvent& other)
    : DeviceInfoEvent(other),
      m_finished(other.m_finished),
      m_portCount(other.m_portCount),
      m_baudCount(other.m_baudCount),
      m_portIndex(other.m_portIndex),
      m_baudIndex(other.m_baudIndex),
      m_portName(other.m_portName)
{
}
