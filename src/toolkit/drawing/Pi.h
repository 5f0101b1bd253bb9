#pragma once

// The drawing code turns degrees into radians in many files; they all share this pi.
constexpr double kPi = 3.141592653589793;
