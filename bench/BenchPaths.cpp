/*
 * Appends relative paths to roots compiled in as macros; no separator is added between them.
 */
#include "BenchPaths.h"

std::string BenchPaths::programDir()
{
    return TB_BENCH_PROGRAM_DIR_PATH;
}

std::string BenchPaths::program(const std::string& relative)
{
    return programDir() + relative;
}

std::string BenchPaths::source(const std::string& relative)
{
    return TB_BENCH_SOURCE_DIR_PATH + relative;
}
