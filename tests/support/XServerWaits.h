#pragma once

#include <chrono>

// The time the calling thread has slept in the X client library's waits for a reply while the
// X server was ready to run but had no processor. On a loaded machine every round trip of the
// toolkit pays it (a new dialog makes some seventy), and it is the display's wait, not the
// window's thread blocked: a test timing the GUI thread's answers leaves it out. Counted only
// in a program that exports libxcb's reply waits (tests/app/CMakeLists.txt shows how);
// nothing elsewhere.
namespace XServerWaits
{
std::chrono::nanoseconds ofThisThread();
}
