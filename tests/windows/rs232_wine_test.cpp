// SPDX-License-Identifier: GPL-3.0-or-later
// RS232.dll under Wine, against COM3 and COM12 that com_rig.py makes of pseudo-terminals and
// feeds from the Linux side.
#include "rs232.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "com_rig_client.h"
#include "receive_bytes.h"
#include "wait_until.h"

namespace {

using namespace std::chrono_literals;

// RS232_COM<port> for the library; an empty `name` takes it away.
void mapPort(int port, const std::string& name) {
    const std::wstring variable = L"RS232_COM" + std::to_wstring(port);
    const std::wstring value(name.begin(), name.end());
    SetEnvironmentVariableW(variable.c_str(), name.empty() ? nullptr : value.c_str());
}

// Waits until port `port` reaches `state`, or a generous wait ran out; reading as a program
// does, since the reads notice a device that went and look for it to come back.
bool reachesState(std::int16_t port, std::int16_t state) {
    return waitUntil(
        [&] {
            if (RS232_STATE(port) == state) return true;
            READBYTE(port);
            return false;
        },
        10s, 10ms);
}

// Goes on reading, as the program does every tick, for `duration`: a wait for nothing.
void keepReading(std::int16_t port, std::chrono::milliseconds duration) {
    waitUntil(
        [&] {
            READBYTE(port);
            return false;
        },
        duration, 10ms);
}

std::string deviceOf(std::int16_t port) {
    char name[256];
    RS232_DEVICE(port, name, sizeof name);
    return name;
}

// Stands in for what Windows lists in SERIALCOMM while the test runs, and puts Wine's list back
// after. Wine lists every port of its prefix, the machine's own ttyS ones too, and keeps them
// listed while a pty is gone; Windows lists what is plugged in. (Under Windows the key is not
// writable without an administrator.)
class ListedPorts {
public:
    explicit ListedPorts(const std::vector<std::string>& names) {
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key_, nullptr);
        for (;;) {
            wchar_t name[256], data[256];
            DWORD nameLength = 256, dataBytes = sizeof data;
            if (RegEnumValueW(key_, 0, name, &nameLength, nullptr, nullptr,
                              reinterpret_cast<BYTE*>(data), &dataBytes) != ERROR_SUCCESS)
                break;
            saved_.push_back({name, std::wstring(data, dataBytes / sizeof(wchar_t))});
            RegDeleteValueW(key_, name);
        }
        for (const std::string& name : names) list(name);
    }
    ~ListedPorts() {
        for (const std::string& name : listed_) unlist(name);
        for (const auto& [name, data] : saved_)
            RegSetValueExW(key_, name.c_str(), 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(data.data()),
                           static_cast<DWORD>(data.size() * sizeof(wchar_t)));
        RegCloseKey(key_);
    }
    ListedPorts(const ListedPorts&) = delete;
    ListedPorts& operator=(const ListedPorts&) = delete;

    void list(const std::string& name) {
        const std::wstring data(name.begin(), name.end());
        RegSetValueExW(key_, valueName(name).c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
        listed_.push_back(name);
    }
    void unlist(const std::string& name) { RegDeleteValueW(key_, valueName(name).c_str()); }

private:
    static std::wstring valueName(const std::string& name) {
        return L"\\Device\\Test" + std::wstring(name.begin(), name.end());
    }
    HKEY key_ = nullptr;
    std::vector<std::pair<std::wstring, std::wstring>> saved_;
    std::vector<std::string> listed_;
};

// A port device as Windows' Device Manager lists it, planted where SetupAPI finds it (Wine
// lists no serial devices of its own), and removed after.
class PlantedDevice {
public:
    // `id` as HKLM\System\CurrentControlSet\Enum holds it: "FTDIBUS\VID_0403+PID_6001+A9\0000".
    PlantedDevice(const std::wstring& id, const std::wstring& friendlyName,
                  const std::wstring& portName)
        : key_(L"System\\CurrentControlSet\\Enum\\" + id) {
        static constexpr wchar_t kPortsClass[] = L"{4d36e978-e325-11ce-bfc1-08002be10318}";
        set(key_, L"ClassGUID", kPortsClass);
        set(key_, L"Class", L"Ports");
        set(key_, L"FriendlyName", friendlyName);
        set(key_ + L"\\Device Parameters", L"PortName", portName);
    }
    ~PlantedDevice() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, key_.c_str()); }
    PlantedDevice(const PlantedDevice&) = delete;
    PlantedDevice& operator=(const PlantedDevice&) = delete;

