#pragma once

#include "config/FirmwareConfigItem.h"
#include "config/FirmwareInfo.h"

#include <wx/string.h>

// One project: the firmware it was made for, its base folder and its file lines.
class Project
{
public:
    const FirmwareInfo& getFirmwareInfo() const { return m_firmwareInfo; }
    void setFirmwareInfo(const FirmwareInfo& info) { m_firmwareInfo = info; }
    const wxString& getBaseFolder() const { return m_baseFolder; }
    void setBaseFolder(const wxString& folder) { m_baseFolder = folder; }
    // Whether the project uses the second build ("my_make.16x14") of its firmware.
    bool uses16x14() const { return m_use16x14; }
    void setUse16x14(bool use) { m_use16x14 = use; }

    // The project keeps the line.
    void addFile(std::unique_ptr<FirmwareConfigItem> line) { m_files.push_back(std::move(line)); }
    const FirmwareConfigItemList& getFiles() const { return m_files; }

private:
    FirmwareInfo m_firmwareInfo;
    wxString m_baseFolder;
    bool m_use16x14 = false;
    FirmwareConfigItemList m_files;
};
