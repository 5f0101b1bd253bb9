#include "toolkit/drawing/ProgramFonts.h"

#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/wxAgg2.h"

#include <set>

namespace
{
// Only the GUI thread paints, so no lock.
std::set<wxString>& failedFaces()
{
    static std::set<wxString> failed;
    return failed;
}
}

bool ProgramFonts::load(wxAgg2& context, const wxString& fileName, double size)
{
    if (!context.isValid())
        return false;
    const wxString path = DirHelper::getDir(DirHelper::DIR_FONTS, true) + fileName;
    if (failedFaces().count(path) != 0)
        return false;
    // The font itself logs the failure.
    if (context.setFont(path, size, 0, 0))
        return true;
    failedFaces().insert(path);
    return false;
}

void ProgramFonts::forgetFailures()
{
    failedFaces().clear();
}
