/*
 * Turns wx assertions into GoogleTest failures, and lets a scoped guard put a filter in front that
 * drops those from one toolkit source file.
 */
#include "support/WxTestAssert.h"

#include <gtest/gtest.h>

#include <wx/debug.h>
#include <wx/string.h>

namespace
{
void failOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    // Reported at the assertion's own file and line.
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion in " << func.utf8_str() << ": "
                                          << cond.utf8_str() << " " << msg.utf8_str();
}

// Must not become skipToolkitColourAsserts itself, or the filter would call itself without end.
wxAssertHandler_t g_beforeColourSkip = nullptr;

void skipToolkitColourAsserts(const wxString& file, int line, const wxString& func, const wxString& cond,
                              const wxString& msg)
{
    if (file.EndsWith("src/gtk/colour.cpp"))
        return;
    if (g_beforeColourSkip)
        g_beforeColourSkip(file, line, func, cond, msg);
}
}

void installWxTestAssertHandler()
{
    wxSetAssertHandler(failOnAssert);
}

ToolkitColourAssertsIgnored::ToolkitColourAssertsIgnored() : m_previous(wxSetAssertHandler(skipToolkitColourAsserts))
{
    // A second one inside the first keeps the handler the first one found.
    if (m_previous != skipToolkitColourAsserts)
        g_beforeColourSkip = m_previous;
}

ToolkitColourAssertsIgnored::~ToolkitColourAssertsIgnored()
{
    // For an inner guard this puts the same filter back, so the outer one stays in force.
    wxSetAssertHandler(m_previous);
}
