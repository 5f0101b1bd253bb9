#pragma once

#include <fstream>
#include <string>
#include <vector>

// The simulator's record of the commands it heard (tb_ecusim --record): a line each, its number
// in the count and its name, "-" for a number heard before the count started.
class CommandRecord
{
public:
    struct Command
    {
        // 0 for one heard before the count started.
        int number;
        std::string name;
    };

    CommandRecord() = default;
    explicit CommandRecord(const std::string& path)
    {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
        {
            const size_t space = line.find(' ');
            if (space == std::string::npos)
                continue;
            const std::string number = line.substr(0, space);
            m_all.push_back({number == "-" ? 0 : std::atoi(number.c_str()), line.substr(space + 1)});
        }
    }

    // The commands counted, in order.
    std::vector<Command> counted() const
    {
        std::vector<Command> commands;
        for (const Command& command : m_all)
            if (command.number > 0)
                commands.push_back(command);
        return commands;
    }
    // Those whose name starts with the text, in order.
    std::vector<Command> startingWith(const std::string& prefix) const
    {
        std::vector<Command> commands;
        for (const Command& command : counted())
            if (command.name.compare(0, prefix.size(), prefix) == 0)
                commands.push_back(command);
        return commands;
    }
    // Every line, "number name", for a failure's text.
    std::string text() const
    {
        std::string all;
        for (const Command& command : m_all)
            all += (command.number > 0 ? std::to_string(command.number) : std::string("-")) + " " + command.name + "\n";
        return all;
    }
    bool empty() const { return m_all.empty(); }

private:
    std::vector<Command> m_all;
};
