#pragma once

// A loopback HTTP server for the targets of the readers of server replies: every connection
// it takes gets the reply bytes of the current input and is then closed. It answers from a
// thread of its own for the whole run, so a redirection back to it is answered too.

#include "foundation/common/DirHelper.h"

#include <wx/string.h>
#include <wx/utils.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

// The reply an input stands for. Byte 0 bit 0 set: the rest is the whole reply as the server
// sends it. Clear: byte 1 picks the status, the text up to the first NUL after it gives header
// lines, the rest is the body; a "Content-Length" of the body's size follows unless byte 0
// bit 1 is set.
inline std::string fuzzHttpReply(const uint8_t* data, size_t size)
{
    if (size == 0)
        return std::string();
    if ((data[0] & 1) != 0)
        return std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    static const int kStatuses[] = {200, 200, 200, 200, 404, 403, 500, 204, 206, 301, 302, 100, 199, 600, 0, 999};
    const int status = size > 1 ? kStatuses[data[1] & 15] : 200;
    size_t at = size > 1 ? 2 : 1;
    std::string headers;
    while (at < size && data[at] != 0)
    {
        const char c = static_cast<char>(data[at++]);
        headers += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    const std::string body = at < size ? std::string(reinterpret_cast<const char*>(data + at + 1), size - at - 1)
                                       : std::string();
    std::string reply = "HTTP/1.1 " + std::to_string(status) + " Fuzz\r\nConnection: close\r\n";
    if (!headers.empty())
        reply += headers + "\r\n";
    if ((data[0] & 2) == 0)
        reply += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return reply + "\r\n" + body;
}

// The body the structured form of an input carries, for the checks of the targets.
inline std::string fuzzHttpBody(const uint8_t* data, size_t size)
{
    size_t at = size > 1 ? 2 : 1;
    while (at < size && data[at] != 0)
        ++at;
    return at < size ? std::string(reinterpret_cast<const char*>(data + at + 1), size - at - 1) : std::string();
}

// True for a structured input of an informational status (100, 199): a client reads what
// follows its header as the next reply.
inline bool fuzzHttpInformational(const uint8_t* data, size_t size)
{
    return size >= 2 && (data[0] & 1) == 0 && ((data[1] & 15) == 11 || (data[1] & 15) == 12);
}

// True for a structured input the checks can judge: status 200, no header lines of its own
// (which could change the length or the encoding) and a length given.
inline bool fuzzHttpPlainOk(const uint8_t* data, size_t size)
{
    return size >= 2 && (data[0] & 3) == 0 && (data[1] & 15) <= 3 && (size == 2 || data[2] == 0);
}

class FuzzHttpServer
{
public:
    FuzzHttpServer()
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(m_socket, 16) != 0 || getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~FuzzHttpServer()
    {
        m_stopping = true;
        m_thread.join();
        close(m_socket);
    }
    FuzzHttpServer(const FuzzHttpServer&) = delete;
    FuzzHttpServer& operator=(const FuzzHttpServer&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

    // Every connection from now on gets the reply. The client of the last input has read its
    // reply to the end, so no connection of it is still being answered.
    void setReply(const std::string& reply)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_reply = reply;
    }

private:
    void run()
    {
        while (!m_stopping)
        {
            pollfd waiting{m_socket, POLLIN, 0};
            if (poll(&waiting, 1, 10) <= 0)
                continue;
            const int connection = accept(m_socket, nullptr, nullptr);
            if (connection < 0)
                continue;
            answer(connection);
            close(connection);
        }
    }

    // Reads the request (its headers and the body its length names), then sends the reply.
    void answer(int connection)
    {
        std::string request;
        size_t headersEnd = std::string::npos;
        size_t wanted = 0;
        bool continued = false;
        char buffer[4096];
        while (true)
        {
            if (headersEnd != std::string::npos && request.size() >= headersEnd + wanted)
                break;
            pollfd readable{connection, POLLIN, 0};
            if (poll(&readable, 1, 2000) <= 0)
                break;
            const ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
            if (got <= 0)
                break;
            request.append(buffer, static_cast<size_t>(got));
            if (headersEnd == std::string::npos && (headersEnd = request.find("\r\n\r\n")) != std::string::npos)
            {
                headersEnd += 4;
                const std::string head = request.substr(0, headersEnd);
                const size_t length = head.find("Content-Length: ");
                if (length != std::string::npos)
                    wanted = std::strtoul(head.c_str() + length + 16, nullptr, 10);
                if (!continued && head.find("Expect: 100-continue") != std::string::npos)
                {
                    continued = true;
                    static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
                    send(connection, kContinue, sizeof(kContinue) - 1, MSG_NOSIGNAL);
                }
            }
        }
        std::string reply;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            reply = m_reply;
        }
        size_t sent = 0;
        while (sent < reply.size())
        {
            const ssize_t put = send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (put <= 0)
                break;
            sent += static_cast<size_t>(put);
        }
        shutdown(connection, SHUT_WR);
    }

    int m_socket = -1;
    int m_port = 0;
    std::mutex m_lock;
    std::string m_reply;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

// No proxy of the environment stands between a target and its loopback server.
inline void dropProxyEnvironment()
{
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
        unsetenv(name);
}

// The program tree of the run under its temporary directory, with its settings folder, so
// that reads of the program settings find the run's own files.
inline void initHttpFuzzTree(const wxString& root)
{
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(root);
    DirHelper::makePath(DirHelper::getDir(DirHelper::DIR_CONFIG));
}
