// vardin-convert --list and the period options, through the built program on
// the sample database.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <functional>
#include <sstream>

#include "program.h"
#include "support/zlo_fields.h"

namespace vardin::testing {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The call sign column of --list's QSO lines (those with a band) after the
// header.
std::vector<std::string> ListedCalls(const std::string& out) {
    std::vector<std::string> calls;
    const std::vector<std::string> lines = Lines(out);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::istringstream cells(lines[i]);
        std::string cell;
        std::string call;
        for (int column = 0; column < 5; ++column) {
            std::getline(cells, cell, '\t');
            call = column == 3 ? cell : call;
        }
        if (!cell.empty()) {
            calls.push_back(call);
        }
    }
    return calls;
}

class ListTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(hamlog);
        fs::copy_file(VARDIN_SAMPLE_FOLDER "/Hamlog.hdb", hamlog + "/Hamlog.hdb");
    }

    TempFolder root;
    const std::string hamlog = root / "HAMLOG";
};

TEST_F(ListTest, ListsTheSampleAsTabSeparatedUtf8AndWritesNoFile) {
    const std::set<std::string> before = Entries(hamlog);
    const Outcome outcome =
        RunProgram({"--hamlog", hamlog, "--list", "--search", "ｺﾝﾃｽﾄ", "--memo", "ｺﾝﾃｽﾄ参加"},
                   root.path(), "ja_JP.UTF-8");
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(Entries(hamlog), before);
    EXPECT_EQ(root.Entries(), (std::set<std::string>{"HAMLOG"}));

    const std::vector<std::string> lines = Lines(outcome.out);
    // The preview's table: every record of the range, those left out with why.
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines[0],
              "record\tdate\ttime\tcall\tband\tmode\tfreq_khz\tsent\trcvd\tmemo\tproblem");
    EXPECT_EQ(lines[1], "1\t24/06/15\t21:00J\tJA1YAA\t7M\tCW\t7012.0\t31M\t1001\tｺﾝﾃｽﾄ参加\t");
    EXPECT_EQ(lines[24],
              "24\t24/06/15\t23:50J\tJK1LLL\t144M\tSSB\t144230.0\t31M\t1005\tｺﾝﾃｽﾄ参加\t");
    EXPECT_EQ(lines[48], "48\t24/06/16\t08:59J\tJA7JKJ\t7M\tCW\t7010.0\t31M\t0201\tｺﾝﾃｽﾄ参加\t");
    EXPECT_EQ(lines[50], "50\t24/06/17\t20:30J\tJA1KLK\t\t\t\t\t\t\t検索ワードなし");
    // Counts and notes go to standard error, in the locale's language.
    EXPECT_EQ(Lines(outcome.err).at(0),
              "48 QSO（スキップ: 検索外 2 件、期間外 0 件、削除 0 件、読めない 0 件）");
}

TEST_F(ListTest, PeriodSelectsTheSameQsosForTheListAndTheConversion) {
    // 05:30 Japan time to 00:15 UTC (09:15 Japan time), both ends included:
    // the U-marked DX QSO at 00:15 is inside, the next day's QSO is not.
    const std::vector<std::string> period = {"--since", "2024-06-16T05:30", "--until",
                                             "2024-06-16T00:15Z"};
    std::vector<std::string> list = {"--hamlog", hamlog, "--list"};
    list.insert(list.end(), period.begin(), period.end());
    const Outcome listed = RunProgram(list, root.path());
    ASSERT_EQ(listed.code, 0) << listed.err;
    const std::vector<std::string> calls = ListedCalls(listed.out);
    ASSERT_EQ(calls.size(), 17u);
    EXPECT_EQ(calls.front(), "JA1UUU");
    EXPECT_EQ(calls.back(), "KH6/W1AW");
    EXPECT_NE(listed.err.find("33 outside the period"), std::string::npos) << listed.err;

    std::vector<std::string> convert = {"--hamlog", hamlog, "-o", root / "P.ZLO", "--power", "H"};
    convert.insert(convert.end(), period.begin(), period.end());
    const Outcome converted = RunProgram(convert, root.path());
    ASSERT_EQ(converted.code, 0) << converted.err;
    const std::string file = ReadBytes(root / "P.ZLO");
    std::vector<std::string> written;
    for (std::size_t at = 256; at + 256 <= file.size(); at += 256) {
        written.push_back(ZloText(std::string_view(file).substr(at, 256), 8));
    }
    EXPECT_EQ(written, calls);
}

TEST_F(ListTest, PeriodThatIsNoDateAndTimeIsAUsageError) {
    for (const char* bad :
         {"2024-06-16", "2024-06-31T00:00", "16/06/2024 05:30", "2024-06-16T05:30+09:00"}) {
        SCOPED_TRACE(bad);
        const Outcome outcome =
            RunProgram({"--hamlog", hamlog, "--list", "--since", bad}, root.path());
        EXPECT_EQ(outcome.code, 2);
        EXPECT_NE(
            outcome.err.find(std::string("--since takes a date and time like 2024-06-15T21:00")),
            std::string::npos)
            << outcome.err;
        EXPECT_TRUE(outcome.out.empty());
    }
}

