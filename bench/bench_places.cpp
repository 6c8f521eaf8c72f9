// How long the Wine prefix search takes in a large prefix. Builds two fake
// prefixes of FILES files each (default 100000), then times the search of
// each, best of R (the file system's cache warm, as after any earlier look):
//   typical: most files in windows/ (passed over), the rest in program
//            folders 1 to 4 levels below drive_c;
//   worst:   every file outside windows/, in folders within the search's depth.
//
//   bench_places [--folder DIR] [--reps R] [FILES]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "places/hamlog_search.h"

namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& path) {
    std::ofstream(path, std::ios::binary).put('x');
}

// `files` files below `prefix`/drive_c, `inWindows` of them in windows/, the
// others `perFolder` to a folder at depth 1 to `depth`; one HAMLOG folder.
void MakePrefix(const fs::path& prefix, long files, long inWindows, int depth) {
    const fs::path driveC = prefix / "drive_c";
    constexpr long kPerFolder = 100;
    for (long i = 0; i < inWindows; ++i) {
        const fs::path folder = driveC / "windows" / ("system" + std::to_string(i / kPerFolder));
        if (i % kPerFolder == 0) {
            fs::create_directories(folder);
        }
        Touch(folder / ("lib" + std::to_string(i) + ".dll"));
    }
    for (long i = 0; i < files - inWindows; ++i) {
        const long n = i / kPerFolder;
        fs::path folder = driveC / ("Program" + std::to_string(n % 20));
        for (int level = 1; level < 1 + static_cast<int>(n % depth); ++level) {
            folder /= "sub" + std::to_string(level) + "_" + std::to_string(n);
        }
        if (i % kPerFolder == 0) {
            fs::create_directories(folder);
        }
        Touch(folder / ("file" + std::to_string(i) + ".dat"));
    }
    fs::create_directories(driveC / "HAMLOG");
    Touch(driveC / "HAMLOG" / "Hamlog.hdb");
}

double BestSeconds(const fs::path& prefix, int reps) {
    double best = 1e300;
    for (int r = 0; r < reps; ++r) {
        const auto start = std::chrono::steady_clock::now();
        const vardin::FolderSearch search = vardin::FindHamlogFoldersIn(prefix.string());
        const std::vector<vardin::Utf8String>& found = search.folders;
        if (!search.cutIn.empty()) {
            std::fprintf(stderr, "bench_places: the search was cut short\n");
            std::exit(1);
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (found.size() != 1) {
            std::fprintf(stderr, "bench_places: expected one HAMLOG folder, found %zu\n",
                         found.size());
            std::exit(1);
        }
        best = std::min(best, seconds);
    }
    return best;
}

[[noreturn]] void Usage() {
    std::fprintf(stderr, "usage: bench_places [--folder DIR] [--reps R] [FILES]\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path folder = fs::temp_directory_path();
    int reps = 5;
    long files = 100000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--folder" && i + 1 < argc) {
            folder = argv[++i];
        } else if (arg == "--reps" && i + 1 < argc) {
            reps = std::atoi(argv[++i]);
        } else if (!arg.empty() && arg[0] != '-') {
            files = std::atol(arg.c_str());
        } else {
            Usage();
        }
    }
    if (reps < 1 || files < 1) {
        Usage();
    }
    std::string pattern = (folder / "bench-places-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("bench_places: mkdtemp");
        return 1;
    }
    const fs::path root = pattern;
    MakePrefix(root / "typical", files, files * 6 / 10, 4);
    MakePrefix(root / "worst", files, 0, 5);
    std::printf("prefix of %ld files      best of %d\n", files, reps);
    std::printf("typical (60%% in windows/) %8.1f ms\n", BestSeconds(root / "typical", reps) * 1e3);
    std::printf("worst (none in windows/)  %8.1f ms\n", BestSeconds(root / "worst", reps) * 1e3);
    fs::remove_all(root);
    return 0;
}
