// Every row of the settings table, through each path that reads it: the
// first-start value, the save, the load and, where it has one, the option of
// vardin-convert with its help entry. A row added to the table is tested
// here without a line of its own.
#include "settings/setting_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_settings.h"
#include "messages/language.h"
#include "support/temp_folder.h"
#include "text/codepage.h"

namespace vardin {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// A stored value other than the first-start one, as the file spells it and
// as the load gives it.
struct Sample {
    std::string line{};  // after "Name="
    std::int32_t number = 0;
    SjisString text{};
    bool check = false;
};

// One value per kind, which EverySaves... style checks need to differ from the first-start value
// of every row of that kind. The ";" in "A;b" has to survive the load: a reader that cut the line
// there would give "A". A row that takes digits only gets "7" instead.
Sample SampleOf(const Setting& setting) {
    switch (setting.kind) {
        case SettingKind::Position:
            return {.line = "-123", .number = -123};
        case SettingKind::Text:
            return setting.rule.digitsOnly ? Sample{.line = "7", .text = "7"}
                                           : Sample{.line = "A;b", .text = "A;b"};
        case SettingKind::Output:
            return {.line = "/log/X.ZLOX", .text = "/log/X.ZLOX"};
        case SettingKind::Selection:
            return {.line = "1", .number = 1};
        case SettingKind::Power:
            return {.line = "3", .number = 3};
        case SettingKind::ZlogVersion:
            return {.line = "3", .number = 3};
        case SettingKind::Check:
        case SettingKind::CurrentCheck:
            return {.line = "1", .check = true};
    }
    // The switch has no default, so this is reached only by a value that is none of the kinds
    // handled above.
    return {};
}

// Writes the sample into the one member of `values` that the row stands for. The row's field()
// hands back pointers into `values`: the first that is set, number before text, decides the type,
// and with neither set the row must be a check. Sample::line is not used here.
void Put(const Setting& setting, const Sample& sample, WindowSettings& values) {
    const SettingField field = setting.field(values);
    if (field.number != nullptr) {
        *field.number = sample.number;
    } else if (field.text != nullptr) {
        *field.text = sample.text;
    } else {
        *field.check = sample.check;
    }
}

// True when the help entry names `option` as a whole word.
bool Names(const Utf8String& entry, std::string_view option) {
    // A hit inside a longer name does not end the search. Looking for "--sent" in " --sent-cols N,
    // --sent X", the first hit is followed by "-" and is passed over, the second by a blank and
    // counts.
    for (std::size_t at = entry.find(option); at != Utf8String::npos;
         at = entry.find(option, at + 1)) {
        const std::size_t end = at + option.size();
        // Both ends must be seen in the text, so a name at the very start or the very end of the
        // entry does not count.
        if (at > 0 && entry[at - 1] == ' ' && end < entry.size() &&
            std::string_view(" ,\n").find(entry[end]) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

class SettingTableTest : public ::testing::Test {
protected:
    // value() throws for a temp path that Shift-JIS cannot hold, so the test stops there and does
    // not go on with a wrong path.
    SjisString Folder() const { return Utf8ToSjis(folder_.path().string() + "/").value(); }
    std::filesystem::path File() const { return folder_.path() / "VARDIN.ini"; }
    // The position is pinned to numbers other than the -123 of the Position sample, so that sample
    // is a change from these values.
    WindowSettings Design() const {
        WindowSettings values = DesignValues(Folder());
        values.PosX = 100;
        values.PosY = 50;
        return values;
    }
    // What a vardin-convert run takes from these options after the
    // first-start values (no settings file).
    ConversionSettings Run(std::vector<std::string> arguments) const {
        // The folder is the run's working folder and its HAMLOG folder, so a VARDIN.ini left in it
        // could change the result.
        std::error_code ignored;
        std::filesystem::remove(File(), ignored);
        // Put in front, so the options under test come after these.
        arguments.insert(arguments.begin(),
                         {"--hamlog", folder_.path().string(), "-o", "out.ZLO", "--force"});
        const cli::CliOptions options = cli::ParseOptions(arguments, Language::English);
        const UserPlaces places{folder_.path().string(), folder_.path().string() + "/.config", ""};
        ConversionSettings settings =
            cli::BuildRunInputs(options, folder_.path().string(), Language::English, places)
                .settings;
        settings.OutputFilename.clear();  // the run's own, not the setting's
        return settings;
    }

    // gtest builds a fixture object for each test, so no VARDIN.ini passes from one test to the
    // next.
    TempFolder folder_;
};

TEST_F(SettingTableTest, EveryKeyHasItsOwnFieldAndName) {
    // All rows are asked for their field in this one object. Two rows with the same address would
    // then load and save the same member, and the second insert fails.
    WindowSettings values;
    std::set<const void*> fields;
    std::set<std::string> names;
    std::set<std::string_view> options;
    for (const Setting& setting : AllSettings()) {
        const SettingField field = setting.field(values);
        const void* place = field.number != nullptr ? static_cast<const void*>(field.number)
                            : field.text != nullptr ? static_cast<const void*>(field.text)
                                                    : static_cast<const void*>(field.check);
        EXPECT_TRUE(fields.insert(place).second) << setting.name;
        // Keys match without regard to case in the file.
        std::string lower(setting.name);
        // The cast to unsigned char is needed because std::tolower is undefined for a negative
        // char.
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        EXPECT_TRUE(names.insert(lower).second) << setting.name;
        // Names that switch on and names that switch off share one set, so neither can repeat the
        // other in any row.
        for (const std::string_view option : {setting.option.name, setting.option.offName}) {
            if (!option.empty()) {
                EXPECT_TRUE(options.insert(option).second) << option;
            }
        }
        // Compares addresses: the lookup must give this very row, not a copy or another row.
        EXPECT_EQ(&SettingNamed(setting.name), &setting);
    }
    EXPECT_THROW(SettingNamed("NoSuchKey"), std::logic_error);
}

// Saved under its section with its name, loaded back from a file holding it
// alone into its own field and no other, and a first-start value the
// window's box would take as it is.
TEST_F(SettingTableTest, EveryKeySavesLoadsAndStartsFromItsDefault) {
    for (const Setting& setting : AllSettings()) {
        SCOPED_TRACE(std::string(setting.name));
        const Sample sample = SampleOf(setting);
        WindowSettings expected = Design();
        Put(setting, sample, expected);
        ASSERT_NE(expected, Design()) << "the sample is the first-start value";

        SaveSettings(Utf8ToSjis(File().string()).value(), expected);
        const std::string saved = ReadBytes(File());
        // The search for the key starts at the header, whose own line end serves as the "\r\n"
        // before the first key. That leading line end keeps a longer name ending in this one from
        // matching.
        const std::size_t section = saved.find("[" + std::string(setting.section) + "]\r\n");
        ASSERT_NE(section, std::string::npos);
        const std::size_t line =
            saved.find("\r\n" + std::string(setting.name) + "=" + sample.line + "\r\n", section);
        EXPECT_NE(line, std::string::npos) << saved;
        // The next "[" must come after the key's line. In the last section find gives npos, which
        // is not less than any position.
        EXPECT_EQ(saved.find('[', section + 1) < line, false) << "the key is in another section";

        // Replaces the full save, so `loaded` can change only through this line; keys the file
        // leaves out must keep their Design() values.
        WriteBytes(File(), "[" + std::string(setting.section) + "]\r\n" +
                               std::string(setting.name) + "=" + sample.line + "\r\n");
        WindowSettings loaded = Design();
        LoadSettings(Utf8ToSjis(File().string()).value(), loaded);
        EXPECT_EQ(loaded, expected);

        // A row with a byte limit must have a text field, since its pointer is used unchecked.
        if (setting.rule.maxBytes != 0) {
            WindowSettings design = Design();
            const SjisString& text = *setting.field(design).text;
            EXPECT_EQ(CheckField(setting.rule, text), std::nullopt);
            EXPECT_EQ(Typed(setting.rule, text), text);
        }
    }
}

// Each option sets its key's field (the last one given counts) and nothing
// else, and its help entry names it in both languages.
TEST_F(SettingTableTest, EveryOptionSetsItsKeyAndIsInTheHelp) {
    const ConversionSettings design = Run({});
    int withOption = 0;
    for (const Setting& setting : AllSettings()) {
        const SettingOption& option = setting.option;
        if (option.form == OptionForm::None) {
            continue;
        }
        SCOPED_TRACE(std::string(option.name));
        ++withOption;
        struct Given {
            std::vector<std::string> arguments;
            Sample set;
        };
        std::vector<Given> cases;
        const std::string name(option.name);
        switch (option.form) {
            case OptionForm::None:
                break;
            case OptionForm::Number: {
                // With low 1 and high 99 the run gets 99 and then 2, and the field must hold the
                // text "2".
                const std::string number = std::to_string(setting.rule.low + 1);
                cases.push_back(
                    {{name, std::to_string(setting.rule.high), name, number}, {.text = number}});
                break;
            }
            case OptionForm::Text:
                // Tries both spellings, "name=x" and "name ab". Typed gives what the box would
                // make of "ab", which need not be "ab" itself.
                cases.push_back({{name + "=x", name, "ab"}, {.text = Typed(setting.rule, "ab")}});
                break;
            case OptionForm::Choice: {
                // For "a|b|c", `rest` is "b|c" and `second` is "b", stored as its index 1. With
                // two choices the second find gives npos and the whole rest is taken.
                const std::string_view choices = option.choices;
                const std::string_view rest = choices.substr(choices.find('|') + 1);
                const std::string second(rest.substr(0, rest.find('|')));
                cases.push_back({{name, second}, {.number = 1}});
                if (!option.offName.empty()) {
                    // The off name is stored as one past the last index: "a|b|c" has two bars, so
                    // the count is 3 while the choices are 0 to 2.
                    const auto count = std::count(choices.begin(), choices.end(), '|') + 1;
                    cases.push_back({{std::string(option.offName)},
                                     {.number = static_cast<std::int32_t>(count)}});
                }
                break;
            }
            case OptionForm::Letter:
                // Here the choices are single letters, stored by position: of "ABC", "b" gives 1.
                // It is passed in lower case.
                cases.push_back(
                    {{name, std::string(1, static_cast<char>(std::tolower(option.choices[1])))},
                     {.number = 1}});
                break;
            case OptionForm::Switch:
                // Both orders are run, so whichever state the switch starts in, one case has to
                // change it.
                cases.push_back({{std::string(option.offName), name}, {.check = true}});
                cases.push_back({{name, std::string(option.offName)}, {.check = false}});
                break;
        }
        // A form added without a case above would otherwise pass with nothing tested.
        ASSERT_FALSE(cases.empty());
        for (const Given& given : cases) {
            WindowSettings expected;
            // Put needs a WindowSettings, but only its inputs are compared, as a run has no window
            // values.
            expected.inputs = design;
            Put(setting, given.set, expected);
            if (setting.name == "SearchWord") {
                expected.inputs.SearchSel = 0;  // a word and no field chosen: Rmks1
            }
            EXPECT_EQ(Run(given.arguments), expected.inputs) << given.arguments[0];
        }
        for (const Language language : {Language::English, Language::Japanese}) {
            EXPECT_TRUE(Names(HelpEntryText(language, option.help), option.name));
            if (!option.offName.empty()) {
                EXPECT_TRUE(Names(HelpEntryText(language, option.offHelp), option.offName));
            }
        }
    }
    // Fails if the loop skipped every row, which would leave no option tested.
    EXPECT_GT(withOption, 0);
}

}  // namespace
}  // namespace vardin
