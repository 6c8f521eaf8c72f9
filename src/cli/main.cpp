// vardin-convert: the conversion of the VARDIN window from a terminal.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli_main.h"
#include "cli/stop_signals.h"
#include "formats/hamlog50_library.h"

int main(int argc, char** argv) {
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
