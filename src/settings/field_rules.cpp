#include "settings/field_rules.h"

namespace vardin {
namespace {

// Each single-byte character of a code page 932 text, skipping the second
// byte of a double-byte one (which may look like "\").
template <typename Visit>
void ForEachSingleByte(std::string_view sjis, Visit visit) {
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        const auto byte = static_cast<unsigned char>(sjis[i]);
        if (IsSjisLeadByte(byte)) {
            ++i;
        } else {
            visit(i);
        }
    }
}

}  // namespace

bool Forbids(const FieldRule& rule, char c) {
    return rule.forbidden.find(c) != std::string_view::npos;
}

std::optional<FieldRefusal> CheckField(const FieldRule& rule, std::string_view sjisValue) {
    if (rule.digitsOnly) {
        // A number says what it takes more helpfully than a byte count does.
        std::int64_t value = 0;
        for (const char c : sjisValue) {
            if (c < '0' || c > '9') {
                return FieldRefusal::NotANumber;
            }
            value = value * 10 + (c - '0');
            if (value > rule.high) {
                return FieldRefusal::NotANumber;
            }
        }
        if (sjisValue.empty() || value < rule.low) {
            return FieldRefusal::NotANumber;
        }
    }
    if (rule.maxBytes != kNoByteLimit &&
        sjisValue.size() > static_cast<std::size_t>(rule.maxBytes)) {
        return FieldRefusal::TooLong;
    }
    bool forbidden = false;
    ForEachSingleByte(sjisValue, [&](std::size_t i) { forbidden |= Forbids(rule, sjisValue[i]); });
    if (forbidden) {
        return FieldRefusal::ForbiddenCharacter;
    }
    return std::nullopt;
}

SjisString Typed(const FieldRule& rule, std::string_view sjisValue) {
    SjisString text(sjisValue);
    if (rule.upperCase) {
        ForEachSingleByte(text, [&](std::size_t i) { text[i] = AsciiUpper(text[i]); });
    }
    return text;
}

}  // namespace vardin
