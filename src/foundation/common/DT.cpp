/*
 * Appends each directory met to the caller's array; without recursion its contents are skipped,
 * but its siblings still follow.
 */
#include "foundation/common/DT.h"

wxDirTraverseResult DT::OnFile(const wxString& /*filename*/)
{
    return wxDIR_CONTINUE;
}

wxDirTraverseResult DT::OnDir(const wxString& dirname)
{
    m_dirs->Add(dirname);
    return m_recursive ? wxDIR_CONTINUE : wxDIR_IGNORE;
}
