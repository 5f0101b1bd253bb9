#pragma once

// What Eval throws for a division by exactly 0.
class ZeroDivideException
{
};
