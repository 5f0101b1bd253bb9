#pragma once

// The graph check of the developer build: a complete binary tree of 511 vertices, its 510
// edges, every vertex's level (0 to 8) and whether it has a cycle, all written to the log.
// Compiled into the program, not the tests: a self-check the developer build can call.
void testDAG();
