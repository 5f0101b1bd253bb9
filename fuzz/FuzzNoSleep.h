#pragma once

// For the targets of the link's clients, which pause a millisecond at every pass without a
// byte and between commands: here that would only slow the run, so pauses return at once.
// This program's own definition takes the place of wx's. Include it in one file only.
void wxMilliSleep(unsigned long)
{
}
