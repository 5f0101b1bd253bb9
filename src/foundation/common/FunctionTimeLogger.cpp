#include "foundation/common/FunctionTimeLogger.h"

#include "foundation/common/Logger.h"

#include <wx/time.h>

namespace
{
int64_t nowMs()
{
    return wxGetUTCTimeMillis().GetValue();
}
}

FunctionTimeLogger::FunctionTimeLogger(const wxString& function, bool logStart)
    : m_function(function), m_start(nowMs())
{
    if (logStart)
        Logger::logMessage(0, "Start function: %s", m_function);
}

FunctionTimeLogger::~FunctionTimeLogger()
{
    Logger::logMessage(0, "Execute time: %i ms for function: %s", elapsedMs(), m_function);
}

void FunctionTimeLogger::logElapsed(const wxString& text) const
{
    Logger::logMessage(0, "Execute time: %d ms (msg=%s)", elapsedMs(), text);
}

void FunctionTimeLogger::logElapsedAtLine(int line) const
{
    Logger::logMessage(0, "Execution time till line %d: %d ms", line, elapsedMs());
}

int FunctionTimeLogger::elapsedMs() const
{
    return static_cast<int>(nowMs() - m_start);
}
