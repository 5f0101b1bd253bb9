/*
 * Leaves the matching to a StringRecognizer built on the banner; type and mode are only kept
 * beside it.
 */
#include "ecu/eculink/DeviceRecognizer.h"

DeviceRecognizer::DeviceRecognizer(const wxString& banner, int deviceType, int deviceMode)
    : m_recognizer(banner), m_deviceType(deviceType), m_deviceMode(deviceMode)
{
}

bool DeviceRecognizer::push(char byte)
{
    return m_recognizer.push(byte);
}

void DeviceRecognizer::reset()
{
    m_recognizer.reset();
}
