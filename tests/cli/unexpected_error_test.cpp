// An exception no exit code foresees (no memory, no converter, a fault of
// the program) ends vardin-convert with a code of its own, never the code of
// a bad record, and one line in the run's language that says what it was.
// The access library is the real one, made to throw at a chosen record.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>

#include "cli/cli_main.h"
#include "formats/hamlog50_library.h"
#include "hamlog_writer.h"
#include "support/temp_folder.h"
#include "support/zlox_reader.h"

namespace vardin::testing {
namespace {

constexpr std::int32_t kThrowAt = 2000;

// The real library, throwing `error` instead of reading record kThrowAt.
template <typename Error>
class ThrowingLibrary final : public HamlogAccess {
public:
    explicit ThrowingLibrary(Error error) : error_(std::move(error)) {}

    std::int32_t HamlogOpen(std::int32_t zero, void* context, const char* basePath,
                            std::int32_t one) override {
        return real_.HamlogOpen(zero, context, basePath, one);
    }
    std::int32_t dbf_rcount(void* contextAt1741) override {
        return real_.dbf_rcount(contextAt1741);
    }
    std::int32_t THW_readv(void* context, std::int32_t number, void* contextAgain) override {
        if (number == kThrowAt) {
            throw error_;
        }
        return real_.THW_readv(context, number, contextAgain);
    }
    std::int32_t FreqPCheck(const char* freq) override { return real_.FreqPCheck(freq); }
    std::int32_t HamlogClose(void* context, std::int32_t zero) override {
        return real_.HamlogClose(context, zero);
    }

private:
    Hamlog50Library real_;
    Error error_;
};

std::string Contents(std::FILE* file) {
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) {
        text += static_cast<char>(c);
    }
    std::fclose(file);
    return text;
}

TEST(UnexpectedError, HasItsOwnExitCodeAndOneLineSayingWhat) {
    TempFolder folder;
    ASSERT_TRUE(hamlog_writer::WriteSyntheticHdb(folder / "Hamlog.hdb", 2 * kThrowAt));
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        cli::Language language;
        bool noMemory;    // else a runtime_error
        bool onTerminal;  // standard error is a terminal: a progress bar is drawn
        std::string lastLine;
    };
    const Case cases[] = {
        {"a run, on a terminal",
         {"-o", "out.ZLOX", "--power", "H", "--zlog", "2"},
         cli::Language::English,
         false,
         true,
         "vardin-convert: stopped on an unexpected error: no converter\n"},
        {"--list, in Japanese",
         {"--list"},
         cli::Language::Japanese,
         true,
         false,
         "vardin-convert: 予期しないエラーで中止しました: std::bad_alloc\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        // A millisecond a reading: the progress bar is up when the error comes.
        std::chrono::steady_clock::time_point now{};
        cli::Terminal terminal{out, err, c.onTerminal};
        terminal.runClock = [&] { return now += std::chrono::milliseconds(1); };
        const std::atomic<int> noSignal{0};
        int code = -1;
        if (c.noMemory) {
            ThrowingLibrary library{std::bad_alloc()};
            code = cli::ConvertMain(c.arguments, folder.path(), c.language, terminal, library,
                                    noSignal);
        } else {
            ThrowingLibrary library{std::runtime_error("no converter")};
            code = cli::ConvertMain(c.arguments, folder.path(), c.language, terminal, library,
                                    noSignal);
        }
        const std::string printed = Contents(out);
        const std::string said = Contents(err);

        EXPECT_EQ(code, 6);
        EXPECT_EQ(printed, "");
        if (c.onTerminal) {
            // The bar drawn is taken away before the line that says why.
            const std::size_t erased = said.rfind("\r\x1b[K");
            ASSERT_NE(erased, std::string::npos) << said;
            EXPECT_EQ(said.substr(erased + 4), c.lastLine);
        } else {
            EXPECT_EQ(said, c.lastLine);
        }
    }
    // The run keeps the whole records it wrote, as the window leaves them.
    const ZloxFile file = ReadZlox(folder / "out.ZLOX");
    EXPECT_TRUE(file.magic);
    EXPECT_EQ(file.tailBytes, 0u);
    EXPECT_EQ(file.qsos.size(), static_cast<std::size_t>(kThrowAt - 1));
    EXPECT_EQ(file.count, kThrowAt - 1);
}

}  // namespace
}  // namespace vardin::testing
