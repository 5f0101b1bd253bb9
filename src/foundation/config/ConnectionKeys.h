#pragma once

#include "foundation/config/ConfigFile.h"
#include "foundation/config/ConfigMgrBase.h"
#include "foundation/config/ConnectionFields.h"

// The connection entries of k5gui.cfg that the communication manager and the
// device-controller manager share. Both records name these fields alike, and both managers
// must read and write the very same entries.
class ConnectionKeys
{
public:
    // Every read names its group, so the file's current group stays as it was.
    template <class Record>
    static void load(ConfigFile& file, Record& record)
    {
        const wxString port = file.readFromGroup("/", "port", "COM2");
        const wxString timeout = file.readFromGroup("/", "timeout", "10");
        const wxString errorCount = file.readFromGroup("/", "rterrorcount", "3");
        const wxString writeDelay = file.readFromGroup("/", "interWriteDelay", "0");
        const wxString preferred = file.readFromGroup("/", "preferredBaudrate", "19200");
        const wxString upload = file.readFromGroup("/", "firmwareUploadBaudrate", "19200");
        const wxString sdCard = file.readFromGroup("/sdcard/", "baudrate", "115200");
        const wxString mode = file.readFromGroup("/communication/", "mode", "SERIAL");
        const wxString ip = file.readFromGroup("/communication/tcp/", "ip", "");
        const wxString tcpTimeout = file.readFromGroup("/communication/tcp/", "timeout", "");
        // Read only: a rate for the odd TCP device; the panels do not offer it.
        const wxString tcpPollRate = file.readFromGroup("/communication/tcp/", "pollrate", "0");
        const wxString serial = file.readFromGroup("/communication/serial/", "baudrate", "19200");

        record.port = port;
        record.timeout = ConfigMgrBase::toInt(timeout);
        record.rtErrorCount = ConfigMgrBase::toInt(errorCount);
        record.interWriteDelay = ConfigMgrBase::toInt(writeDelay);
        record.preferredBaudrate = ConfigMgrBase::toInt(preferred);
        record.firmwareUploadBaudrate = ConfigMgrBase::toInt(upload);
        record.sdCardBaudrate = ConfigMgrBase::toInt(sdCard);
        record.mode = mode;
        record.ip = ip;
        // Unset, 0 or unreadable, as earlier versions stored it: the time-out that works.
        record.tcpTimeout = ConfigMgrBase::toInt(tcpTimeout);
        if (record.tcpTimeout <= 0)
            record.tcpTimeout = ConnectionFields::kDefaultTcpTimeout;
        record.tcpPollRate = ConfigMgrBase::toInt(tcpPollRate);
        record.serialBaudrate = ConfigMgrBase::toInt(serial);
    }

    // The six root entries; the current group is left at the root.
    template <class Record>
    static void saveRoot(ConfigFile& file, const Record& record)
    {
        file.setPath("/");
        file.write("port", record.port);
        file.write("timeout", number(record.timeout));
        file.write("rterrorcount", number(record.rtErrorCount));
        file.write("interWriteDelay", number(record.interWriteDelay));
        file.write("preferredBaudrate", number(record.preferredBaudrate));
        file.write("firmwareUploadBaudrate", number(record.firmwareUploadBaudrate));
    }

    template <class Record>
    static void saveSdCard(ConfigFile& file, const Record& record)
    {
        file.setPath("/sdcard/");
        file.write("baudrate", number(record.sdCardBaudrate));
    }

    // The link entries; the current group is left at "/communication/serial/".
    template <class Record>
    static void saveLink(ConfigFile& file, const Record& record)
    {
        file.setPath("/communication/");
        file.write("mode", record.mode);
        file.setPath("/communication/tcp/");
        file.write("ip", record.ip);
        file.write("timeout", number(record.tcpTimeout));
        file.setPath("/communication/serial/");
        file.write("baudrate", number(record.serialBaudrate));
    }

    static wxString decimal(int value) { return wxString::Format("%d", value); }
    // Written as a number, an entry that already reads as it ("0317" for 317) stays as the
    // user wrote it.
    static long number(int value) { return static_cast<long>(value); }
};
