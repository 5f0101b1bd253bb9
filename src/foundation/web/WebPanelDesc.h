#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

#include <map>

class FileUploaderProviderBase;
class ItemStatusCheckerBase;
class PackageInstallServiceBase;

// What a web download panel offers and where it looks. A plain record: copies share the
// checker, install service and uploader it points to; the panel that receives it owns them.
class WebPanelDesc
{
public:
    enum Flags
    {
        FLAG_DOWNLOAD = 1,
        FLAG_UPLOAD = 2
    };

    explicit WebPanelDesc(const wxString& panelTitle = wxString());

    // Creates the local folder (one level) when it is missing; true when the record can drive
    // a panel.
    bool isValid() const;
    // What keeps the descriptor from being valid, for the user; empty when it is valid.
    wxString whatIsMissing() const;
    // The local folder with its trailing separator; empty without a folder name.
    wxString localPath() const;
    // Where a package file of that name lies.
    wxString packagePath(const wxString& fileName) const;

    wxString title;
    wxString baseServer;
    wxString handler;
    wxString localFolder;
    // Shown name to the server's item type, in the order the choice box lists them.
    std::map<wxString, wxString> categories;
    wxString filePattern;
    wxString installLabel;
    std::map<int, wxString> actionLabels;
    ItemStatusCheckerBase* statusChecker = nullptr;
    PackageInstallServiceBase* installService = nullptr;
    FileUploaderProviderBase* uploader = nullptr;
    int flags = FLAG_DOWNLOAD;
    int timeoutSec = 15;
};
