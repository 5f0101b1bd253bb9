#pragma once

#include <string>
#include <vector>

// Runs each test case a program selects in a process of its own, forked from the program as it
// starts: every case begins with the program's state as at its start, as when each case was a
// program run of its own, but the loading and linking of the program, which in the sanitizer
// build cost more processor time than most cases, is done once. A case that crashes, or ends
// well but fails as its process ends, fails alone; one that runs past its time is shown with
// its threads and ended, and the next case runs.
class CaseProcesses
{
public:
    // What run() returns in the process that is to run the tests itself: a case's own process,
    // or the program when there is nothing to fork for (no case, or only the list of tests).
    // A single case is forked too, so that its time is watched as every case's is.
    static constexpr int kRunHere = -1;

    // To be called after the test framework has read its flags, before a thread starts or a
    // display is opened. Returns kRunHere, or the program's exit status once every case ran.
    // TUNEBENCH_CASE_TIMEOUT sets each case's time in seconds (300); TUNEBENCH_ONE_PROCESS=1
    // runs all the cases in the program itself, as a debugger wants them.
    static int run();

    // Whether a case's full name is selected by a filter as the test framework reads one:
    // patterns with '*' and '?', parted by ':', the ones after a '-' taking away.
    static bool filterSelects(const std::string& filter, const std::string& name);

private:
    static std::vector<std::string> selectedCases();
    // Waits for the case's process; what went wrong with it, or nothing.
    static std::string runCase(int child, const std::string& name, int seconds);
};
