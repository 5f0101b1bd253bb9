#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A plain HTTP/1.1 server on 127.0.0.1 and a free port, for tests of the program's web code.
// Each route answers with a fixed or computed response; every request is recorded with its
// headers, body and multipart parts. One thread per connection; each answer closes it.
class HttpTestServer
{
public:
    struct Part
    {
        std::string name;
        // Present only for file parts.
        std::string fileName;
        bool isFile = false;
        std::string contentType;
        std::string data;
    };

    struct Request
    {
        std::string method;
        // The path and the query as the request line gave them.
        std::string target;
        std::string path;
        std::string query;
        // Header names in lower case.
        std::map<std::string, std::string> headers;
        std::string body;
        std::vector<Part> parts;

        std::string header(const std::string& lowerName) const;
    };

    struct Response
    {
        int status = 200;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        // Sent in chunks of chunkSize without Content-Length.
        bool chunked = false;
        // Pieces of this size with a pause between them, for slow answers (0: all at once).
        size_t chunkSize = 0;
        int pauseMs = 0;
        // A Content-Length larger than the body, then the connection is closed: a cut answer.
        size_t announcedLength = 0;
        // After the body this many 'f' bytes, made as they are sent and never held whole: an
        // answer of any size. Counted in the Content-Length unless chunked.
        size_t fillerBytes = 0;
        // Sends nothing at all and closes, a server that dies mid-request.
        bool dropConnection = false;
        // After the body the connection stays open this long, or until the client goes: with
        // announcedLength, a size announced and never sent.
        int holdMs = 0;
        // Nothing at all is sent for this long, or until the client goes: a server that has
        // taken the request and not begun to answer.
        int delayMs = 0;
    };

    using Handler = std::function<Response(const Request&)>;

    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;

    // By path (without the query); the default route answers 404 "not found".
    void route(const std::string& path, const Response& response);
    void route(const std::string& path, const Handler& handler);
    void setDefault(const Handler& handler);

    std::vector<Request> requests() const;
    size_t requestCount() const;
    // Until at least n requests have been recorded; whether they were.
    bool waitForRequests(size_t n, int timeoutMs = 5000) const;
    // Connections whose answer is still being sent.
    int activeConnections() const { return m_active.load(); }

    // Closes the listener: later connections are refused, and the port stays taken until the
    // server is gone, so no other server takes it meanwhile. Running answers end early.
    void stop();

    static Response text(int status, const std::string& body);

private:
    void acceptLoop();
    void serve(int socket);
    bool sendAll(int socket, const std::string& data);
    // False once the server stops or the client has closed the socket.
    bool pause(int ms, int socket = -1) const;
    static bool peerClosed(int socket);

    int m_listener = -1;
    int m_reserved = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_active{0};
    std::thread m_acceptor;
    mutable std::mutex m_mutex;
    std::vector<std::thread> m_workers;
    std::map<std::string, Handler> m_routes;
    Handler m_default;
    std::vector<Request> m_requests;
};
