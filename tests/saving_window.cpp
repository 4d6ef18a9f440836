// SPDX-License-Identifier: GPL-3.0-or-later
// The real window (offscreen) on the real librs232.so, for the test that kills a save part way:
// it receives MEGABYTES of values on a pseudo-terminal, prints "ready", and then saves to
// DATA.TXT in its working folder over and over, until it is killed.
//
// saving_window MEGABYTES
#include <QApplication>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "form1.h"
#include "form1_tick.h"
#include "pseudo_terminal.h"
#include "rs232_library.h"
#include "saving_window.h"
#include "test_bytes.h"

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 8;
    testpty::Pty device;
    testpty::mapPort(1, device.devicePath());
    serial::Rs232Library library;
    hold::ReceivedHold received;
    form::Form1 form(received, library);
    form.findChild<QPushButton*>("Command1")->click();
    const std::string sent = valuesToSend(megabytes << 20);
    std::thread writer = device.sendFromAnotherThread(sent, 4096);
    const std::size_t expected = asReceived(sent).size();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (form.receivedText().size() < expected && std::chrono::steady_clock::now() < giveUp)
        tickTimer1(form);
    writer.join();
    if (form.receivedText().size() != expected) return 1;
    std::puts("ready");
    std::fflush(stdout);
    auto* save = form.findChild<QPushButton*>("Command5");
    for (;;) save->click();
}
