#pragma once

#include <wx/arrstr.h>

// Shows and edits the configuration values of one user-dialog frame. Controllers whose values
// can come from a file take dropped files; the others refuse them.
class StaticViewersController
{
public:
    virtual ~StaticViewersController();

    // The names of files dropped on the controller's frame; whether they were taken.
    virtual bool dropFiles(const wxArrayString& filenames);
};
