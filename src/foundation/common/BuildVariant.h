#pragma once

// Which of the two programs is running: the console build shows the log live on standard
// error, adds developer entries to the menus and closes without asking.
class BuildVariant
{
public:
    static void setConsole(bool console);
    static bool isConsole();

private:
    BuildVariant() = delete;
};
