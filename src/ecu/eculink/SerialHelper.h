#pragma once

class CommunicationBase;
class SerialConfig;

// The process-wide serial ports of the ECU and the GPS receiver, built on first use from
// the program settings (k5gui.cfg: the ECU entry at the root, the GPS entry under "/gps")
// and kept, unopened until first used, to the end of the process. The ECU port is made by
// whichever of getECUComm and getECUCommCTB runs first. Called on the GUI thread.
class SerialHelper
{
public:
    static CommunicationBase* getECUComm();
    static CommunicationBase* getECUCommCTB();
    static CommunicationBase* getGPSComm();
    // The ECU port's settings, which its port reads the name from at every open; null until
    // the ECU port is made.
    static SerialConfig* getECUConfig();

private:
    SerialHelper() = delete;
};
