// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

#include <charconv>
#include <climits>
#include <getopt.h>

namespace sim {

namespace {

// In Czech, as the program it feeds, and in English.
constexpr const char* kUsage =
    "Použití: picaxe-sim [VOLBA]...\n"
    "Hraje PICAXE, který čte CD4021 a každou hodnotu hlásí jako desítkové číslice a za nimi\n"
    "CR LF, na straně zařízení nového pseudoterminálu, jehož cestu vypíše.\n"
    "\n"
    "  --baud N           posílá rychlostí N baudů, N / 10 bajtů za sekundu (výchozí 1200)\n"
    "  --interval MS      mezi hodnotami čeká MS milisekund (výchozí 500)\n"
    "  --value N          posílá stále hodnotu N (0 až 255)\n"
    "  --pattern JMÉNO    walk: osm spínačů se mění jeden po druhém (výchozí),\n"
    "                     counter: 0, 1, 2 a dál, random: náhodné hodnoty\n"
    "  --replay SOUBOR    posílá bajty SOUBORU přesně, jak jsou; každé projití je jedna hodnota\n"
    "  --count N          skončí po N hodnotách (jinak běží, dokud ho nezastavíte)\n"
    "  --link CESTA       dokud běží, drží v CESTĚ symbolický odkaz na stranu zařízení\n"
    "  --help             vypíše tento návod a skončí\n"
    "\n"
    "Posílá, jen když má nějaký program stranu zařízení otevřenou, jinak čeká. Co přijde\n"
    "zpět, nikdy nečte. Skončí na SIGINT nebo SIGTERM, nebo když dosáhne svého počtu.\n"
    "\n"
    "Usage: picaxe-sim [OPTION]...\n"
    "Plays a PICAXE that reads a CD4021 and reports each value as decimal digits followed by\n"
    "CR LF, on the device side of a new pseudo-terminal, whose path it prints.\n"
    "\n"
    "  --baud N           pace the bytes to N baud, N / 10 bytes a second (default 1200)\n"
    "  --interval MS      wait MS milliseconds between values (default 500)\n"
    "  --value N          send the fixed value N (0 to 255)\n"
    "  --pattern NAME     walk: eight switches changing one at a time (default),\n"
    "                     counter: 0, 1, 2 and on, random: random values\n"
    "  --replay FILE      send the bytes of FILE exactly as they stand, each pass one value\n"
    "  --count N          end after N values (default: run until stopped)\n"
    "  --link PATH        keep a symlink to the device side at PATH while running\n"
    "  --help             show this help and end\n"
    "\n"
    "It sends only while a program has the device side open, and pauses while none has.\n"
    "It never reads what comes back. It ends on SIGINT or SIGTERM, or when its count is\n"
    "reached.\n";

// Takes the text only if all of it is one decimal number within both bounds. "12x" stops before
// the x, "" and " 5" hold no number at their start, and a number too large for a long gives an
// error, so each of them comes back as nullopt. A leading plus sign is refused too.
std::optional<long> number(const char* text, long lowest, long highest) {
    long value = 0;
    const char* end = text + std::char_traits<char>::length(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc{} || stop != end || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

}  // namespace

// Fills an Options that starts from its defaults, one option at a time, and returns at the first
// mistake. Either `options` is set and the message is empty, or `options` is empty and main prints
// the message and ends with the exit code. When an option is repeated the last one counts, and
// --value, --pattern and --replay share `source`: "--value 5 --pattern counter" counts.
ParsedCommandLine parseCommandLine(int argc, char* argv[]) {
    // Starts at 1 and stays small, so that no option's number can be the '?' that getopt_long
    // returns for an error.
    enum { Baud = 1, Interval, Value, PatternOption, Replay, Count, Link, Help };
    static const option longOptions[] = {
        {"baud", required_argument, nullptr, Baud},
        {"interval", required_argument, nullptr, Interval},
        {"value", required_argument, nullptr, Value},
        {"pattern", required_argument, nullptr, PatternOption},
        {"replay", required_argument, nullptr, Replay},
        {"count", required_argument, nullptr, Count},
        {"link", required_argument, nullptr, Link},
        {"help", no_argument, nullptr, Help},
        {nullptr, 0, nullptr, 0},
    };
    // Exit code 2 makes main print the message to stderr, and tells a bad command line from the 1
    // of a failed start.
    const auto wrong = [](const std::string& what) {
        return ParsedCommandLine{std::nullopt, 2,
                                 "picaxe-sim: " + what + "\nNávod / help: picaxe-sim --help\n"};
    };

    Options options;
    // getopt_long keeps its place in globals; this starts it at the first argument after the
    // program's name.
    optind = 1;
    // Keeps getopt_long from printing its own message, as the default case words one in both
    // languages.
    opterr = 0;
    // The empty string means that there are no short options.
    for (int choice; (choice = getopt_long(argc, argv, "", longOptions, nullptr)) != -1;) {
        switch (choice) {
            case Baud:
                // The lower bound keeps zero out, since the rate sets the pace of the bytes.
                if (auto n = number(optarg, 1, 4'000'000))
                    options.baud = *n;
                else
                    return wrong(std::string("chybná rychlost / bad --baud: ") + optarg);
                break;
            case Interval:
                // Up to a day. Zero is allowed and makes run() skip the pause between values. The
                // largest value, turned into nanoseconds there, is 86'400'000'000'000, well within
                // a long long.
                if (auto n = number(optarg, 0, 86'400'000))
                    options.intervalMs = *n;
                else
                    return wrong(std::string("chybný interval / bad --interval: ") + optarg);
                break;
            case Value:
                // One byte's range, as eight switches give. The cast picks the variant's int,
                // which ValueSource sends as a fixed value.
                if (auto n = number(optarg, 0, 255))
                    options.source = static_cast<int>(*n);
                else
                    return wrong(std::string("chybná hodnota, má být 0 až 255 / "
                                             "bad --value (0 to 255): ") +
                                 optarg);
                break;
            case PatternOption: {
                // Compared whole and in lower case, so "Walk" or "count" is refused.
                const std::string name = optarg;
                if (name == "walk")
                    options.source = Pattern::Walk;
                else if (name == "counter")
                    options.source = Pattern::Counter;
                else if (name == "random")
                    options.source = Pattern::Random;
                else
                    return wrong(
                        "chybný vzor, má být walk, counter nebo random / "
                        "bad --pattern (walk, counter or random): " +
                        name);
                break;
            }
            // Only the path is kept here. ValueSource reads the file when it is built, so an
            // unreadable one ends the program with exit code 1, not 2.
            case Replay: options.source = std::string(optarg); break;
            case Count:
                // At least 1, as leaving the option out is what means no limit: run() tests the
                // count only if there is one.
                if (auto n = number(optarg, 1, LONG_MAX))
                    options.count = *n;
                else
                    return wrong(std::string("chybný počet / bad --count: ") + optarg);
                break;
            case Link: options.link = optarg; break;
            // Ends the parsing at once with exit code 0, which sends the text to stdout. A mistake
            // before --help is still reported instead, one after it isn't looked at.
            case Help: return {std::nullopt, 0, kUsage};
            default:
                // After an unknown long option, or one without its argument, optind already points
                // past it, so the element before is the one to quote.
                return wrong(std::string("neznámá nebo neúplná volba / "
                                         "unknown or incomplete option: ") +
                             argv[optind - 1]);
        }
    }
    // What is left from optind on is not an option, and the program takes no other arguments.
    if (optind < argc)
        return wrong(std::string("nečekaný argument / unexpected argument: ") + argv[optind]);
    return {options, 0, {}};
}

}  // namespace sim
