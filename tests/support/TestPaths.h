#pragma once

#include <string>

// Where the fixtures and the built programs are. Only TestPaths.cpp is built with these paths,
// so that no other test object depends on where the tree was checked out: they stay shared in
// the compiler cache across clones.
class TestPaths
{
public:
    // The fixtures' folder, and a path below it: data("/device/v2_40_blocks.quorlog").
    static std::string dataDir();
    static std::string data(const std::string& relative);
    // The folder of the built programs and their read-only tree, and a path below it.
    static std::string programDir();
    static std::string program(const std::string& relative);
    // The root of the checked-out sources, and a path below it: source("/resources/tree/graphics").
    static std::string sourceDir();
    static std::string source(const std::string& relative);
    // A file the build made for the tests, below the tests' build folder:
    // generated("/formats/filereaders/maps/host64.map").
    static std::string generated(const std::string& relative);
    // The built programs that the tests start.
    static std::string consoleProgram();
    static std::string windowedProgram();
    static std::string ecuSimProgram();
};