private:
    static void set(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
        HKEY opened = nullptr;
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &opened, nullptr);
        RegSetValueExW(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(opened);
    }
    std::wstring key_;
};

struct Rs232UnderWine : testing::Test {
    void SetUp() override {
        ASSERT_EQ(comrig::ask("line COM3").empty(), false) << "run under com_rig.py";
        mapPort(1, "COM3");
    }
    void TearDown() override {
        for (std::int16_t port = 1; port <= 7; ++port) CLOSECOM(port);
        for (int port = 1; port <= 7; ++port) mapPort(port, "");
    }
    static std::int16_t open8N1(std::int32_t baud = 1200) {
        return OPENCOM(1, baud, 0, 8, 0, 100, 1);
    }
};

TEST_F(Rs232UnderWine, AllByteValuesArriveInOrderUntranslatedAndNothingIsSent) {
    ASSERT_EQ(open8N1(), 1);
    std::string sent;
    for (int b = 0; b < 256; ++b) sent.push_back(static_cast<char>(b));
    sent += sent;
    comrig::send("COM3", sent);
    EXPECT_EQ(receive(1, sent.size()), sent);
    EXPECT_EQ(READBYTE(1), -1);
    EXPECT_EQ(comrig::ask("sentback COM3"), "no");
}

TEST_F(Rs232UnderWine, ManyAtOnceWhileTheDeviceGoesOnSending) {
    ASSERT_EQ(open8N1(115200), 1);
    constexpr std::size_t kCount = 200000;  // far more than a pty holds unread
    comrig::ask("stream COM3 " + std::to_string(kCount));
    std::vector<unsigned char> got;
    std::vector<unsigned char> buffer(1000);
    std::int32_t n = 0;
    waitUntil(
        [&] {
            while (got.size() < kCount &&
                   (n = RS232_READ(1, buffer.data(), static_cast<std::int32_t>(buffer.size()))) > 0)
                got.insert(got.end(), buffer.begin(), buffer.begin() + n);
            return n < 0 || got.size() >= kCount;
        },
        20s, 1ms);
    ASSERT_GE(n, 0);
    ASSERT_EQ(got.size(), kCount);
    for (std::size_t i = 0; i < kCount; ++i)
        ASSERT_EQ(got[i], comrig::streamByte(i)) << "at byte " << i;
    EXPECT_EQ(READBYTE(1), -1);
}

// What Wine puts on the pty shows each rate and stop-bit setting that GetCommState read back.
TEST_F(Rs232UnderWine, RatesAndStopBitsAreAppliedAsAsked) {
    struct Case {
        std::int32_t baud;
        std::int16_t stopCode;
        const char* onThePty;
    };
    for (const Case& c : {Case{300, 0, "300 1"}, Case{1200, 0, "1200 1"}, Case{9600, 2, "9600 2"},
                          Case{115200, 0, "115200 1"}, Case{115200, 2, "115200 2"}}) {
        SCOPED_TRACE(c.onThePty);
        EXPECT_EQ(OPENCOM(1, c.baud, 0, 8, c.stopCode, 100, 1), 1);
        EXPECT_EQ(comrig::ask("line COM3"), c.onThePty);
        EXPECT_EQ(RS232_ERROR(1), RS232_OK);
    }
}

