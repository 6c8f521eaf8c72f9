// libFuzzer target: arbitrary bytes as a settings file, then every read kind
// over fixed names and names taken from the input, and a write whose result
// must read back while leaving every other value as it was. Every eighth input
// also goes through a real file to exercise ProfileFile the same way.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "settings/profile_file.h"
#include "settings/profile_text.h"

namespace {

using vardin::ProfileText;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void Check(bool condition, const char* what) {
    if (!condition) {
        Fail(what);
    }
}

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A name that, once written, must be found again under the same spelling.
// Line breaks and "=" are found byte by byte (in valid Shift-JIS they are
// never a second byte); "]" is found character by character.
bool SafeName(const std::string& name, bool isKey) {
    if (!name.empty() && (IsBlank(name.front()) || IsBlank(name.back()))) {
        return false;
    }
    if (name.find_first_of(isKey ? "\r\n=" : "\r\n") != std::string::npos) {
        return false;
    }
    if (isKey) {
        return name.empty() || (name.front() != ';' && name.front() != '[');
    }
    for (std::size_t i = 0; i < name.size(); i += vardin::SjisCharLength(name, i)) {
        // A lead byte at the end would pair with the "]" written after it.
        if (name[i] == ']' ||
            (i + 1 == name.size() && vardin::IsSjisLeadByte(static_cast<unsigned char>(name[i])))) {
            return false;
        }
    }
    return true;
}

// Up to two section names and two key names as the input spells them.
void NamesFromInput(const std::string& text, std::vector<std::string>& sections,
                    std::vector<std::string>& keys) {
    const std::size_t open = text.find('[');
    if (open != std::string::npos) {
        const std::size_t close = text.find(']', open);
        sections.push_back(
            text.substr(open + 1, close == std::string::npos ? 8 : close - open - 1));
    }
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos) {
        const std::size_t start = text.rfind('\n', equals);
        keys.push_back(text.substr(start == std::string::npos ? 0 : start + 1,
                                   equals - (start == std::string::npos ? 0 : start + 1)));
    }
    if (text.size() >= 4) {
        sections.push_back(text.substr(0, 2));
        keys.push_back(text.substr(2, 2));
    }
}

void CheckValue(const std::optional<std::string>& value) {
    if (!value) {
        return;
    }
    Check(value->size() <= vardin::kMaxProfileValueBytes, "value longer than 2047 bytes");
    if (const auto number = vardin::ParseProfileInteger(*value)) {
        Check(vardin::ParseProfileInteger(std::to_string(*number)) == number,
              "integer does not survive its decimal text");
    }
}

std::filesystem::path ScratchFile() {
    static const std::filesystem::path path = [] {
        const std::filesystem::path shm = "/dev/shm";
        const auto base =
            std::filesystem::exists(shm) ? shm : std::filesystem::temp_directory_path();
        const auto folder = base / ("vardin-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        return folder / "VARDIN.ini";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    ProfileText text(input);
    Check(text.Bytes() == input, "parsing changed the text");

    std::vector<std::string> sections = {"Window", "zLog", "ZLOG", "Hamlog", "", "\x83\x5D"};
    std::vector<std::string> keys = {"PosX", "power", "Memo", "", "\x83\x5C"};
    NamesFromInput(input, sections, keys);

    std::vector<std::optional<std::string>> before;
    for (const auto& section : sections) {
        for (const auto& key : keys) {
            before.push_back(text.Find(section, key));
            CheckValue(before.back());
        }
    }
    CheckValue(vardin::CleanProfileValue(input));
    CheckValue(vardin::ParseProfileInteger(input) ? std::optional<std::string>(input)
                                                  : std::nullopt);

    // One write, chosen by the input; its value must read back and nothing
    // else may change.
    const std::size_t pick = size == 0 ? 0 : data[0];
    const std::string& section = sections[pick % sections.size()];
    const std::string& key = keys[(pick / 8) % keys.size()];
    const std::string value = "v" + std::to_string(size);
    if (SafeName(section, false) && SafeName(key, true)) {
        ProfileText edited = text;
        edited.Set(section, key, value);
        Check(edited.Find(section, key) == value, "written value does not read back");
        // The parser itself says which names are the written key's.
        const ProfileText probe("[" + section + "]\r\n" + key + "=x\r\n");
        std::size_t index = 0;
        for (const auto& s : sections) {
            for (const auto& k : keys) {
                const auto now = edited.Find(s, k);
                if (!SafeName(s, false) || !SafeName(k, true)) {
                    Check(now == before[index] || now == value, "a write changed another value");
                } else if (probe.Find(s, k)) {
                    Check(now == value, "written value not found under an equal name");
                } else {
                    Check(now == before[index], "a write changed another value");
                }
                ++index;
            }
        }

        if (size % 8 == 0) {
            const auto file = ScratchFile();
            std::ofstream(file, std::ios::binary | std::ios::trunc) << input;
            vardin::ProfileFile profile(file.string());
            Check(profile.Read().ReadString(section, key, "\x01") ==
                      text.Find(section, key).value_or("\x01"),
                  "file read differs from text read");
            const auto found = text.Find(section, key);
            const auto number = found ? vardin::ParseProfileInteger(*found) : std::nullopt;
            Check(profile.Read().ReadInteger(section, key, 12345) == number.value_or(12345),
                  "file integer differs from text integer");
            Check(profile.Read().ReadBool(section, key, true) == (number.value_or(1) != 0),
                  "ReadBool is not ReadInteger");
            profile.Update([&](vardin::ProfileText& ini) { ini.Set(section, key, value); });
            std::ifstream in(file, std::ios::binary);
            const std::string written((std::istreambuf_iterator<char>(in)), {});
            Check(written == edited.Bytes(), "file write differs from text write");
        }
    }
    return 0;
}
