#pragma once

#include <wx/string.h>

#include <memory>
#include <vector>

// One line of a project or firmware selection: the base folder, a header, a HEX file, a
// patch, a sensor file. A relative value is taken against the parent's path, up to the root
// line and then the program directory. Handled by pointer; the parent is not owned.
class FirmwareConfigItem
{
public:
    enum Status
    {
        STATUS_ADDED = 0,
        STATUS_LOADED = 1,
        STATUS_DELETED = 2,
        STATUS_CHANGED = 3
    };

    FirmwareConfigItem() = default;
    virtual ~FirmwareConfigItem() = default;

    // The value resolved through the chain of parents; may still be relative.
    wxString getPath() const;
    // getPath, made absolute against the program directory.
    wxString getAbsolutePath() const;
    // The folder of getAbsolutePath, without a trailing separator.
    wxString getAbsoluteDir() const;
    // What a relative value is taken against: the parent's path, or the program directory
    // with its separator.
    wxString getBaseDir() const;
    bool isRelative() const;
    // One line to the program log.
    void dump() const;

    wxString name;
    wxString value;
    wxString type;
    bool isFile = false;
    FirmwareConfigItem* parent = nullptr;
    wxString parentName;
    bool active = false;
    bool validate = false;
    bool mandatory = true;
    wxString group;
    bool closesGroup = false;
    int status = STATUS_LOADED;
};

// Records handed to a caller, who owns them.
using FirmwareConfigItemList = std::vector<std::unique_ptr<FirmwareConfigItem>>;
