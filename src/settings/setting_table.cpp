/*
 * Ties every setting in one constant table to its section, name, kind, default, typing rule,
 * command-line option and place in WindowSettings. The rows hold no current values: each ends in a
 * lambda that takes a WindowSettings and gives back a SettingField pointing at one member of it,
 * so the same row serves any such object, for reading or writing. Callers walk the rows through
 * AllSettings or pick one with SettingNamed, then apply the row's rule with CheckField and Typed.
 * ShownNumber works beside the table, bringing a number into the set of values its kind knows.
 */
#include "settings/setting_table.h"

#include <stdexcept>

#include "formats/conversion_settings.h"

namespace vardin {
namespace {

// Number, Text and Check each fill one of SettingField's three pointers and leave the others null,
// so the pointer that is set tells the member's type. The pointer leads into the caller's
// WindowSettings, which must outlive the SettingField.
SettingField Number(std::int32_t& value) {
    return {&value, nullptr, nullptr};
}
// The initialiser goes by position: number, text, check. The three pointer types differ, so a
// change of their order in SettingField fails to compile here instead of mixing up values.
SettingField Text(SjisString& value) {
    return {nullptr, &value, nullptr};
}
// A non-const reference binds only to a real bool member. A row that passes a number or a
// temporary does not compile, so no pointer to a converted copy can arise.
SettingField Check(bool& value) {
    return {nullptr, nullptr, &value};
}

// The first column of the rows. ProfileText finds a value by section and key together, so after a
// change to one of these texts, values saved under the old section are no longer found and read as
// missing.
constexpr std::string_view kWindow = "Window";
constexpr std::string_view kHamlog = "Hamlog";
constexpr std::string_view kZlog = "zLog";
constexpr std::string_view kContest = "Contest";
// This section has a key "POWER" and kZlog has "Power". ProfileText ignores the case of A-Z, so to
// it they are one name, and only the different sections keep the two values apart.
constexpr std::string_view kSummary = "Summary";
using W = WindowSettings;
using K = SettingKind;
using F = OptionForm;
using H = HelpEntry;

// The rules of what a box takes typed: at most so many code page 932 bytes,
// upper-cased, single-byte characters refused ("\" is also the yen sign of
// Japanese keyboards), and where the terminal program takes a whole number,
// its range. The record number boxes hold eight digits; the number and column
// boxes two; the transmitter byte is an index into zLog's table of 16.
constexpr FieldRule kNoBox{};
// CheckField tests the number before the length. "0" is below 1 and gives NotANumber; "100000000"
// passes the upper bound at its ninth digit and gives NotANumber too; "000000001" has the value 1
// but nine bytes, so it gives TooLong.
constexpr FieldRule kRecordNumber{8, false, "", true, 1, 99999999};
// Counts from 1, so "0" and "00" are refused, as is an empty text. "07" passes as 7, while "007"
// is in range but a byte too long.
constexpr FieldRule kColumn{2, false, "", true, 1, 99};
// For boxes of free text: digitsOnly is false, so CheckField never looks at the two zeros for low
// and high. The limit counts bytes, not characters: Box(32) holds 32 single-byte characters or 16
// double-byte ones. With upperCase set, as in Box(12, true), Typed turns "abc1" into "ABC1";
// CheckField itself accepts either spelling.
constexpr FieldRule Box(int maxBytes, bool upperCase = false, std::string_view forbidden = "") {
    return {maxBytes, upperCase, forbidden, false, 0, 0};
}
// A text of any length (no box limits it).
constexpr FieldRule kAnyText{kNoByteLimit};
// For rows that declare no option of their own. Such a setting can still be reached by other
// means, as the notes on the output name and the zLog version below show.
constexpr SettingOption kNoOption{};

// clang-format off
constexpr Setting kSettings[] = {
    {kWindow, "PosX",           K::Position,     "", 0, kNoBox, kNoOption,
     [](W& v) { return Number(v.PosX); }},
    {kWindow, "PosY",           K::Position,     "", 0, kNoBox, kNoOption,
     [](W& v) { return Number(v.PosY); }},
    {kHamlog, "RecordStart",    K::Text,         "1", 0, kRecordNumber,
     {"--from", F::Number, "", "", H::Range, H::End},
     [](W& v) { return Text(v.inputs.RecordStart); }},
    {kHamlog, "RecordEnd",      K::Text,         "99999999", 0, kRecordNumber,
     {"--to", F::Number, "", "", H::Range, H::End},
     [](W& v) { return Text(v.inputs.RecordEnd); }},
    {kHamlog, "SearchSel",      K::Selection,    "", 2, kNoBox,
     {"--in", F::Choice, "rmks1|rmks2", "--no-search", H::In, H::NoSearch},
     [](W& v) { return Number(v.inputs.SearchSel); }},
    {kHamlog, "SearchWord",     K::Text,         "ｺﾝﾃｽﾄ", 0, Box(32),
     {"--search", F::Text, "", "", H::Search, H::End},
     [](W& v) { return Text(v.inputs.SearchWord); }},
    {kHamlog, "RecvStrSel",     K::Selection,    "", 0, kNoBox,
     {"--received", F::Choice, "rmks1|rmks2|code", "", H::Received, H::End},
     [](W& v) { return Number(v.inputs.RecvStrSel); }},
    {kHamlog, "RecvTop",        K::Text,         "1", 0, kColumn,
     {"--received-top", F::Number, "", "", H::ReceivedTop, H::End},
     [](W& v) { return Text(v.inputs.RecvTop); }},
    {kHamlog, "RecvCols",       K::Text,         "4", 0, kColumn,
     {"--received-cols", F::Number, "", "", H::ReceivedCols, H::End},
     [](W& v) { return Text(v.inputs.RecvCols); }},
    {kHamlog, "RecvNumOnly",    K::Check,        "", 0, kNoBox,
     {"--digits-only", F::Switch, "", "--no-digits-only", H::DigitsOnly, H::DigitsOnly},
     [](W& v) { return Check(v.inputs.RecvNumOnly); }},
    {kHamlog, "SendStrSel",     K::Selection,    "", 2, kNoBox,
     {"--sent", F::Choice, "rmks1|rmks2|fixed", "", H::Sent, H::End},
     [](W& v) { return Number(v.inputs.SendStrSel); }},
    {kHamlog, "SendTop",        K::Text,         "1", 0, kColumn,
     {"--sent-top", F::Number, "", "", H::SentTop, H::End},
     [](W& v) { return Text(v.inputs.SendTop); }},
    {kHamlog, "SendCols",       K::Text,         "3", 0, kColumn,
     {"--sent-cols", F::Number, "", "", H::SentCols, H::End},
     [](W& v) { return Text(v.inputs.SendCols); }},
    {kHamlog, "SendFix",        K::Text,         "31M", 0, Box(20),
     {"--sent-fixed", F::Text, "", "", H::SentFixed, H::End},
     [](W& v) { return Text(v.inputs.SendFix); }},
    // Each QSO's transmitter, for a two-transmitter entry logged in one
    // database; edited in the summary dialog, not on the main form.
    {kHamlog, "SeriesStrSel",   K::Selection,    "", 2, kNoBox,
     {"--series", F::Choice, "rmks1|rmks2", "--no-series", H::Series, H::Series},
     [](W& v) { return Number(v.inputs.SeriesStrSel); }},
    {kHamlog, "SeriesTop",      K::Text,         "1", 0, kColumn,
     {"--series-top", F::Number, "", "", H::Series, H::End},
     [](W& v) { return Text(v.inputs.SeriesTop); }},
    {kHamlog, "SeriesCols",     K::Text,         "4", 0, kColumn,
     {"--series-cols", F::Number, "", "", H::Series, H::End},
     [](W& v) { return Text(v.inputs.SeriesCols); }},
    // The output is the save dialog's (-o for vardin-convert), not a box's.
    {kZlog,   "OutputFilename", K::Output,       "VARDIN.ZLO", 0, kNoBox, kNoOption,
     [](W& v) { return Text(v.inputs.OutputFilename); }},
    {kZlog,   "ContestName",    K::Text,         "ALL JA コンテスト", 0, Box(50, false, "\\"),
     {"--contest", F::Text, "", "", H::Contest, H::End},
     [](W& v) { return Text(v.inputs.ContestName); }},
    {kZlog,   "MyCall",         K::Text,         "MY CALL", 0, Box(12, true),
     {"--call", F::Text, "", "", H::Call, H::End},
     [](W& v) { return Text(v.inputs.MyCall); }},
    {kZlog,   "Power",          K::Power,        "", 2, kNoBox,  // "M"
     {"--power", F::Letter, "PLMH", "", H::Power, H::End},
     [](W& v) { return Number(v.inputs.Power); }},
    {kZlog,   "TxNumber",       K::Text,         "0", 0, {2, false, "", true, 0, kHighestTxNumber},
     {"--tx", F::Number, "", "", H::Tx, H::End},
     [](W& v) { return Text(v.inputs.TxNumber); }},
    {kZlog,   "Memo",           K::Text,         "", 0, Box(35),
     {"--memo", F::Text, "", "", H::Memo, H::End},
     [](W& v) { return Text(v.inputs.Memo); }},
    {kZlog,   "AutoFilename",   K::CurrentCheck, "", 0, kNoBox, kNoOption,
     [](W& v) { return Check(v.inputs.AutoFilename); }},
    // The zLog that reads the file; vardin-convert's --zlog 2|3.
    {kZlog,   "ZlogVersion",    K::ZlogVersion,  "", 0, kNoBox, kNoOption,
     [](W& v) { return Number(v.inputs.ZlogVersion); }},
    // Names of files and codes, as the contest files spell them.
    {kContest, "Rules",         K::Text,         "", 0, kAnyText,
     {"--rules", F::Text, "", "", H::Rules, H::End},
     [](W& v) { return Text(v.inputs.ContestRules); }},
    {kContest, "Category",      K::Text,         "", 0, kAnyText,
     {"--category", F::Text, "", "", H::Category, H::End},
     [](W& v) { return Text(v.inputs.ContestCategory); }},
    // The JARL e-log's summary sheet, keyed by the tags they fill.
    {kSummary, "NAME", K::Text, "", 0, kAnyText,
     {"--summary-name", F::Text, "", "", H::Summary, H::End},
     [](W& v) { return Text(v.inputs.Summary.Name); }},
    {kSummary, "ADDRESS", K::Text, "", 0, kAnyText,
     {"--summary-address", F::Text, "", "", H::Summary, H::End},
     [](W& v) { return Text(v.inputs.Summary.Address); }},
    {kSummary, "TEL", K::Text, "", 0, kAnyText,
     {"--summary-tel", F::Text, "", "", H::Summary, H::End},
     [](W& v) { return Text(v.inputs.Summary.Tel); }},
    {kSummary, "EMAIL", K::Text, "", 0, kAnyText,
     {"--summary-email", F::Text, "", "", H::Summary, H::End},
     [](W& v) { return Text(v.inputs.Summary.Email); }},
    {kSummary, "POWER", K::Text, "", 0, kAnyText,
     {"--summary-power", F::Text, "", "", H::Summary, H::End},
     [](W& v) { return Text(v.inputs.Summary.Power); }},
    {kSummary, "OPCALLSIGN", K::Text, "", 0, kAnyText,
     {"--summary-opcallsign", F::Text, "", "", H::Summary, H::End},
     [](W& v) { return Text(v.inputs.Summary.OpCallsign); }},
    {kSummary, "OPPLACE", K::Text, "", 0, kAnyText,
     {"--summary-opplace", F::Text, "", "", H::Summary, H::End},
     [](W& v) { return Text(v.inputs.Summary.OpPlace); }},
    {kSummary, "POWERSUPPLY", K::Text, "", 0, kAnyText,
     {"--summary-powersupply", F::Text, "", "", H::Summary, H::End},
     [](W& v) { return Text(v.inputs.Summary.PowerSupply); }},
    {kSummary, "FDCOEFF", K::Text, "", 0, kAnyText,
     {"--summary-fdcoeff", F::Text, "", "", H::Summary, H::End},
     [](W& v) { return Text(v.inputs.Summary.FdCoeff); }},
    {kSummary, "COMMENTS", K::Text, "", 0, kAnyText,
     {"--summary-comments", F::Text, "", "", H::Summary, H::End},
     [](W& v) { return Text(v.inputs.Summary.Comments); }},
    {kSummary, "MULTIOPLIST", K::Text, "", 0, kAnyText,
     {"--summary-multioplist", F::Text, "", "", H::Summary, H::End},
     [](W& v) { return Text(v.inputs.Summary.MultiOpList); }},
    {kSummary, "REGCLUBNUMBER", K::Text, "", 0, kAnyText,
     {"--summary-regclubnumber", F::Text, "", "", H::Summary, H::End},
     [](W& v) { return Text(v.inputs.Summary.RegClubNumber); }},
    {kSummary, "LICENSEDATE", K::Text, "", 0, kAnyText,
     {"--summary-licensedate", F::Text, "", "", H::Summary, H::End},
     [](W& v) { return Text(v.inputs.Summary.LicenseDate); }},
    {kSummary, "AGE", K::Text, "", 0, kAnyText,
     {"--summary-age", F::Text, "", "", H::Summary, H::End},
     [](W& v) { return Text(v.inputs.Summary.Age); }},
    {kSummary, "SIGNATURE", K::Text, "", 0, kAnyText,
     {"--summary-signature", F::Text, "", "", H::Summary, H::End},
     [](W& v) { return Text(v.inputs.Summary.Signature); }},
    {kSummary, "OATH", K::Text, "", 0, kAnyText,
     {"--summary-oath", F::Text, "", "", H::Summary, H::End},
     [](W& v) { return Text(v.inputs.Summary.Oath); }},
};
// clang-format on

}  // namespace

// The span views the constant array itself, in table order. The array lives as long as the
// program, so the span and references to its rows stay valid.
std::span<const Setting> AllSettings() {
    return kSettings;
}

// Searches from the top and gives the first match. The section is not compared, so a new row needs
// a name that no row in any section has, or the later of the two cannot be reached here.
const Setting& SettingNamed(std::string_view name) {
    for (const Setting& setting : kSettings) {
        // An exact comparison, unlike ProfileText's: "Power" gives the kZlog row and "POWER" the
        // kSummary one. Ignoring case here would give the kZlog row for both.
        if (setting.name == name) {
            return setting;
        }
    }
    // The result is a reference, so there is no empty answer to give. An unknown name is a mistake
    // in the calling code, not something a settings file can cause, hence logic_error.
    throw std::logic_error("no setting of that name");
}

// Works on a copy and returns the result, so the number held in the settings stays as it was. What
// an unknown number becomes depends on the kind.
std::int32_t ShownNumber(SettingKind kind, std::int32_t value) {
    if (kind == SettingKind::Selection) {
        // Everything but 0 and 1 becomes 2, negative numbers included: -1 and 7 both give 2.
        // Counting from 0, that is the last choice in a row listing three and lies past both in a
        // row listing two.
        return value == 0 || value == 1 ? value : 2;
    }
    if (kind == SettingKind::Power) {
        // The four values are positions in the row's letters "PLMH", so 2 is "M". Others give -1,
        // which is no position: 4 is not drawn to the nearest letter, and a caller must test for
        // -1 before using it as an index.
        return value >= 0 && value <= 3 ? value : -1;
    }
    if (kind == SettingKind::ZlogVersion) {
        // A version other than the two known ones counts as not chosen, so an unfamiliar number is
        // not taken for either of them.
        return value == kZlog2 || value == kZlog3 ? value : kZlogUnset;
    }
    // The remaining kinds have no fixed set of values here. A window position, for one, passes
    // through unchanged, even when negative.
    return value;
}

}  // namespace vardin
