#pragma once

#include <string>

// Where the built programs' tree and the checked-out sources are. Only BenchPaths.cpp is built
// with these paths, so that no benchmark's own object depends on where the tree was checked
// out: they stay shared in the compiler cache across clones.
class BenchPaths
{
public:
    // The folder of the built programs and their read-only tree, and a path below it.
    static std::string programDir();
    static std::string program(const std::string& relative);
    // A path below the root of the checked-out sources: source("/resources/tree/config").
    static std::string source(const std::string& relative);
};
