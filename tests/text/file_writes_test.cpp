#include "text/file_writes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace vardin {
namespace {

// Writes into a string, answering each call as the script says: a number of
// bytes stored, or a failure with an error number. Past the script, every
// call stores all it is given (or, with `thenZero`, nothing). A call count far
// past any script fails the test rather than letting a loop spin for ever.
class ScriptedWrites final : public FileWrites {
public:
    struct Step {
        ssize_t stored;  // -1: fails with `error`
        int error = 0;
    };

    ScriptedWrites(std::vector<Step> script, bool thenZero)
        : script_(std::move(script)), thenZero_(thenZero) {}

    ssize_t Write(int, const void* bytes, std::size_t count) override {
        const ssize_t stored = Store(bytes, count, file.size());
        return stored;
    }
    ssize_t WriteAt(int, const void* bytes, std::size_t count, off_t offset) override {
        offsets.push_back(offset);
        return Store(bytes, count, static_cast<std::size_t>(offset));
    }

    std::string file;
    int calls = 0;
    std::vector<off_t> offsets;

private:
    ssize_t Store(const void* bytes, std::size_t count, std::size_t at) {
        if (++calls > 1000) {
            errno = ELOOP;
            return -1;
        }
        Step step{thenZero_ ? 0 : static_cast<ssize_t>(count)};
        if (static_cast<std::size_t>(calls) <= script_.size()) {
            step = script_[static_cast<std::size_t>(calls) - 1];
        }
        if (step.stored < 0) {
            errno = step.error;
            return -1;
        }
        const auto n = std::min(static_cast<std::size_t>(step.stored), count);
        if (file.size() < at + n) {
            file.resize(at + n, '.');
        }
        std::memcpy(file.data() + at, bytes, n);
        return static_cast<ssize_t>(n);
    }

    std::vector<Step> script_;
    bool thenZero_;
};

TEST(WriteAll, GoesOnAfterShortAndInterruptedWritesAndTellsWhyItStops) {
    const std::string bytes = "0123456789";
    const struct Case {
        const char* what;
        std::vector<ScriptedWrites::Step> script;
        bool thenZero;
        int error;
        std::string stored;
        int calls;
    } cases[] = {
        {"one write", {}, false, 0, bytes, 1},
        {"short counts", {{3}, {1}}, false, 0, bytes, 3},
        {"interrupted", {{-1, EINTR}, {4}, {-1, EINTR}}, false, 0, bytes, 4},
        {"a write that stores nothing", {}, true, ENOSPC, "", 1},
        {"nothing stored after a part", {{6}}, true, ENOSPC, "012345", 2},
        {"full disk", {{-1, ENOSPC}}, false, ENOSPC, "", 1},
        {"full disk after a part", {{7}, {-1, ENOSPC}}, false, ENOSPC, "0123456", 2},
        {"device gone", {{2}, {-1, EIO}}, false, EIO, "01", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedWrites writes(c.script, c.thenZero);
        EXPECT_EQ(WriteAll(writes, -1, bytes), c.error);
        EXPECT_EQ(writes.file, c.stored);
        EXPECT_EQ(writes.calls, c.calls);
    }
}

// At an offset, a short write goes on where it stopped, not at the start.
TEST(WriteAll, AtAnOffsetGoesOnWhereTheShortWriteStopped) {
    ScriptedWrites writes({{1}, {-1, EINTR}, {2}}, false);
    EXPECT_EQ(WriteAll(writes, -1, "ABCD", off_t{4}), 0);
    EXPECT_EQ(writes.file, "....ABCD");
    EXPECT_EQ(writes.offsets, (std::vector<off_t>{4, 5, 5, 7}));
}

}  // namespace
}  // namespace vardin