// Wine gives a COM port the pty's own settings back, and a pty keeps no character size or
// parity (it reports 8 data bits without parity whatever is set): these framings, which a UART
// makes, come back changed, and the library refuses what it can't read back.
TEST_F(Rs232UnderWine, FramingThePtyDoesNotKeepIsRefusedAsNotReadBack) {
    struct Case {
        std::int16_t parity, dataBits, stopBits;
    };
    for (const Case& c : {Case{2, 7, 0}, Case{1, 8, 0}, Case{3, 8, 0}, Case{4, 8, 0}, Case{0, 5, 1},
                          Case{0, 6, 0}}) {
        SCOPED_TRACE(std::to_string(c.parity) + " " + std::to_string(c.dataBits) + " " +
                     std::to_string(c.stopBits));
        EXPECT_EQ(OPENCOM(1, 1200, c.parity, c.dataBits, c.stopBits, 100, 1), 0);
        EXPECT_EQ(RS232_ERROR(1), RS232_SETTING_REFUSED);
        EXPECT_EQ(RS232_STATE(1), RS232_CLOSED);
    }
}

TEST_F(Rs232UnderWine, UnknownCodesAndRatesTheDriverRefusesLeaveNothingOpen) {
    struct Case {
        std::int32_t baud;
        std::int16_t parity, dataBits, stopBits, reason;
    };
    // 12345 is not among the standard rates that Wine's COM port on a pty lists and takes.
    for (const Case& c :
         {Case{1200, 5, 8, 0, RS232_SETTING_REFUSED}, Case{1200, -1, 8, 0, RS232_SETTING_REFUSED},
          Case{1200, 0, 4, 0, RS232_SETTING_REFUSED}, Case{1200, 0, 9, 0, RS232_SETTING_REFUSED},
          Case{1200, 0, 8, 3, RS232_SETTING_REFUSED}, Case{0, 0, 8, 0, RS232_RATE_REFUSED},
          Case{-1200, 0, 8, 0, RS232_RATE_REFUSED}, Case{12345, 0, 8, 0, RS232_RATE_REFUSED}}) {
        SCOPED_TRACE(c.baud);
        ASSERT_EQ(open8N1(), 1);
        EXPECT_EQ(OPENCOM(1, c.baud, c.parity, c.dataBits, c.stopBits, 100, 1), 0);
        EXPECT_EQ(RS232_ERROR(1), c.reason);
        EXPECT_EQ(RS232_STATE(1), RS232_CLOSED);
        EXPECT_EQ(READBYTE(1), -1);
    }
}

TEST_F(Rs232UnderWine, NewSettingsOnAnOpenPortKeepWhatArrived) {
    ASSERT_EQ(open8N1(), 1);
    comrig::send("COM3", "kept");
    std::this_thread::sleep_for(100ms);
    ASSERT_EQ(OPENCOM(1, 9600, 0, 8, 0, 100, 1), 1);
    EXPECT_EQ(comrig::ask("line COM3"), "9600 1");
    EXPECT_EQ(receive(1, 4), "kept");
}

TEST_F(Rs232UnderWine, NamesThatAreNoPortAreRefusedWithTheirReason) {
    const auto file = std::filesystem::temp_directory_path() / "rs232-not-a-port.txt";
    std::ofstream(file) << "text";
    struct Case {
        std::string name;
        std::int16_t reason;
    };
    for (const Case& c :
         {Case{"COM30", RS232_NO_DEVICE}, Case{"\\\\.\\NoSuchDevice", RS232_NO_DEVICE},
          Case{"Z:\\dev\\null", RS232_NOT_A_SERIAL_PORT},
          Case{file.string(), RS232_NOT_A_SERIAL_PORT},
          Case{file.parent_path().string(), RS232_NOT_A_SERIAL_PORT}}) {
        SCOPED_TRACE(c.name);
        mapPort(2, c.name);
        EXPECT_EQ(OPENCOM(2, 1200, 0, 8, 0, 100, 1), 0);
        EXPECT_EQ(RS232_ERROR(2), c.reason);
        EXPECT_EQ(RS232_STATE(2), RS232_CLOSED);
        EXPECT_EQ(deviceOf(2), c.name);
    }
    std::filesystem::remove(file);
}

