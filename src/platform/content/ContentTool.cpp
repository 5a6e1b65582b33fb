/*
 * Command line front end that checks content files for normal form or rewrites them into it.
 * RunContentTool parses the arguments, expands folders to files and hands each file to
 * ProcessFile, which finds its content root and lets BringToNormalForm compare the text on disk
 * with the normal form. A bad file is reported and counted while the rest go on. The exit code is
 * 0 when the files are in normal form, 1 when something failed and 2 for wrong usage.
 */
#include "platform/content/ContentTool.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentNormaliser.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: brewline-content [--root DIR] check|normalise PATH...\n";

struct Request {
    std::optional<fs::path> root;
    bool write = false;
    std::vector<fs::path> paths;
};

// Accepts --root just in front of the command; whatever follows the command is a path. {"--root",
// "game", "check", "a.json"} gives root "game", write false and one path. Nullopt means the usage
// text is due.
std::optional<Request> ParseArguments(std::span<const std::string> args) {
    Request request;
    std::size_t at = 0;
    if (args.size() >= 2 && args[0] == "--root") {
        request.root = fs::path(args[1]);
        at = 2;
    }
    // The bounds test comes first, since "--root DIR" with nothing behind it leaves `at` equal to
    // the size.
    if (at >= args.size() || (args[at] != "check" && args[at] != "normalise")) {
        return std::nullopt;
    }
    request.write = args[at] == "normalise";
    for (++at; at < args.size(); ++at) {
        request.paths.emplace_back(args[at]);
    }
    if (request.paths.empty()) {
        return std::nullopt;
    }
    return request;
}

std::vector<fs::path> ContentFiles(const std::vector<fs::path>& paths) {
    std::vector<fs::path> files;
    for (const fs::path& path : paths) {
        // A path that is not a folder is taken as given, whatever its extension. One that does not
        // exist also lands here and is reported later, when it is processed.
        if (!fs::is_directory(path)) {
            files.push_back(path);
            continue;
        }
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(path)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                found.push_back(entry.path());
            }
        }
        // Directory iteration has no fixed order, so each folder's files are sorted to make runs
        // repeatable. The order of the arguments themselves is kept.
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

// Without a given root the nearest folder above the file that holds a build list wins. For
// /g/content/maps/a.json, maps is tried first, then content. The result is canonical, as the
// relative name computed later compares it with a canonical file path.
std::optional<fs::path> ContentRoot(const fs::path& file, const std::optional<fs::path>& given) {
    if (given) {
        return fs::weakly_canonical(*given);
    }
    for (fs::path folder = fs::weakly_canonical(file).parent_path();;
         folder = folder.parent_path()) {
        if (fs::exists(folder / ContentLibrary::kBuildList)) {
            return folder;
        }
        // The top folder is its own parent, which ends the climb.
        if (folder == folder.parent_path()) {
            return std::nullopt;
        }
    }
}

std::string Files(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

// Through a temporary file and a rename, so that a failed write leaves the old file whole.
void WriteAtomically(const fs::path& path, const std::string& text) {
    // Next to the target, so that the rename stays on one file system. "a.json.tmp" has the
    // extension .tmp, so a folder scan does not pick it up.
    const fs::path temporary = path.string() + ".tmp";
    // Binary mode keeps line ends as they are; a translated newline would make the next check see
    // a difference.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing flushes the buffer, so the state is tested after it; a full disk may show up only
    // then.
    file.close();
    if (!file) {
        fs::remove(temporary);
        throw std::runtime_error("cannot write " + temporary.string());
    }
    fs::rename(temporary, path);
}

// True when the file is (now) in normal form. Throws ContentError and std::exception.
bool BringToNormalForm(const fs::path& file, const fs::path& root, const Request& request,
                       const std::function<void(ComponentRegistry&)>& registerTypes,
                       std::ostream& out, std::ostream& err) {
    // A new library for each file, with the types registered before the first load, because the
    // loader looks component types up in its registry. An empty registerTypes is allowed and
    // skipped.
    ContentLibrary library(root);
    if (registerTypes) {
        registerTypes(library.Registry());
    }
    // A file outside the folder gives "../..." here, which the library refuses.
    const std::string name = fs::weakly_canonical(file).lexically_relative(root).generic_string();
    // Runs before any writing, so a file whose normal form cannot be produced is left untouched.
    const std::string normal = NormaliseContentFile(library, name);
    if (library.ReadText(name) == normal) {
        return true;
    }
    if (!request.write) {
        err << file.string() << ": not in normal form (brewline-content normalise rewrites it)\n";
        return false;
    }
    WriteAtomically(file, normal);
    out << file.string() << ": normalised\n";
    return true;
}

// Turns exceptions into a message and false, which lets the caller go on with the next file.
// ContentError was given a file name when thrown, so the prefix is added just for the other
// exceptions.
bool ProcessFile(const fs::path& file, const Request& request,
                 const std::function<void(ComponentRegistry&)>& registerTypes, std::ostream& out,
                 std::ostream& err) {
    try {
        const std::optional<fs::path> root = ContentRoot(file, request.root);
        if (root) {
            return BringToNormalForm(file, *root, request, registerTypes, out, err);
        }
        err << file.string() << ": no content folder (one with " << ContentLibrary::kBuildList
            << ") above it; name one with --root DIR\n";
    } catch (const ContentError& error) {
        err << error.what() << "\n";
    } catch (const std::exception& error) {
        err << file.string() << ": " << error.what() << "\n";
    }
    return false;
}

}  // namespace

int RunContentTool(std::span<const std::string> args,
                   const std::function<void(ComponentRegistry&)>& registerTypes, std::ostream& out,
                   std::ostream& err) {
    const std::optional<Request> request = ParseArguments(args);
    if (!request) {
        err << kUsage;
        return 2;
    }
    std::vector<fs::path> files;
    // The list is complete before the first file is processed, so a folder that cannot be read
    // stops the run with nothing rewritten.
    try {
        files = ContentFiles(request->paths);
    } catch (const fs::filesystem_error& error) {
        err << error.what() << "\n";
        return 1;
    }
    // The predicate does the work itself: count_if calls it exactly once per file, and the count
    // is the number of failures. In a normalise run, later files are loaded against those already
    // rewritten.
    const auto failed = std::count_if(files.begin(), files.end(), [&](const fs::path& file) {
        return !ProcessFile(file, *request, registerTypes, out, err);
    });
    if (failed > 0) {
        err << failed << " of " << Files(files.size()) << " "
            << (request->write ? "could not be normalised" : "failed the check") << "\n";
        return 1;
    }
    // Also reached when the folders hold no .json file; the text is then "0 files in normal form"
    // and the result 0.
    out << Files(files.size()) << " in normal form\n";
    return 0;
}

}  // namespace Platform