// A list that does not reach its reader whole is no success: the run stops at
// the first lost line with exit 4 and the cause; a reader that went away (a
// closed pipe, as after `head`) ends it quietly, as SIGPIPE does.
TEST_F(ListTest, ListThatIsLostOrCutIsNoSuccess) {
    const std::string cut = root / "cut.tsv";
    int reader[2] = {-1, -1};
    ASSERT_EQ(::pipe(reader), 0);
    ::close(reader[0]);  // nobody reads
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    const int file = ::open(cut.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    const auto sizeLimit = [] {
        ::signal(SIGXFSZ, SIG_IGN);  // else the limit kills before the write fails
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    const struct {
        const char* what;
        int outFd;
        int errFd;
        std::function<void()> inChild;
        int code;
        std::string err;
        std::string language = "C";
    } rows[] = {
        {"/dev/full",
         full,
         -1,
         {},
         4,
         "vardin-convert: cannot write the list to standard output (disk full)\n"},
        {"/dev/full in Japanese",
         full,
         -1,
         {},
         4,
         "vardin-convert: 一覧を標準出力に書き込めませんでした（ディスクに空きがありません）\n",
         "ja_JP.UTF-8"},
        {"closed standard output", -1, -1, [] { ::close(STDOUT_FILENO); }, 4,
         "vardin-convert: cannot write the list to standard output (standard output closed)\n"},
        {"a file cut mid-row by the file size limit", file, -1, sizeLimit, 4,
         "vardin-convert: cannot write the list to standard output (file too large)\n"},
        {"counts on a full standard error", -1, full, {}, 4, ""},
        {"closed pipe", reader[1], -1, [] { ::signal(SIGPIPE, SIG_DFL); }, -SIGPIPE, ""},
        {"closed pipe, SIGPIPE ignored by the parent", reader[1], -1,
         [] { ::signal(SIGPIPE, SIG_IGN); }, 128 + SIGPIPE, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const Outcome outcome = ProgramRun({"--hamlog", hamlog, "--list"}, root.path(),
                                           row.language, row.errFd, row.outFd, {}, row.inChild)
                                    .Wait();
        EXPECT_EQ(outcome.code, row.code);
        EXPECT_EQ(outcome.err, row.err);
    }
    // The cut fell inside a row: that is what the failure above was about.
    const std::string written = ReadBytes(cut);
    EXPECT_EQ(written.size(), 1000u);
    EXPECT_NE(written.back(), '\n');
    for (const int fd : {reader[1], full, file}) {
        ::close(fd);
    }
}

}  // namespace
}  // namespace vardin::testing

namespace vardin::testing {
namespace {

bool IsAscii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Every line --list and a conversion say, their notes included, is in the
// locale's one language: English lines hold no Japanese, Japanese lines hold
// Japanese (the paths and the memo given here are ASCII).
TEST_F(ListTest, EveryLineIsInTheLocalesLanguage) {
    const std::vector<std::string> memo = {"--memo", "(7.012)*PSE QSL"};
    struct Run {
        const char* name;
        std::vector<std::string> arguments;
        bool listed;  // standard output holds the QSO lines, not said lines
    };
    std::vector<Run> runs = {
        {"list", {"--hamlog", hamlog, "--list"}, true},
        {"conversion", {"--hamlog", hamlog, "-o", root / "out.ZLO"}, false},
        {"missing database", {"--hamlog", root / "none", "--list"}, true},
    };
    for (Run& run : runs) {
        if (std::string(run.name) != "missing database") {
            run.arguments.insert(run.arguments.end(), memo.begin(), memo.end());
        }
    }
    for (const char* language : {"C", "ja_JP.UTF-8"}) {
        for (const Run& run : runs) {
            SCOPED_TRACE(std::string(language) + " " + run.name);
            fs::remove(root / "out.ZLO");
            const Outcome outcome = RunProgram(run.arguments, root.path(), language);
            std::vector<std::string> said = Lines(outcome.err);
            if (!run.listed) {
                const std::vector<std::string> out = Lines(outcome.out);
                said.insert(said.end(), out.begin(), out.end());
            }
            // The notes are there to be checked: placeholder call, memo, counts.
            EXPECT_GE(said.size(), run.listed && outcome.code != 0 ? 1u : 4u) << outcome.err;
            for (const std::string& line : said) {
                EXPECT_EQ(IsAscii(line), std::string(language) == "C") << line;
            }
        }
    }
}

}  // namespace
}  // namespace vardin::testing
