// A window and an access library that record what the run asks of them, in
// one shared journal so the order of calls across both can be checked.
#pragma once

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "convert/conversion_run.h"
#include "formats/hamlog_context.h"
#include "hamlog50/hamlog50.h"
#include "messages/japanese.h"
#include "settings/window_settings.h"
#include "support/qsos.h"

namespace vardin::testing {

using Journal = std::vector<std::string>;

class FakeConversionWindow : public ConversionWindow {
public:
    explicit FakeConversionWindow(Journal& journal) : journal_(journal) {}

    ConversionSettings settings;
    // The dialog's answer; nullopt cancels.
    std::optional<SjisString> dialogAnswer;
    std::optional<SjisString> proposedName;
    SjisString outputFilename;
    Utf8String status = "previous status";
    bool running = false;
    bool overwriteOk = true;
    std::chrono::system_clock::time_point now{};
    // Called on every ProcessPendingEvents with how many came before it.
    std::function<void(int)> onEvents;
    int eventsProcessed = 0;

    // The answer to which zLog reads the file; nullopt leaves it unanswered.
    std::optional<std::int32_t> zlogAnswer;
    std::vector<Message> zlogQuestions;  // what each question was about

    ConversionSettings ReadSettings() const override { return settings; }
    std::optional<std::int32_t> AskZlogVersion(const Message& differing) override {
        journal_.push_back("zlog question");
        zlogQuestions.push_back(differing);
        return zlogAnswer;
    }
    std::optional<SjisString> ShowSaveDialog(const SjisString& proposed) override {
        journal_.push_back("dialog");
        proposedName = proposed;
        return dialogAnswer;
    }
    void SetOutputFilename(const SjisString& path) override {
        journal_.push_back("output " + path);
        outputFilename = path;
    }
    // The status line as the window shows it.
    void SetStatus(const Message& message) override { Status(Japanese(message)); }
    void ClearStatus() override { Status(""); }
    void SetRunning(bool on) override {
        journal_.push_back(on ? "running" : "idle");
        running = on;
    }
    void ProcessPendingEvents() override {
        journal_.push_back("events");
        if (onEvents) {
            onEvents(eventsProcessed);
        }
        ++eventsProcessed;
    }
    std::chrono::system_clock::time_point Now() const override { return now; }

    bool ConfirmOverwrite() override {
        journal_.push_back("question");
        return overwriteOk;
    }
    std::vector<Utf8String> errorBoxes;
    void ShowErrorBox(const Message& error, const std::vector<Message>& notesOfWritten) override {
        journal_.push_back("error box");
        errorBoxes.push_back(JapaneseErrorBox(error, notesOfWritten));
    }
    // What StopRequested answers; a test sets it between two records.
    bool stopRequested = false;
    bool StopRequested() override { return stopRequested; }

private:
    void Status(const Utf8String& text) {
        journal_.push_back("status " + text);
        status = text;
    }

    Journal& journal_;
};

// Messages in the window's words, one text each.
inline std::vector<Utf8String> JapaneseTexts(const std::vector<Message>& messages,
                                             Tense tense = Tense::Done) {
    std::vector<Utf8String> texts;
    for (const Message& message : messages) {
        texts.push_back(Japanese(message, tense));
    }
    return texts;
}

// Records 1 to n of an in-memory database; nullopt is a deleted record, a
// number beyond them a missing one, and `readResults` gives any record
// another answer. Fills the block the way the real library does.
class FakeHamlogLibrary : public HamlogAccess {
public:
    explicit FakeHamlogLibrary(Journal& journal) : journal_(journal) {}

    std::vector<std::optional<HamlogRecordFields>> records;
    std::map<std::int32_t, std::int32_t> readResults;
    std::int32_t openResult = 0;
    // What dbf_rcount answers instead of the number of records.
    std::optional<std::int32_t> declaredTotal;
    // Called before each read, e.g. to look at the output file then.
    std::function<void(std::int32_t)> beforeRead;
    std::vector<std::int32_t> reads;
    bool open = false;
    bool argumentsAsExpected = true;

    std::int32_t HamlogOpen(std::int32_t zero, void* context, const char* basePath,
                            std::int32_t one) override {
        journal_.push_back(std::string("open ") + basePath);
        context_ = static_cast<std::uint8_t*>(context);
        argumentsAsExpected &= zero == 0 && one == 1;
        open = openResult == 0;
        return openResult;
    }
    std::int32_t dbf_rcount(void* contextAt1741) override {
        journal_.push_back("rcount");
        argumentsAsExpected &= open && contextAt1741 == context_ + kLibraryStateOffset;
        return declaredTotal.value_or(static_cast<std::int32_t>(records.size()));
    }
    std::int32_t THW_readv(void* context, std::int32_t number, void* contextAgain) override {
        if (beforeRead) {
            beforeRead(number);
        }
        reads.push_back(number);
        argumentsAsExpected &= open && context == context_ && contextAgain == context_;
        std::int32_t result = HAMLOG50_OK;
        if (const auto given = readResults.find(number); given != readResults.end()) {
            result = given->second;
        } else if (number < 1 || number > static_cast<std::int32_t>(records.size())) {
            result = HAMLOG50_RECORD_MISSING;
        } else if (!records[number - 1]) {
            result = HAMLOG50_RECORD_DELETED;
        }
        if (result != HAMLOG50_OK) {
            std::memset(context_, 0xEE, kLibraryStateOffset);  // junk the run must not use
            return result;
        }
        FillRecordFields(context_, *records[number - 1]);
        return 0;
    }
    std::int32_t FreqPCheck(const char* freq) override {
        return std::strcmp(freq, "14") == 0 ? 4 : 15;
    }
    std::int32_t HamlogClose(void* context, std::int32_t zero) override {
        journal_.push_back("close");
        argumentsAsExpected &= open && context == context_ && zero == 0;
        open = false;
        return 0;
    }

private:
    Journal& journal_;
    std::uint8_t* context_ = nullptr;
};

// The first-start values of the window, as a conversion reads them, for a
// file that zLog 2 reads (an unset ZlogVersion has tests of its own).
inline ConversionSettings DesignSettings() {
    ConversionSettings settings = DesignValues(SjisString()).inputs;
    settings.ZlogVersion = kZlog2;
    return settings;
}

// A run over every QSO of the table `database` for the station 7K6ABC, the
// received number in Rmks1 and the sent one in Rmks2, eight columns each.
inline ConversionSettings RemarksNumberSettings(const std::filesystem::path& database) {
    ConversionSettings s = DesignSettings();
    s.RecordStart = "1";
    s.RecordEnd = "9999";
    s.SearchSel = 2;
    s.RecvStrSel = 0;
    s.RecvCols = "8";
    s.SendStrSel = 1;
    s.SendCols = "8";
    s.MyCall = "7K6ABC";
    s.DatabasePath = database;
    return s;
}

}  // namespace vardin::testing
