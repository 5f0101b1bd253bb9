#pragma once

class VariableData;

// The one process-wide value source of the table functions: the working configuration
// image, stored by the application controller when it creates that image; null before.
class QuorTuneHelper
{
public:
    static VariableData* staticVariables;

private:
    QuorTuneHelper() = delete;
};
