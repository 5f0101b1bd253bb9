/*
 * Answers HTTP requests on a loopback port with whatever handler the test has set for the path,
 * and keeps each fully read request for the test to look at. One thread accepts connections and
 * starts a worker thread per connection, which reads one request, records it, calls the handler
 * and sends the response with the delays, pauses or cuts it asks for. The routes, the recorded
 * requests and the list of workers are shared under m_mutex. Waits are cut into short steps that
 * watch m_stopping, so that stop() and the destructor don't hang on a slow exchange.
 */
#include "support/HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{
std::string httpLower(std::string text)
{
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // above 127 would be as plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Blanks go at both ends, line ends only at the back; text of nothing but blanks gives an empty
// string.
std::string httpTrim(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::string();
    const size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// The value of a parameter such as name="x" in a header value; empty when absent.
std::string httpHeaderParameter(const std::string& value, const std::string& key, bool* present = nullptr)
{
    // The search runs on a lower-case copy, so the key must come in lower case. The result is cut
    // from the original at the same offsets and keeps its case, which a multipart boundary needs.
    const std::string lower = httpLower(value);
    size_t at = 0;
    while ((at = lower.find(key + "=", at)) != std::string::npos)
    {
        // A whole parameter name, not the tail of another one ("filename" holds "name").
        if (at > 0 && lower[at - 1] != ';' && lower[at - 1] != ' ')
        {
            at += key.size();
            continue;
        }
        size_t from = at + key.size() + 1;
        // Tells a parameter that is there but empty, as in filename="", from one that is absent;
        // both return an empty string.
        if (present)
            *present = true;
        if (from < value.size() && value[from] == '"')
        {
            const size_t end = value.find('"', from + 1);
            return value.substr(from + 1, end == std::string::npos ? std::string::npos : end - from - 1);
        }
        const size_t end = value.find(';', from);
        return httpTrim(value.substr(from, end == std::string::npos ? std::string::npos : end - from));
    }
    if (present)
        *present = false;
    return std::string();
}

// Cuts the body at its boundary lines. A part without the blank line after its headers, or without
// a boundary after its data, ends the parsing, and the parts found before it are returned.
std::vector<HttpTestServer::Part> httpParseMultipart(const std::string& body, const std::string& boundary)
{
    std::vector<HttpTestServer::Part> parts;
    const std::string marker = "--" + boundary;
    size_t at = body.find(marker);
    while (at != std::string::npos)
    {
        at += marker.size();
        // Two dashes right after the marker are the closing boundary, so no part follows.
        if (body.compare(at, 2, "--") == 0)
            break;
        if (body.compare(at, 2, "\r\n") == 0)
            at += 2;
        const size_t headersEnd = body.find("\r\n\r\n", at);
        if (headersEnd == std::string::npos)
            break;
        // The line break before the next marker belongs to the boundary, not to the data.
        // Searching for both together keeps a part's own trailing line breaks intact.
        const size_t next = body.find("\r\n" + marker, headersEnd + 4);
        if (next == std::string::npos)
            break;
        HttpTestServer::Part part;
        const std::string head = body.substr(at, headersEnd - at);
        size_t lineStart = 0;
        while (lineStart < head.size())
        {
            size_t lineEnd = head.find("\r\n", lineStart);
            if (lineEnd == std::string::npos)
                lineEnd = head.size();
            const std::string line = head.substr(lineStart, lineEnd - lineStart);
            const size_t colon = line.find(':');
            if (colon != std::string::npos)
            {
                const std::string name = httpLower(httpTrim(line.substr(0, colon)));
                const std::string value = httpTrim(line.substr(colon + 1));
                if (name == "content-disposition")
                {
                    part.name = httpHeaderParameter(value, "name");
                    // A part counts as a file when it has a filename parameter, even an empty one.
                    part.fileName = httpHeaderParameter(value, "filename", &part.isFile);
                }
                else if (name == "content-type")
                    part.contentType = value;
            }
            lineStart = lineEnd + 2;
        }
        part.data = body.substr(headersEnd + 4, next - headersEnd - 4);
        parts.push_back(part);
        // Skips the line break only, so that the position is on the marker again, as the top of
        // the loop expects.
        at = next + 2;
    }
    return parts;
}

const char* httpReason(int status)
{
    switch (status)
    {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}
}

// The names were lowered when the request was read, so the caller has to ask in lower case. A
// header that did not come gives an empty string.
std::string HttpTestServer::Request::header(const std::string& lowerName) const
{
    const auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
}

HttpTestServer::Response HttpTestServer::text(int status, const std::string& body)
{
    Response response;
    response.status = status;
    response.body = body;
    response.headers.push_back({"Content-Type", "text/plain; charset=utf-8"});
    return response;
}

HttpTestServer::HttpTestServer()
{
    m_default = [](const Request&) { return text(404, "not found"); };
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // So that stop() can hold the port with a socket of its own before the listener goes.
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, so servers of tests running side by side don't
    // collide; getsockname then tells which it was.
    address.sin_port = 0;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0)
        std::abort();
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // Started last, because the thread uses the listener at once.
    m_acceptor = std::thread([this] { acceptLoop(); });
}

HttpTestServer::~HttpTestServer()
{
    // Has to come first: once the acceptor is joined, no new worker can be added behind the swap
    // below.
    stop();
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The workers are taken out under the lock but joined without it. A worker locks the same
        // mutex to record its request, so joining while holding it could wait forever.
        workers.swap(m_workers);
    }
    for (std::thread& worker : workers)
        worker.join();
    if (m_reserved >= 0)
        ::close(m_reserved);
}

