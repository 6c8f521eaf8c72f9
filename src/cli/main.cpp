// vardin-convert: the conversion of the VARDIN window from a terminal.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli_main.h"
#include "cli/stop_signals.h"
#include "formats/hamlog50_library.h"

int main(int argc, char** argv) {
    // A standard stream the parent closed gets /dev/null opened for reading
    // in its place: no file the program opens takes its number (a log file
    // must never receive the summary), and a write to it still fails with
    // EBADF, as to the closed stream.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            ::open("/dev/null", O_RDONLY);  // the lowest free number: this one
        }
    }
    vardin::cli::CatchStopSignals();
    std::string workingFolder;
    if (char* folder = ::getcwd(nullptr, 0)) {
        workingFolder = folder;
        ::free(folder);
    }
    vardin::Hamlog50Library library;
    const vardin::cli::Terminal terminal{stdout, stderr, ::isatty(STDERR_FILENO) == 1};
    return vardin::cli::ConvertMain(std::vector<std::string>(argv + 1, argv + argc), workingFolder,
                                    vardin::cli::LanguageOfEnvironment(), terminal, library,
                                    vardin::cli::StopSignal());
}
