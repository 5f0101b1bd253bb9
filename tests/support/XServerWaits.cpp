#include "support/XServerWaits.h"

#include "support/ThreadSchedTimes.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace
{
thread_local long long t_serverWaitingNs = 0;

long long nowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The X server at the other end of the connection's local socket; 0 for one that is not.
int serverPid(xcb_connection_t* connection)
{
    static std::atomic<int> pid{-1};
    if (pid.load() >= 0)
        return pid.load();
    ucred peer{};
    socklen_t size = sizeof peer;
    const bool local =
        getsockopt(xcb_get_file_descriptor(connection), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
    pid = local ? peer.pid : 0;
    return pid.load();
}

// Runs one reply wait and adds the part of it that this thread slept while the server waited
// for a processor: no more than the sleep, which leaves out the thread's own running and its
// own wait for a processor once the reply woke it.
template <typename Wait>
void* countedWait(xcb_connection_t* connection, Wait wait)
{
    const int server = serverPid(connection);
    if (server <= 0)
        return wait();
    char serverPath[48];
    std::snprintf(serverPath, sizeof serverPath, "/proc/%d/schedstat", server);
    const char* ownPath = "/proc/thread-self/schedstat";
    const ThreadSchedTimes ownBefore = ThreadSchedTimes::of(ownPath);
    const ThreadSchedTimes serverBefore = ThreadSchedTimes::of(serverPath);
    const long long start = nowNs();
    void* reply = wait();
    const long long end = nowNs();
    const ThreadSchedTimes serverAfter = ThreadSchedTimes::of(serverPath);
    const ThreadSchedTimes ownAfter = ThreadSchedTimes::of(ownPath);
    const long long slept = (end - start) - (ownAfter.running - ownBefore.running).count() -
                            (ownAfter.waiting - ownBefore.waiting).count();
    const long long serverWaited = (serverAfter.waiting - serverBefore.waiting).count();
    t_serverWaitingNs += std::max(0LL, std::min(slept, serverWaited));
    return reply;
}

template <typename Function>
Function nextDefinition(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
}

// The toolkit's replies all come through these two (Xlib's _XReply calls the second); the
// program's own definitions come before libxcb's, which they call.
void* xcb_wait_for_reply(xcb_connection_t* connection, unsigned int request, xcb_generic_error_t** error)
{
    using Wait = void* (*)(xcb_connection_t*, unsigned int, xcb_generic_error_t**);
    static const Wait next = nextDefinition<Wait>("xcb_wait_for_reply");
    return countedWait(connection, [&] { return next(connection, request, error); });
}

void* xcb_wait_for_reply64(xcb_connection_t* connection, uint64_t request, xcb_generic_error_t** error)
{
    using Wait = void* (*)(xcb_connection_t*, uint64_t, xcb_generic_error_t**);
    static const Wait next = nextDefinition<Wait>("xcb_wait_for_reply64");
    return countedWait(connection, [&] { return next(connection, request, error); });
}

std::chrono::nanoseconds XServerWaits::ofThisThread()
{
    return std::chrono::nanoseconds(t_serverWaitingNs);
}
