#pragma once

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

// Runs the body in the number of forked children, all released at the same moment, and gives
// their exit statuses: the body's result, or -1 for a child that crashed or was still running
// at the time limit (it is killed then). An empty list when the children could not be made.
inline std::vector<int> runForkedTogether(int children, const std::function<int()>& body,
                                          std::chrono::milliseconds limit)
{
    int gate[2];
    if (pipe(gate) != 0)
        return {};
    std::vector<pid_t> pids;
    for (int i = 0; i < children; ++i)
    {
        const pid_t pid = fork();
        if (pid == 0)
        {
            close(gate[1]);
            // Reads end once every writer has closed: the parent closes last, when all exist.
            char byte;
            while (read(gate[0], &byte, 1) > 0)
            {
            }
            _exit(body());
        }
        if (pid > 0)
            pids.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);

    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<int> statuses;
    for (pid_t pid : pids)
    {
        int raw = 0;
        while (waitpid(pid, &raw, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() >= deadline)
            {
                kill(pid, SIGKILL);
                waitpid(pid, &raw, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        statuses.push_back(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1);
    }
    if (static_cast<int>(pids.size()) != children)
        return {};
    return statuses;
}