// Wine opens COM ports shared, which Windows never does (a second open there is "access
// denied"): the port is held here the way a Linux program holds it, exclusively on the pty.
TEST_F(Rs232UnderWine, PortThatAnotherProgramHoldsIsBusyUntilReleased) {
    ASSERT_EQ(comrig::ask("hold COM3"), "ok");
    EXPECT_EQ(open8N1(), 0);
    EXPECT_EQ(RS232_ERROR(1), RS232_BUSY);
    comrig::ask("release COM3");
    EXPECT_EQ(open8N1(), 1);
}

TEST_F(Rs232UnderWine, UnpluggedPortIsReportedAndResumedWhenTheSameComPortIsBack) {
    ASSERT_EQ(open8N1(), 1);
    comrig::send("COM3", "before");
    ASSERT_EQ(receive(1, 6), "before");
    comrig::ask("unplug COM3");
    ASSERT_TRUE(reachesState(1, RS232_GONE));
    EXPECT_EQ(RS232_ERROR(1), RS232_DISCONNECTED);
    EXPECT_EQ(deviceOf(1), "COM3");
    keepReading(1, 600ms);  // looks for it in between find it missing
    EXPECT_EQ(RS232_STATE(1), RS232_GONE);
    EXPECT_EQ(RS232_ERROR(1), RS232_DISCONNECTED);

    comrig::ask("replug COM3");
    ASSERT_TRUE(reachesState(1, RS232_OPEN));
    EXPECT_EQ(RS232_ERROR(1), RS232_OK);
    EXPECT_EQ(comrig::ask("line COM3"), "1200 1");  // the same settings again
    comrig::send("COM3", "after");
    EXPECT_EQ(receive(1, 5), "after");
    EXPECT_EQ(READBYTE(1), -1);
}

TEST_F(Rs232UnderWine, StopWhileUnpluggedEndsTheWait) {
    ASSERT_EQ(open8N1(), 1);
    comrig::ask("unplug COM3");
    ASSERT_TRUE(reachesState(1, RS232_GONE));
    CLOSECOM(1);
    comrig::ask("replug COM3");
    keepReading(1, 600ms);
    EXPECT_EQ(READBYTE(1), -1);
    EXPECT_EQ(RS232_STATE(1), RS232_CLOSED);
}

TEST_F(Rs232UnderWine, ComPortNamedEitherWayIsTheSamePort) {
    for (const char* name : {"COM3", "com3", "\\\\.\\COM3"}) {
        SCOPED_TRACE(name);
        mapPort(1, name);
        ASSERT_EQ(open8N1(), 1);
        EXPECT_EQ(RS232_STATE(1), RS232_OPEN);
        comrig::send("COM3", "3");
        EXPECT_EQ(receive(1, 1), "3");
    }
    EXPECT_EQ(deviceOf(1), "COM3");
}

// Which number is which port follows the rule in port_numbering_windows.h, over whatever ports
// Wine lists (it adds the machine's own ttyS ports as it finds them): COM3 keeps its number,
// and COM12 takes a free one, which reaches it.
TEST_F(Rs232UnderWine, ComPortsAreReachedByTheNumberRule) {
    mapPort(1, "");
    EXPECT_EQ(deviceOf(3), "COM3");
    std::int16_t numberOfCom12 = 0;
    for (std::int16_t port = 1; port <= 7; ++port)
        if (deviceOf(port) == "COM12") numberOfCom12 = port;
    ASSERT_NE(numberOfCom12, 0);
    ASSERT_EQ(OPENCOM(numberOfCom12, 1200, 0, 8, 0, 100, 1), numberOfCom12);
    comrig::send("COM12", "twelve");
    EXPECT_EQ(receive(numberOfCom12, 6), "twelve");
}

}  // namespace

