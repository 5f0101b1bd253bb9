#include "foundation/common/DirLoader.h"

wxDirTraverseResult DirLoader::OnFile(const wxString& filename)
{
    m_files->Add(new wxFileName(filename, wxPATH_NATIVE));
    return wxDIR_CONTINUE;
}

wxDirTraverseResult DirLoader::OnDir(const wxString& /*dirname*/)
{
    return wxDIR_CONTINUE;
}
