#pragma once

#include <wx/string.h>

class WebPanelDesc;

// Installs one package file of a web panel's local folder.
class PackageInstallServiceBase
{
public:
    virtual ~PackageInstallServiceBase() = default;
    // 1 when the package was installed whole, -1 otherwise.
    virtual int install(const wxString& fileName, const WebPanelDesc& desc) = 0;
};