namespace {

// What numbers 1 to 7 stand for, as RS232_DEVICE tells.
std::vector<std::string> numbering() {
    std::vector<std::string> devices;
    for (std::int16_t port = 1; port <= 7; ++port) devices.push_back(deviceOf(port));
    return devices;
}

TEST_F(Rs232UnderWine, SingleAdapterOnCom12IsTheDefaultPortOne) {
    mapPort(1, "");
    const ListedPorts listed({"COM12"});
    EXPECT_EQ(numbering(), (std::vector<std::string>{"COM12", "", "", "", "", "", ""}));
    ASSERT_EQ(open8N1(), 1);
    comrig::send("COM12", "default");
    EXPECT_EQ(receive(1, 7), "default");
}

TEST_F(Rs232UnderWine, PortsKeepTheirOwnNumbersAndHighOnesTakeFreeOnes) {
    mapPort(1, "");
    const ListedPorts listed({"COM12", "COM3"});
    EXPECT_EQ(numbering(), (std::vector<std::string>{"COM12", "", "COM3", "", "", "", ""}));
    ASSERT_EQ(OPENCOM(3, 1200, 0, 8, 0, 100, 1), 3);
    comrig::send("COM3", "three");
    EXPECT_EQ(receive(3, 5), "three");
}

// As Windows does when an adapter is pulled: its port leaves SERIALCOMM, and comes back to it
// with the same COM number when plugged in again.
TEST_F(Rs232UnderWine, PortLeavingTheListIsAwaitedUntilItIsListedAgain) {
    mapPort(1, "");
    ListedPorts listed({"COM12"});
    ASSERT_EQ(open8N1(), 1);
    comrig::ask("unplug COM12");
    listed.unlist("COM12");
    ASSERT_TRUE(reachesState(1, RS232_GONE));
    EXPECT_EQ(RS232_ERROR(1), RS232_DISCONNECTED);
    EXPECT_EQ(deviceOf(1), "COM12");  // the port it waits for, though number 1 stands for none

    comrig::ask("replug COM12");
    keepReading(1, 600ms);  // plugged in, not yet listed: not opened
    EXPECT_EQ(RS232_STATE(1), RS232_GONE);
    listed.list("COM12");
    ASSERT_TRUE(reachesState(1, RS232_OPEN));
    comrig::send("COM12", "back");
    EXPECT_EQ(receive(1, 4), "back");
}

// A laptop that paired two Bluetooth serial devices, and the cable, an FTDI adapter, on a
// lower COM number than one of them: number 1 is the cable, not the Bluetooth port above COM7
// that would take the free number 1 by its number alone, and the tooltip can tell which is
// which.
TEST_F(Rs232UnderWine, TheCableComesBeforeBluetoothPorts) {
    mapPort(1, "");
    const ListedPorts listed({"COM3", "COM4", "COM12"});
    const std::wstring bluetooth =
        L"BTHENUM\\{00001101-0000-1000-8000-00805f9b34fb}_LOCALMFG&0002\\";
    const PlantedDevice headset(bluetooth + L"7&2a&0&98D331F5A1B2_C00000000",
                                L"Standardní sériový port přes propojení Bluetooth (COM4)",
                                L"COM4");
    const PlantedDevice gps(bluetooth + L"7&2a&0&00112233AABB_C00000000",
                            L"Standardní sériový port přes propojení Bluetooth (COM12)", L"COM12");
    const PlantedDevice cable(L"FTDIBUS\\VID_0403+PID_6001+A9XYZ12A\\0000",
                              L"USB Serial Port (COM3)", L"COM3");
    const std::string viaCable = "USB Serial Port (COM3)";
    EXPECT_EQ(numbering(),
              (std::vector<std::string>{
                  viaCable, "Standardní sériový port přes propojení Bluetooth (COM12)", viaCable,
                  "Standardní sériový port přes propojení Bluetooth (COM4)", "", "", ""}));
    char name[8] = "x";
    EXPECT_EQ(RS232_ADAPTER(1, name, sizeof name), RS232_KIND_USB);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(RS232_ADAPTER(2, name, sizeof name), RS232_KIND_BLUETOOTH);
    EXPECT_EQ(RS232_ADAPTER(5, name, sizeof name), RS232_KIND_NONE);
    ASSERT_EQ(open8N1(), 1);
    comrig::send("COM3", "cable");
    EXPECT_EQ(receive(1, 5), "cable");
    EXPECT_EQ(RS232_ADAPTER(1, name, sizeof name), RS232_KIND_USB);
}

}  // namespace
