#pragma once

#include <wx/string.h>

#include <functional>

class wxWindow;

// The directory chooser of the program's dialogs.
class DirectorySelect
{
public:
    // The chosen directory with a trailing separator, "" when cancelled. With ask set and a
    // base directory given, the user may keep it relative to the base.
    static wxString selectDirectory(wxWindow* parent, const wxString& message, const wxString& startPath,
                                    const wxString& baseDir, bool ask);
    // Stands in for the toolkit's chooser (parent, message, start path; "" when cancelled):
    // the GTK chooser gives its answer only when a user accepts it.
    using Chooser = std::function<wxString(wxWindow* parent, const wxString& message, const wxString& start)>;
    static void setChooser(Chooser chooser);
    // path relative to base when it lies inside it; otherwise path unchanged.
    static wxString relativeInside(const wxString& path, const wxString& base);

private:
    DirectorySelect() = delete;
};