std::string HttpTestServer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void HttpTestServer::route(const std::string& path, const Response& response)
{
    route(path, [response](const Request&) { return response; });
}

void HttpTestServer::route(const std::string& path, const Handler& handler)
{
    // Routes may be set while the server runs. A worker copies its handler under this lock, so a
    // change counts for requests looked up afterwards, not for one already being answered.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_routes[path] = handler;
}

void HttpTestServer::setDefault(const Handler& handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_default = handler;
}

std::vector<HttpTestServer::Request> HttpTestServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

size_t HttpTestServer::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.size();
}

// Counts the requests since the server was made, not since this call. A request is recorded before
// its handler runs, so true does not mean that the response has been sent.
bool HttpTestServer::waitForRequests(size_t n, int timeoutMs) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (requestCount() < n)
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void HttpTestServer::stop()
{
    // A second call does nothing, so the destructor can call this after a test already has.
    if (m_stopping.exchange(true))
        return;
    // The acceptor polls the listener, so it must be finished before that socket is closed below.
    // Workers are only told to end here; the destructor joins them.
    if (m_acceptor.joinable())
        m_acceptor.join();
    // A stopped server refuses connections until it is gone: its port is held by a socket that
    // does not listen, bound before the listener closes. Released, the port went to a server of
    // a test running beside, which answered a test of a dead server with its own 404.
    m_reserved = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    // Sharing the port only as the listener does: a socket that may reuse an address could
    // otherwise bind beside one that does not listen.
    ::setsockopt(m_reserved, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(m_port));
    if (::bind(m_reserved, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        ::close(m_reserved);
        // Marks that there is nothing left for the destructor to close.
        m_reserved = -1;
    }
    ::close(m_listener);
    m_listener = -1;
}

void HttpTestServer::acceptLoop()
{
    while (!m_stopping)
    {
        // The wait is limited to 20 ms so that the loop sees m_stopping soon, even when nobody
        // connects.
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        const int socket = ::accept(m_listener, nullptr, nullptr);
        if (socket < 0)
            continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_workers.emplace_back([this, socket] { serve(socket); });
    }
}

// Waits in steps of 5 ms, rounded up: 12 ms takes three steps, about 15 ms. It returns false early
// when the server stops or the client of that socket goes away; a negative socket skips the check
// for the client.
bool HttpTestServer::pause(int ms, int socket) const
{
    for (int waited = 0; waited < ms; waited += 5)
    {
        if (m_stopping || (socket >= 0 && peerClosed(socket)))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !m_stopping;
}

bool HttpTestServer::peerClosed(int socket)
{
    pollfd waiting{socket, POLLIN, 0};
    if (::poll(&waiting, 1, 0) <= 0)
        return false;
    if (waiting.revents & (POLLHUP | POLLERR))
        return true;
    char byte;
    // Peeking leaves the byte in place for a later read. Zero bytes means the client has closed
    // its side; having nothing to read just now does not count as closed.
    const ssize_t n = ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

bool HttpTestServer::sendAll(int socket, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size())
    {
        // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error instead of a SIGPIPE, which would end the test process.
        const ssize_t n = ::send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Runs on a worker thread and owns the socket until it closes it at the end. A request that breaks
// off or times out is neither recorded nor answered.
void HttpTestServer::serve(int socket)
{
    ++m_active;
    std::string input;
    char buffer[4096];
    auto readMore = [&]() {
        pollfd waiting{socket, POLLIN, 0};
        // 250 tries of 20 ms give a silent client about 5 seconds. The count starts anew with each
        // call, so a slow client that keeps sending is not cut off.
        for (int tries = 0; tries < 250 && !m_stopping; ++tries)
        {
            if (::poll(&waiting, 1, 20) > 0)
            {
                const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
                if (n <= 0)
                    return false;
                input.append(buffer, static_cast<size_t>(n));
                return true;
            }
        }
        return false;
    };
    size_t headEnd;
    bool ok = true;
    // The search comes before the read, so nothing more is read once the blank line is in the
    // input, and ok turns false only when a needed read fails.
    while ((headEnd = input.find("\r\n\r\n")) == std::string::npos && (ok = readMore()))
    {
    }
    Request request;
    if (ok)
    {
        const std::string head = input.substr(0, headEnd);
        size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        const size_t space1 = requestLine.find(' ');
        const size_t space2 = requestLine.find(' ', space1 + 1);
        request.method = requestLine.substr(0, space1);
        request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
        // For "GET /a?b=1 HTTP/1.1" the target is "/a?b=1", the path "/a" and the query "b=1".
        // Routes are looked up by the path alone.
        const size_t question = request.target.find('?');
        request.path = request.target.substr(0, question);
        request.query = question == std::string::npos ? std::string() : request.target.substr(question + 1);
        while (lineEnd != std::string::npos && lineEnd < head.size())
        {
            const size_t next = head.find("\r\n", lineEnd + 2);
            const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
            const size_t colon = line.find(':');
            // Lines without a colon are skipped, and a header sent twice keeps its last value.
            if (colon != std::string::npos)
                request.headers[httpLower(httpTrim(line.substr(0, colon)))] = httpTrim(line.substr(colon + 1));
            lineEnd = next;
        }
        // A client that sent this header may hold its body back until it gets the interim answer,
        // so that goes out before the body is read.
        if (httpLower(request.header("expect")) == "100-continue")
            sendAll(socket, "HTTP/1.1 100 Continue\r\n\r\n");
        // The read that completed the headers may have brought the start of the body too; it is
        // kept as the beginning of the input.
        std::string rest = input.substr(headEnd + 4);
        input = rest;
        if (httpLower(request.header("transfer-encoding")).find("chunked") != std::string::npos)
        {
            // Reads chunk by chunk until the last, empty one.
            size_t at = 0;
            while (ok)
            {
                const size_t sizeEnd = input.find("\r\n", at);
                if (sizeEnd == std::string::npos)
                {
                    ok = readMore();
                    continue;
                }
                const size_t size = std::strtoul(input.substr(at, sizeEnd - at).c_str(), nullptr, 16);
                // The whole chunk with its closing line break must be there before it is taken.
                // For "5", CRLF, "hello", CRLF the size line ends at 1, so 1 + 2 + 5 + 2 = 10
                // bytes are needed and the next chunk starts at 10.
                if (input.size() < sizeEnd + 2 + size + 2)
                {
                    ok = readMore();
                    continue;
                }
                request.body += input.substr(sizeEnd + 2, size);
                at = sizeEnd + 2 + size + 2;
                if (size == 0)
                    break;
            }
        }
        else
        {
            // Without a Content-Length the header is empty, which reads as 0 and gives an empty
            // body.
            const size_t length = std::strtoul(request.header("content-length").c_str(), nullptr, 10);
            while (input.size() < length && (ok = readMore()))
            {
            }
            request.body = input.substr(0, length);
        }
        const std::string type = request.header("content-type");
        if (httpLower(type).find("multipart/form-data") != std::string::npos)
            request.parts = httpParseMultipart(request.body, httpHeaderParameter(type, "boundary"));
    }

    Handler handler;
    if (ok)
    {
        // The handler is copied under the lock and called after it is released, so a slow one does
        // not hold up other connections and may itself call methods that lock.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
        const auto it = m_routes.find(request.path);
        handler = it == m_routes.end() ? m_default : it->second;
    }
    if (ok && handler)
    {
        const Response response = handler(request);
        // The delay comes before the first byte. With dropConnection the request is still
        // recorded, handled and delayed, but the connection closes without an answer.
        const bool answering = response.delayMs <= 0 || pause(response.delayMs, socket);
        if (answering && !response.dropConnection)
        {
            std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + httpReason(response.status) +
                               "\r\nConnection: close\r\n";
            for (const auto& header : response.headers)
                head += header.first + ": " + header.second + "\r\n";
            if (response.chunked)
                head += "Transfer-Encoding: chunked\r\n";
            else
            {
                const size_t length = response.body.size() + response.fillerBytes;
                // The announced length can be raised above what is sent but not lowered: 1000
                // announced for a body of 10 bytes makes the client see the connection close 990
                // bytes early.
                head += "Content-Length: " + std::to_string(std::max(response.announcedLength, length)) + "\r\n";
            }
            head += "\r\n";
            bool sending = sendAll(socket, head);
            // Without a chunk size the body goes out in one piece. With 10 bytes and a size of 4
            // the pieces are 4, 4 and 2, with a pause before the second and the third.
            const size_t step = response.chunkSize ? response.chunkSize : std::max<size_t>(response.body.size(), 1);
            for (size_t at = 0; sending && at < response.body.size(); at += step)
            {
                if (at > 0 && response.pauseMs > 0)
                    sending = pause(response.pauseMs, socket);
                const std::string piece = response.body.substr(at, step);
                if (sending && response.chunked)
                {
                    char size[32];
                    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
                    sending = sendAll(socket, size + piece + "\r\n");
                }
                else if (sending)
                    sending = sendAll(socket, piece);
            }
            // One buffer of at most 64 KiB is sent again and again, so a huge body needs little
            // memory: 150000 bytes go out as 65536, 65536 and 18928.
            const std::string filler(std::min<size_t>(response.fillerBytes, 65536), 'f');
            for (size_t left = response.fillerBytes; sending && left > 0;)
            {
                const size_t piece = std::min(left, filler.size());
                if (response.chunked)
                {
                    char size[32];
                    std::snprintf(size, sizeof size, "%zx\r\n", piece);
                    sending = sendAll(socket, size + filler.substr(0, piece) + "\r\n");
                }
                else
                    sending = sendAll(socket, filler.substr(0, piece));
                left -= piece;
            }
            // The empty chunk ends the body, so it is sent only when all before it went out.
            if (sending && response.chunked)
                sendAll(socket, "0\r\n\r\n");
            // Keeps the connection open after a complete response, until the time is up, the
            // client closes or the server stops.
            if (sending && response.holdMs > 0)
                pause(response.holdMs, socket);
        }
    }
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
    // Lowered after the socket is closed, so a connection counts as active until then.
    --m_active;
}
