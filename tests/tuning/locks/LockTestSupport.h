#pragma once

#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/RawCommand.h"
#include "ecu/eculink/StringCommand.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The device controller's command interface as the lock windows see it: it records each
// command as the simulated K5 would ("Manmdi78mbye", the tachometer frame as "58 01 F2"), and
// refuses them, as a device without a run-time link does, while refuse is set.
class LockCommandRecorder : public CommandRequestBase
{
public:
    void request(QuorCommand* command) override { tryRequest(command); }
    bool tryRequest(QuorCommand* command) override
    {
        std::unique_ptr<QuorCommand> owned(command);
        if (onCommand)
            onCommand();
        const std::string seen = textOf(command);
        if (refuse)
        {
            refused.push_back(seen);
            return false;
        }
        taken.push_back(seen);
        return true;
    }

    static std::string textOf(const QuorCommand* command)
    {
        if (const auto* text = dynamic_cast<const StringCommand*>(command))
        {
            if (text->sleepAfterWrite != 0 || text->sendAck)
                return "text with a pause or acknowledge: " + text->stringCmd.ToStdString();
            return text->stringCmd.ToStdString();
        }
        if (const auto* raw = dynamic_cast<const RawCommand*>(command))
        {
            std::string bytes;
            for (int32_t i = 0; i < raw->data.len; ++i)
            {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%02X", unsigned(raw->data.data[i]));
                bytes += (i ? " " : "") + std::string(hex);
            }
            return bytes;
        }
        return "other";
    }

    bool refuse = false;
    // Told before each command is looked at.
    std::function<void()> onCommand;
    std::vector<std::string> taken;
    std::vector<std::string> refused;
};
