/*
 * Opens TCP or UDP connections within a time limit, sends over them and tells when the peer has
 * gone. resolveAddress fills a SocketAddress, from which connectSocket makes a connected,
 * non-blocking socket; the caller holds it as an opaque Socket pointer until closeSocket. Several
 * steps set or preserve Winsock's last-error value, so that the reason for a failure survives the
 * cleanup.
 */
#include "os/os.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <chrono>
#include <cstring>

namespace std32::os {

namespace {

// Winsock is started once, by the first socket service a process uses, and left running for
// the process's life: a stop at unload would race with another user of the process's Winsock.
[[nodiscard]] bool winsockStarted() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

SOCKET socketOf(Socket* socket) {
    return static_cast<SOCKET>(reinterpret_cast<std::uintptr_t>(socket)) - 1;
}

// Stored plus one, so that a valid socket of value 0 is never a null pointer.
Socket* pointerOf(SOCKET socket) {
    return reinterpret_cast<Socket*>(static_cast<std::uintptr_t>(socket) + 1);
}

timeval timeValue(unsigned milliseconds) {
    timeval value;
    value.tv_sec = static_cast<long>(milliseconds / 1000);
    // The remainder goes into microseconds: 1500 ms gives 1 second and 500000 microseconds.
    value.tv_usec = static_cast<long>(milliseconds % 1000 * 1000);
    return value;
}

// Waits until the socket can be written to (or has failed); false after timeoutMs.
[[nodiscard]] bool waitWritable(SOCKET socket, unsigned timeoutMs) {
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(socket, &writable);
    // Windows reports a failed non-blocking connect in the exception set, not the writable one;
    // without it a refused connection would wait out the whole timeout.
    FD_SET(socket, &failed);
    timeval timeout = timeValue(timeoutMs);
    int ready = select(0, nullptr, &writable, &failed, &timeout);
    // A select that runs out of time sets no error itself.
    if (ready == 0)
        WSASetLastError(WSAETIMEDOUT);
    return ready > 0 && FD_ISSET(socket, &writable);
}

// Whether a connection begun without blocking was made within timeoutMs.
[[nodiscard]] bool connectionMade(SOCKET socket, unsigned timeoutMs) {
    if (!waitWritable(socket, timeoutMs)) {
        int error = 0;
        int length = sizeof error;
        // The result of a background connect is kept on the socket, so it is copied to the last
        // error. After a mere timeout it is 0, and the code set by waitWritable stands.
        if (getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) ==
                0 &&
            error != 0)
            WSASetLastError(error);
        return false;
    }
    return true;
}

} // namespace

bool resolveAddress(const char* host, std::uint16_t port, bool stream, SocketAddress& address) {
    if (!winsockStarted())
        return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = stream ? SOCK_STREAM : SOCK_DGRAM;
    hints.ai_protocol = stream ? IPPROTO_TCP : IPPROTO_UDP;
    addrinfo* found = nullptr;
    int error = getaddrinfo(host, std::to_string(port).c_str(), &hints, &found);
    if (error != 0) {
        // getaddrinfo returns its error; storing it lets this failure be read like the others.
        WSASetLastError(error);
        return false;
    }
    // Only the first address found is used.
    bool fits = found->ai_addrlen <= sizeof address.bytes;
    if (fits) {
        std::memcpy(address.bytes, found->ai_addr, found->ai_addrlen);
        address.length = static_cast<int>(found->ai_addrlen);
        address.family = found->ai_family;
    } else {
        WSASetLastError(WSAEFAULT);
    }
    freeaddrinfo(found);
    return fits;
}

Socket* connectSocket(const SocketAddress& address, bool stream, unsigned timeoutMs) {
    if (!winsockStarted())
        return nullptr;
    SOCKET opened = socket(address.family, stream ? SOCK_STREAM : SOCK_DGRAM,
                           stream ? IPPROTO_TCP : IPPROTO_UDP);
    if (opened == INVALID_SOCKET)
        return nullptr;
    u_long nonBlocking = 1;
    const auto* peer = reinterpret_cast<const sockaddr*>(address.bytes);
    // Without blocking, connect returns at once with WSAEWOULDBLOCK, so timeoutMs bounds the wait.
    // The socket stays non-blocking afterwards, which sendAll relies on.
    bool connected = ioctlsocket(opened, FIONBIO, &nonBlocking) == 0 &&
                     (connect(opened, peer, address.length) == 0 ||
                      (WSAGetLastError() == WSAEWOULDBLOCK && connectionMade(opened, timeoutMs)));
    if (!connected) {
        // closesocket can replace the last error, so it is saved across the call.
        int error = WSAGetLastError();
        closesocket(opened);
        WSASetLastError(error);
        return nullptr;
    }
    return pointerOf(opened);
}

bool sendAll(Socket* socket, std::string_view bytes, unsigned timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole text, and partial sends do not renew it: with 5000 ms allowed
    // and 3000 spent, the next wait lasts at most 2000.
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    SOCKET target = socketOf(socket);
    while (!bytes.empty()) {
        int sent = send(target, bytes.data(), static_cast<int>(bytes.size()), 0);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK)
            return false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !waitWritable(target, static_cast<unsigned>(left.count())))
            return false;
    }
    return true;
}

bool peerHasClosed(Socket* socket) {
    SOCKET target = socketOf(socket);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(target, &readable);
    timeval now = timeValue(0);
    // A zero timeout only polls. With nothing to read, the connection counts as open.
    if (select(0, &readable, nullptr, nullptr, &now) <= 0)
        return false;
    char byte;
    // Peeking leaves a waiting byte in the queue for a later read. A result of 0 is an orderly
    // close, and an error counts as closed too.
    return recv(target, &byte, 1, MSG_PEEK) <= 0;
}

void closeSocket(Socket* socket) {
    closesocket(socketOf(socket));
}

std::uint32_t processId() {
    return GetCurrentProcessId();
}

} // namespace std32::os
