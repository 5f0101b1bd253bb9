#pragma once

#include "ecusim/EcuSimulator.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The ECU's configuration text, installed on an EcuSimulator: in Man mode "mcd" and "mct" are
// answered with their bytes as given or as made at the moment of asking (lines end in CR LF);
// in other modes they go unanswered.
class ConfigTextPersona
{
public:
    // Called on the simulator's thread for each answer.
    using Source = std::function<std::string()>;

    struct Options
    {
        std::string mcdAnswer;
        std::string mctAnswer;
    };

    struct Counters
    {
        std::atomic<int> mcd{0};
        std::atomic<int> mct{0};
        // Answered, that is asked in Man mode.
        std::atomic<int> answered{0};
    };

    // Each line followed by CR LF.
    static std::string linesOf(const std::vector<std::string>& lines);
    static std::shared_ptr<Counters> install(EcuSimulator& ecu, const Options& options);
    static std::shared_ptr<Counters> install(EcuSimulator& ecu, Source mcd, Source mct);
};
