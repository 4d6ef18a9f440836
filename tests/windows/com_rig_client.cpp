// SPDX-License-Identifier: GPL-3.0-or-later
#include "com_rig_client.h"

#include <winsock2.h>

#include <cstdlib>

namespace comrig {

namespace {

// Talks to the rig over one loopback TCP connection, a line of text out and a line back. The first
// request connects to the port in COM_RIG_PORT; the static keeps the result, so a failure is not
// retried and later requests return empty at once.
SOCKET connectOnce() {
    static SOCKET rig = [] {
        WSADATA data{};
        const char* port = std::getenv("COM_RIG_PORT");
        if (port == nullptr || WSAStartup(MAKEWORD(2, 2), &data) != 0) return INVALID_SOCKET;
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<u_short>(std::atoi(port)));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            closesocket(s);
            return INVALID_SOCKET;
        }
        return s;
    }();
    return rig;
}

}  // namespace

std::string ask(const std::string& request) {
    const SOCKET rig = connectOnce();
    if (rig == INVALID_SOCKET) return {};
    const std::string line = request + "\n";
    // One call may take only part of the line. The :: is needed because comrig::send hides the
    // socket function.
    for (std::size_t sent = 0; sent < line.size();) {
        const int n = ::send(rig, line.data() + sent, static_cast<int>(line.size() - sent), 0);
        if (n <= 0) return {};
        sent += static_cast<std::size_t>(n);
    }
    std::string reply;
    char c = 0;
    while (recv(rig, &c, 1, 0) == 1 && c != '\n') reply.push_back(c);
    return reply;
}

void send(const std::string& port, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Hex keeps a line break in the data from ending the request: 0x0a travels as "0a".
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    ask("send " + port + " " + hex);
}

unsigned char streamByte(std::size_t index) {
    // The second term shifts each block of 256, so index 0 gives 0 but index 256 gives 1.
    return static_cast<unsigned char>((index * 7 + index / 256) % 256);
}

}  // namespace comrig
