#pragma once

#include <string>

// Where the simulator program finds what it plays by default. Only EcuSimPaths.cpp is built
// with the paths of this clone, so that the program's other objects stay shared in the
// compiler cache across clones.
class EcuSimPaths
{
public:
    // The resource tree that ships with the program, which holds the sample firmware.
    static std::string sampleTree();
};
