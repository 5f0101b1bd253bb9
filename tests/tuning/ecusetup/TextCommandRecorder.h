#pragma once

#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/StringCommand.h"

#include <memory>
#include <string>
#include <vector>

// The device's command entry: keeps the texts of the text commands it is given, in order.
class TextCommandRecorder : public CommandRequestBase
{
public:
    void request(QuorCommand* command) override
    {
        std::unique_ptr<QuorCommand> owned(command);
        if (const auto* text = dynamic_cast<const StringCommand*>(command))
            texts.push_back(text->stringCmd.ToStdString());
    }
    std::vector<std::string> texts;
};
