// What a text input of the window accepts, as each setting's row holds it
// (settings/setting_table.h): read by the window's edit boxes and by
// vardin-convert's options. A value the program puts into a box (from the
// settings file) is shown whole; the rules bind what the user types or gives
// as an option.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "text/bytes.h"

namespace vardin {

// A rule's maxBytes for a text no box limits.
inline constexpr int kNoByteLimit = -1;

struct FieldRule {
    // At most this many code page 932 bytes (the window's box holds no more);
    // 0 where no box is typed.
    int maxBytes = 0;
    bool upperCase = false;  // a-z become A-Z as they are typed
    // Single-byte characters the box refuses ("\" is also the yen sign of
    // Japanese keyboards).
    std::string_view forbidden{};
    // A whole number from `low` to `high` where the terminal program takes one
    // (the window's box takes any text and the run reads its leading number).
    bool digitsOnly = false;
    std::int32_t low = 0;
    std::int32_t high = 0;
};

// Why a value (code page 932) breaks its field's rule, or nullopt when it
// keeps it. Upper-casing is a change, not a refusal: see Typed().
enum class FieldRefusal { TooLong, ForbiddenCharacter, NotANumber };
std::optional<FieldRefusal> CheckField(const FieldRule& rule, std::string_view sjisValue);

// A value as the box turns it while it is typed: upper-cased when the rule
// says so.
SjisString Typed(const FieldRule& rule, std::string_view sjisValue);

// True when `c`, one single-byte character, may not be typed into the box.
bool Forbids(const FieldRule& rule, char c);

}  // namespace vardin
