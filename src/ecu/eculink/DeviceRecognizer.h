#pragma once

#include "ecu/eculink/IRecognizer.h"
#include "ecu/eculink/StringRecognizer.h"

// A device's banner together with the device type and mode that it announces.
class DeviceRecognizer : public IRecognizer
{
public:
    DeviceRecognizer(const wxString& banner, int deviceType, int deviceMode);

    // True when the whole banner has just come.
    bool push(char byte) override;
    void reset() override;

    int getDeviceType() const { return m_deviceType; }
    int getDeviceMode() const { return m_deviceMode; }
    const wxString& getBanner() const { return m_recognizer.getExpected(); }

private:
    StringRecognizer m_recognizer;
    int m_deviceType;
    int m_deviceMode;
};
