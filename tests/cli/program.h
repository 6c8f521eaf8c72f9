// The built vardin-convert, started as a user would start it: its own
// arguments, working folder and locale, standard output and error caught in
// files (or standard error on a terminal the test holds).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace vardin::testing {

struct Outcome {
    int code = -1;  // the exit code; -N when signal N ended it
    std::string out;
    std::string err;
};

class ProgramRun {
public:
    // `errFd` and `outFd`, when given, become standard error and output
    // instead of a file; `environment` ("NAME=value") is added to LANG.
    // `inChild`, when given, runs in the new process just before the program
    // starts (to set what a parent leaves it: a signal mask, say).
    ProgramRun(const std::vector<std::string>& arguments, const std::string& folder,
               const std::string& language = "C", int errFd = -1, int outFd = -1,
               std::vector<std::string> environment = {},
               const std::function<void()>& inChild = {}) {
        const std::string outPath = logs_ / "out";
        const std::string errPath = logs_ / "err";
        std::vector<std::string> argv = {VARDIN_CONVERT};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> args;
        for (std::string& a : argv) {
            args.push_back(a.data());
        }
        args.push_back(nullptr);
        environment.push_back("LANG=" + language);
        std::vector<char*> env;
        for (std::string& variable : environment) {
            env.push_back(variable.data());
        }
        env.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int out =
                outFd >= 0 ? outFd : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err =
                errFd >= 0 ? errFd : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || err < 0 || ::chdir(folder.c_str()) != 0) {
                ::_exit(127);
            }
            ::dup2(out, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            if (inChild) {
                inChild();
            }
            ::execve(args[0], args.data(), env.data());
            ::_exit(127);
        }
    }
    ~ProgramRun() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    pid_t pid() const { return pid_; }

    // False once the program has ended (a stopped program still runs).
    bool Running() {
        if (status_) {
            return false;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
            return false;
        }
        return true;
    }

    Outcome Wait() {
        if (!status_) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            status_ = status;
        }
        Outcome outcome;
        outcome.code = WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -WTERMSIG(*status_);
        outcome.out = ReadBytes(logs_ / "out");
        outcome.err = ReadBytes(logs_ / "err");
        return outcome;
    }

private:
    TempFolder logs_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

inline Outcome RunProgram(const std::vector<std::string>& arguments, const std::string& folder,
                          const std::string& language = "C") {
    return ProgramRun(arguments, folder, language).Wait();
}

}  // namespace vardin::testing
