#pragma once

#include <wx/debug.h>

// Makes a wx assertion a test failure, never a dialog.
void installWxTestAssertHandler();

// While it lives, wx assertions from GTK's colour code pass: GTK under Xvfb sometimes answers a
// system colour as invalid while windows are built (seen with the device link running and on a
// loaded machine). Every other assertion still fails the test.
class ToolkitColourAssertsIgnored
{
public:
    ToolkitColourAssertsIgnored();
    ~ToolkitColourAssertsIgnored();
    ToolkitColourAssertsIgnored(const ToolkitColourAssertsIgnored&) = delete;
    ToolkitColourAssertsIgnored& operator=(const ToolkitColourAssertsIgnored&) = delete;

private:
    wxAssertHandler_t m_previous;
};
