/*
 * Hands out the paths compiled in through the TB_ macros, alone or with a relative path appended.
 */
#include "support/TestPaths.h"

std::string TestPaths::dataDir()
{
    return TB_TEST_DATA_DIR_PATH;
}

std::string TestPaths::data(const std::string& relative)
{
    // No separator is added, so relative must bring its own: "/fixtures" with "/a.txt" gives
    // "/fixtures/a.txt", with "a.txt" "/fixturesa.txt".
    return dataDir() + relative;
}

std::string TestPaths::programDir()
{
    return TB_PROGRAM_DIR_PATH;
}

std::string TestPaths::program(const std::string& relative)
{
    return programDir() + relative;
}

std::string TestPaths::sourceDir()
{
    return TB_SOURCE_DIR_PATH;
}

std::string TestPaths::source(const std::string& relative)
{
    return sourceDir() + relative;
}

std::string TestPaths::generated(const std::string& relative)
{
    return TB_GENERATED_DIR_PATH + relative;
}

std::string TestPaths::consoleProgram()
{
    return TB_CONSOLE_PROGRAM_PATH;
}

std::string TestPaths::windowedProgram()
{
    return TB_WINDOWED_PROGRAM_PATH;
}

std::string TestPaths::ecuSimProgram()
{
    return TB_ECUSIM_PROGRAM_PATH;
}
