#include "foundation/web/TransferAbort.h"

#include <wx/utils.h>

bool TransferAbort::abortAndWait(int timeoutMs)
{
    m_abort = true;
    for (int waited = 0; m_passRunning && waited < timeoutMs; ++waited)
        wxMilliSleep(1);
    return !m_passRunning;
}
