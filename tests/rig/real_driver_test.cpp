// SPDX-License-Identifier: GPL-3.0-or-later
// librs232.so on real serial drivers: Linux's 8250 driver on an emulated 16550 UART, and the
// ftdi_sio driver on QEMU's emulated FTDI-type USB adapter, in a small Linux guest. The guest
// boots once for all the cases; COM1 and COM3 are its ttyS1, COM2 and COM4 its ttyUSB0.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <thread>

#include "byte_sequence.h"
#include "guest.h"
#include "rs232.h"

namespace {

using Fields = std::map<std::string, std::string>;

rig::Guest* guest = nullptr;

constexpr int kUart = 1, kUsb = 2;

std::string open(int port, long baud, int parity = 0, int bits = 8, int stop = 0) {
    return guest->command("open " + std::to_string(port) + " " + std::to_string(baud) + " " +
                          std::to_string(parity) + " " + std::to_string(bits) + " " +
                          std::to_string(stop))["value"];
}
Fields settings(int port) { return guest->command("settings " + std::to_string(port)); }
void closePort(int port) { guest->command("close " + std::to_string(port)); }

std::string sequence(std::uint32_t seed, std::size_t count) {
    ByteSequence bytes(seed);
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(static_cast<char>(bytes.next()));
    return out;
}

// The last value QEMU's 16550 model was given for `what` (baudrate, parity, data, stop).
std::string lastUartParameter(const std::string& what) {
    const auto lines = guest->traced("serial_update_parameters");
    if (lines.empty()) return "none";
    const std::string& line = lines.back();
    const auto at = line.find(what + "=");
    if (at == std::string::npos) return "none";
    const auto from = at + what.size() + 1;
    std::string value = line.substr(from, line.find(' ', from) - from);
    std::erase(value, '\'');
    return value;
}

struct Framing {
    int bits, parity, stop;
};

std::string describe(const Framing& f) {
    static const char* parities[] = {"none", "odd", "even", "mark", "space"};
    return std::to_string(f.bits) + " bits, parity " + parities[f.parity] + ", stop code " +
           std::to_string(f.stop);
}

TEST(Uart8250, EveryFramingIsAppliedAndReadBack) {
    for (int bits = 5; bits <= 8; ++bits)
        for (int parity = 0; parity <= 4; ++parity)
            for (int stop = 0; stop <= 2; ++stop) {
                const Framing framing{bits, parity, stop};
                SCOPED_TRACE(describe(framing));
                guest->markTrace();
                ASSERT_EQ(open(kUart, 9600, parity, bits, stop), "1");
                Fields seen = settings(kUart);
                EXPECT_EQ(seen["data"], std::to_string(bits));
                EXPECT_EQ(seen["parenb"], parity == 0 ? "0" : "1");
                EXPECT_EQ(seen["parodd"], parity == 1 || parity == 3 ? "1" : "0");
                EXPECT_EQ(seen["cmspar"], parity >= 3 ? "1" : "0");
                EXPECT_EQ(seen["cstopb"], stop == 0 ? "0" : "1");
                // What the UART's line-control register was given. QEMU's trace tells odd from
                // even but not stick parity: mark (odd|stick) shows as O, space as E.
                EXPECT_EQ(lastUartParameter("data"), std::to_string(bits));
                EXPECT_EQ(lastUartParameter("parity"), std::string(1, "NOEOE"[parity]));
                EXPECT_EQ(lastUartParameter("stop"), stop == 0 ? "1" : "2");
                closePort(kUart);
            }
}

TEST(Uart8250, StandardRatesAreExactWithTheirClassicCode) {
    const std::pair<long, int> rates[] = {{300, 7},      {600, 8},      {1200, 9},   {2400, 11},
                                          {4800, 12},    {9600, 13},    {19200, 14}, {38400, 15},
                                          {57600, 4097}, {115200, 4098}};
    for (const auto& [rate, code] : rates) {
        SCOPED_TRACE("rate " + std::to_string(rate));
        guest->markTrace();
        ASSERT_EQ(open(kUart, rate), "1");
        Fields seen = settings(kUart);
        EXPECT_EQ(seen["ospeed"], std::to_string(rate));
        EXPECT_EQ(seen["code"], std::to_string(code));  // what stty -F shows
        EXPECT_EQ(lastUartParameter("baudrate"), std::to_string(rate));
        closePort(kUart);
    }
}

TEST(Uart8250, RatesTheUartMakesWithin2PercentAreAcceptedOthersRefused) {
    // The 16550's base clock is 115200 × 16: a rate is 115200 divided by a whole number.
    const std::pair<long, const char*> rates[] = {
        {7200, "1"},  {28800, "1"},  {16457, "1"},  // 115200/7 = 16457.1
        {14000, "0"}, {16000, "0"},  {56000, "0"},  {64000, "0"},
        {76800, "0"}, {100000, "0"}, {230400, "0"}, {1000000, "0"}};  // beyond the base clock
    for (const auto& [rate, result] : rates) {
        SCOPED_TRACE("rate " + std::to_string(rate));
        EXPECT_EQ(open(kUart, rate), result);
        closePort(kUart);
    }
}

TEST(UsbAdapter, StandardRatesAreExactAndWhatTheChipCantMakeIsRefused) {
    for (long rate :
         {300L, 600L, 1200L, 2400L, 4800L, 9600L, 19200L, 38400L, 57600L, 115200L, 250000L}) {
        SCOPED_TRACE("rate " + std::to_string(rate));
        guest->markTrace();
        ASSERT_EQ(open(kUsb, rate), "2");
        EXPECT_EQ(settings(kUsb)["ospeed"], std::to_string(rate));
        // The chip's own rate, from the divisor that the driver gave it.
        const auto baud = guest->traced("usb_serial_set_baud");
        ASSERT_FALSE(baud.empty());
        const long made = std::stol(baud.back().substr(baud.back().rfind(' ') + 1));
        EXPECT_NEAR(static_cast<double>(made) / rate, 1.0, 0.02) << "the chip makes " << made;
        closePort(kUsb);
    }
    for (long rate : {4000000L, 12000000L}) {  // beyond its 3 Mbaud
        SCOPED_TRACE("rate " + std::to_string(rate));
        EXPECT_EQ(open(kUsb, rate), "0");
        closePort(kUsb);
    }
}

void expectArrival(int port, int farEnd, std::uint32_t seed, std::size_t count, long pace) {
    ASSERT_EQ(open(port, 115200), std::to_string(port));
    std::thread sender([&] { rig::Guest::send(farEnd, sequence(seed, count), pace); });
    Fields got = guest->command("expect " + std::to_string(port) + " " + std::to_string(count) +
                                    " " + std::to_string(seed) + " 60000",
                                90000);
    sender.join();
    EXPECT_EQ(got["got"], std::to_string(count));
    EXPECT_EQ(got["wrong"], "-1") << "the first byte that differs";
    closePort(port);
}

TEST(BothDevices, AllByteValuesAndRandomBytesArriveInOrder) {
    for (const auto& [port, name] : {std::pair{kUart, "16550"}, std::pair{kUsb, "USB"}}) {
        SCOPED_TRACE(name);
        expectArrival(port, port == kUart ? guest->uart() : guest->usb(), 0, 4 * 256, 0);
        expectArrival(port, port == kUart ? guest->uart() : guest->usb(), 12345, 4096, 0);
    }
}

TEST(Uart8250, TenSecondsAt115200LoseNothing) {
    expectArrival(kUart, guest->uart(), 777, 115200, 11520);
}

TEST(Uart8250, DtrAndRtsAreUpWhileOpenStayUpAcrossNewSettingsAndDropOnClose) {
    // The modem control register is offset 4; DTR is its bit 0, RTS bit 1.
    const auto mcrWrites = [] {
        std::vector<int> values;
        for (const std::string& line : guest->traced("serial_write"))
            if (line.find("addr 0x04") != std::string::npos)
                values.push_back(std::stoi(line.substr(line.rfind("0x") + 2), nullptr, 16));
        return values;
    };
    ASSERT_EQ(open(kUart, 9600), "1");
    Fields seen = settings(kUart);
    EXPECT_EQ(seen["dtr"], "1");
    EXPECT_EQ(seen["rts"], "1");

    guest->markTrace();
    ASSERT_EQ(open(kUart, 19200, 2, 7, 0), "1");  // new settings on the open port
    for (int mcr : mcrWrites()) EXPECT_EQ(mcr & 3, 3) << "the new settings dropped DTR or RTS";
    EXPECT_EQ(settings(kUart)["dtr"], "1");

    guest->markTrace();
    closePort(kUart);
    const auto afterClose = mcrWrites();
    ASSERT_FALSE(afterClose.empty());
    EXPECT_EQ(afterClose.back() & 3, 0) << "DTR and RTS after the close";
}

TEST(BothDevices, ASecondOpenWhileTheLibraryHoldsThePortIsRefused) {
    for (const auto& [port, other] : {std::pair{kUart, 3}, std::pair{kUsb, 4}}) {
        SCOPED_TRACE("COM" + std::to_string(port));
        ASSERT_EQ(open(port, 9600), std::to_string(port));
        Fields second =
            guest->command("second " + std::to_string(port) + " " + std::to_string(other));
        EXPECT_EQ(second["opencom"], "0") << "as root, through the library";
        EXPECT_EQ(second["user_errno"], std::to_string(EBUSY)) << "as an ordinary user";
        closePort(port);
        EXPECT_EQ(open(other, 9600), std::to_string(other)) << "once the first has let go";
        closePort(other);
    }
}

// Calls READBYTE (through "idle") until the port's state is `wanted`, or a generous wait ran out.
std::string waitForState(int port, const std::string& wanted) {
    std::string state;
    for (int attempt = 0; attempt < 60; ++attempt) {
        state = guest->command("state " + std::to_string(port))["state"];
        if (state == wanted) break;
        guest->command("idle " + std::to_string(port) + " 500");
    }
    return state;
}

void unplugAndReplug(int port) {
    ASSERT_EQ(open(port, 9600), std::to_string(port));
    rig::Guest::send(guest->usb(), sequence(0, 100));
    EXPECT_EQ(guest->command("expect " + std::to_string(port) + " 100 0 10000")["got"], "100");

    guest->monitor("device_del adapter");
    Fields gone = guest->command("idle " + std::to_string(port) + " 2000");
    EXPECT_EQ(gone["bytes"], "0");
    EXPECT_LT(std::stol(gone["longest_call_us"]), 100000) << "READBYTE must not wait";
    Fields state = guest->command("state " + std::to_string(port));
    EXPECT_EQ(state["state"], std::to_string(RS232_GONE));
    EXPECT_EQ(state["error"], std::to_string(RS232_DISCONNECTED));

    // Into the same socket: QEMU would otherwise take the next free one, another socket.
    guest->monitor("device_add usb-serial,chardev=usb,id=adapter,port=1");
    ASSERT_EQ(guest->command("device /dev/ttyUSB0 30000")["present"], "1");
    ASSERT_EQ(waitForState(port, std::to_string(RS232_OPEN)), std::to_string(RS232_OPEN))
        << "the port did not come back by itself";
    EXPECT_EQ(settings(port)["ospeed"], "9600") << "with its settings";
    rig::Guest::send(guest->usb(), sequence(12345, 100));
    EXPECT_EQ(guest->command("expect " + std::to_string(port) + " 100 12345 10000")["got"], "100");
    closePort(port);
    EXPECT_EQ(open(port, 9600), std::to_string(port)) << "a later open works";
    closePort(port);
}

TEST(UsbAdapter, UnpluggedWhileOpenGivesMinusOneAtOnceAndComesBackByItself) {
    unplugAndReplug(kUsb);
}

// Another adapter of the same make, plugged into the socket the port's adapter was pulled from,
// gets its ttyUSB0: it is not taken for the port's own, which is when it comes back.
TEST(UsbAdapter, AnotherAdapterInItsPlaceIsNotTakenForIt) {
    ASSERT_EQ(open(kUsb, 4800), std::to_string(kUsb));
    guest->monitor("device_del adapter");
    guest->command("idle " + std::to_string(kUsb) + " 1000");
    guest->monitor("device_add usb-serial,chardev=usb,id=adapter,port=1,serial=OTHER-0001");
    ASSERT_EQ(guest->command("device /dev/ttyUSB0 30000")["present"], "1");
    guest->command("idle " + std::to_string(kUsb) + " 3000");  // a dozen looks
    Fields state = guest->command("state " + std::to_string(kUsb));
    EXPECT_EQ(state["state"], std::to_string(RS232_GONE));
    EXPECT_EQ(state["error"], std::to_string(RS232_DISCONNECTED));
    EXPECT_EQ(settings(kUsb)["ospeed"], "9600") << "the other adapter was set up";

    guest->monitor("device_del adapter");
    guest->command("idle " + std::to_string(kUsb) + " 1000");
    guest->monitor("device_add usb-serial,chardev=usb,id=adapter,port=1");
    ASSERT_EQ(guest->command("device /dev/ttyUSB0 30000")["present"], "1");
    EXPECT_EQ(waitForState(kUsb, std::to_string(RS232_OPEN)), std::to_string(RS232_OPEN))
        << "its own adapter did not come back";
    EXPECT_EQ(settings(kUsb)["ospeed"], "4800");
    closePort(kUsb);
}

// Each close puts the line back as the library found it, also after new settings on the open
// port: the next program, or a getty on the port, gets the line it had.
TEST(BothDevices, TheLineIsLeftAsItWasFound) {
    for (const int port : {kUart, kUsb}) {
        SCOPED_TRACE("COM" + std::to_string(port));
        const Fields found = settings(port);
        const long other = found.at("ospeed") == "1200" ? 2400 : 1200;
        ASSERT_EQ(open(port, other, 2, 7, 2), std::to_string(port));
        ASSERT_EQ(settings(port)["ospeed"], std::to_string(other));
        ASSERT_EQ(open(port, 4800, 1, 8, 0), std::to_string(port));
        closePort(port);
        const Fields left = settings(port);
        for (const char* field : {"ospeed", "code", "data", "parenb", "parodd", "cstopb"})
            EXPECT_EQ(left.at(field), found.at(field)) << field;
    }
}

// The guest's console is its ttyS0, which carries this rig's own commands.
TEST(Uart8250, TheSystemConsoleIsRefusedAndLeftAlone) {
    guest->command("map 5 /dev/ttyS0");
    const Fields found = settings(5);
    EXPECT_EQ(open(5, 1200), "0");
    EXPECT_EQ(guest->command("state 5")["error"], std::to_string(RS232_CONSOLE));
    EXPECT_EQ(settings(5).at("ospeed"), found.at("ospeed"));
}

TEST(Discovery, ComNumbersAreTheRealUartsThenTheAdapter) {
    // The guest's ttyS0 (its console) and ttyS1 have a UART, ttyS2 and ttyS3 none.
    for (int port = 1; port <= 4; ++port) guest->command("unmap " + std::to_string(port));
    Fields devices = guest->command("devices");
    EXPECT_EQ(devices["com1"], "/dev/ttyS0");
    EXPECT_EQ(devices["com2"], "/dev/ttyS1");
    EXPECT_EQ(devices["com3"], "/dev/ttyUSB0");
    EXPECT_EQ(devices["com4"], "none");
    // What a tooltip calls them: the PC's own ports, and the adapter by what QEMU's model of it
    // says of itself over USB.
    Fields adapters = guest->command("adapters");
    EXPECT_EQ(adapters["com1"], std::to_string(RS232_KIND_BUILT_IN) + ":");
    EXPECT_EQ(adapters["com2"], std::to_string(RS232_KIND_BUILT_IN) + ":");
    EXPECT_EQ(adapters["com3"], std::to_string(RS232_KIND_USB) + ":QEMU_USB_SERIAL_(QEMU)");
    EXPECT_EQ(adapters["com4"], std::to_string(RS232_KIND_NONE) + ":");
    // The adapter found by its socket comes back after a replug as well.
    unplugAndReplug(3);
}

// Last, over everything the cases above did.
TEST(BothDevices, NothingWasEverTransmitted) {
    EXPECT_EQ(rig::Guest::sentByGuest(guest->uart()).size(), 0u);
    EXPECT_EQ(rig::Guest::sentByGuest(guest->usb()).size(), 0u);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<rig::Guest> booted;
    try {
        booted = std::make_unique<rig::Guest>(rig::buildGuest());
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "the rig's guest did not start: %s\n", failure.what());
        return 1;
    }
    guest = booted.get();
    std::printf("guest up under %s\n", guest->accelerator().c_str());
    // The adapter shows up once its enumeration is through, a moment after the boot.
    if (guest->command("device /dev/ttyUSB0 30000")["present"] != "1") {
        std::fprintf(stderr, "the guest has no ttyUSB0\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
