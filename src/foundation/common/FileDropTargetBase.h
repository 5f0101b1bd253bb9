#pragma once

#include <wx/arrstr.h>

// A receiver of files dropped on the main window.
class FileDropTargetBase
{
public:
    virtual ~FileDropTargetBase() = default;
    // Whether the target wants drops at all just now.
    virtual bool acceptsDrops() = 0;
    // True when the target took the files; that ends the offer.
    virtual bool DropFiles(const wxArrayString& files) = 0;
};
