#pragma once

#include <atomic>
#include <string>
#include <thread>

class EcuSimulator;

// Puts an EcuSimulator behind a real link: a TCP listener on the loopback address (one host
// at a time, as a network serial server serves one) or the master side of a pseudo-terminal
// whose slave path a serial port opens. A thread of its own carries the bytes both ways.
class EcuSimServer
{
public:
    explicit EcuSimServer(EcuSimulator& ecu);
    ~EcuSimServer();

    EcuSimServer(const EcuSimServer&) = delete;
    EcuSimServer& operator=(const EcuSimServer&) = delete;

    // Listens on 127.0.0.1 at the port (0: any free one).
    bool listenTcp(int port = 0);
    // Opens a pseudo-terminal in raw mode. The simulator then hears the host only while the
    // host's line rate is the device's (see EcuSimulator::setBaudRate).
    bool openPty();
    void stop();

    int tcpPort() const { return m_tcpPort; }
    const std::string& ptyPath() const { return m_ptyPath; }
    // Why the last listenTcp or openPty failed.
    const std::string& error() const { return m_error; }
    // Hosts that connected over TCP so far.
    int connections() const { return m_connections; }
    // The rate the host set on the pseudo-terminal; 0 over TCP or for an odd rate.
    int lineBaudRate() const;

private:
    bool startThread();
    void run();
    bool pump(int fd);
    bool flush(int fd);
    void wake();
    void fail(const char* what);

    EcuSimulator& m_ecu;
    std::thread m_thread;
    std::atomic<bool> m_running;
    int m_wakePipe[2];
    int m_listenFd;
    // The TCP host's socket or the pty master.
    int m_linkFd;
    // Held open so the master never sees a hang-up while no serial port has the slave open.
    int m_ptySlaveFd;
    // The last slave, kept open once its master has closed: its path is gone, but its number
    // is not given to another test's pty while a program here may still retry that path.
    int m_heldSlaveFd;
    int m_tcpPort;
    std::string m_ptyPath;
    std::string m_error;
    std::atomic<int> m_connections;
};
