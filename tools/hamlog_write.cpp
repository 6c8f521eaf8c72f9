// hamlog-write: makes a Hamlog.hdb from a text list of QSOs, or a synthetic
// one of N QSOs for benchmarks.
//
//   hamlog-write [OPTIONS] QSOS.txt OUT.hdb
//   hamlog-write [OPTIONS] --generate N OUT.hdb
//
// Call signs go in HAMLOG's own layout (designator in IGN, its place in FLAG);
// --cut-calls stores them as older writers did, cut at CALLS's width and
// carried on in IGN. --first-byte 0x1a writes the first byte some HAMLOG
// tables carry; --declare N puts N in the header's record count, so that the
// records after it stand as they do while HAMLOG has the table open.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hamlog_writer.h"

namespace hw = vardin::hamlog_writer;

namespace {

int Usage() {
    std::cerr << "usage: hamlog-write [OPTIONS] QSOS.txt OUT.hdb\n"
                 "       hamlog-write [OPTIONS] --generate N OUT.hdb\n"
                 "options: --cut-calls, --first-byte BYTE, --declare COUNT\n";
    return 2;
}

// A whole number in decimal or with "0x" in hex, at most `max`.
std::optional<unsigned long long> Number(const std::string& text, unsigned long long max) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0 || value > max) {
        return std::nullopt;
    }
    return value;
}

int Generate(const std::string& countText, const std::string& output,
             const hw::HdbOptions& options) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long count = std::strtoull(countText.c_str(), &end, 10);
    if (countText.empty() || *end != '\0' || errno != 0 || count > 0x7FFFFFFF) {
        std::cerr << "hamlog-write: \"" << countText << "\" is not a record count\n";
        return 2;
    }
    if (!hw::WriteSyntheticHdb(output, static_cast<std::uint32_t>(count), options)) {
        std::cerr << "hamlog-write: cannot write " << output << ": " << std::strerror(errno)
                  << "\n";
        return 1;
    }
    return 0;
}

int Convert(const std::string& input, const std::string& output, hw::HdbOptions options) {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << "hamlog-write: cannot read " << input << "\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const auto qsos = hw::ParseQsoText(text.str(), error);
    if (!qsos) {
        std::cerr << input << ": " << error << "\n";
        return 1;
    }
    options.lastUpdate = {0, 1, 1};
    // The header's update date is the latest QSO's, so the same list always
    // gives the same file.
    for (const hw::Qso& qso : *qsos) {
        const std::array<std::uint8_t, 3> date = {static_cast<std::uint8_t>(qso.year - 1900),
                                                  static_cast<std::uint8_t>(qso.month),
                                                  static_cast<std::uint8_t>(qso.day)};
        options.lastUpdate = std::max(options.lastUpdate, date);
    }
    if (!hw::WriteFile(output, hw::BuildHdb(*qsos, options))) {
        std::cerr << "hamlog-write: cannot write " << output << ": " << std::strerror(errno)
                  << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    hw::HdbOptions options;
    while (!args.empty()) {
        if (args[0] == "--cut-calls") {
            options.callForm = hw::CallForm::kCutAndCarryOn;
            args.erase(args.begin());
            continue;
        }
        if (args.size() < 2 || (args[0] != "--first-byte" && args[0] != "--declare")) {
            break;
        }
        const bool firstByte = args[0] == "--first-byte";
        const auto value = Number(args[1], firstByte ? 0xFF : 0xFFFFFFFF);
        if (!value) {
            std::cerr << "hamlog-write: \"" << args[1] << "\" is not a value for " << args[0]
                      << "\n";
            return 2;
        }
        if (firstByte) {
            options.firstByte = static_cast<std::uint8_t>(*value);
        } else {
            options.declaredCount = static_cast<std::uint32_t>(*value);
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() == 3 && args[0] == "--generate") {
        return Generate(args[1], args[2], options);
    }
    if (args.size() == 2 && !args[0].empty() && args[0][0] != '-') {
        return Convert(args[0], args[1], options);
    }
    return Usage();
}
