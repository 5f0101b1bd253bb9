#pragma once

// Text colour of the console that shows the log live. On a terminal the colour is an ANSI
// escape on standard error; without one (a pipe, a file, the windowed build) nothing happens.
class ConsoleAttribute
{
public:
    // Remembers the current attribute: the terminal's default colours.
    static void save();
    // Puts the remembered attribute back if a colour was set since.
    static void restore();
    // Sets the character colour from the red, green and blue bits and the intensity bit.
    static void setColour(bool red, bool green, bool blue, bool intense);

private:
    ConsoleAttribute() = delete;
};
