#pragma once

#include <optional>
#include <string>

namespace relmap::backend {

// Whole-file reads and atomic replacement (write a temporary, flush, rename). Everything the
// back end keeps (accounts, codes, keys, mails) is its owner's alone: files 0600, folders 0700.
class FileUtil
{
public:
    static std::optional<std::string> read(const std::string &fileName);
    // Throws std::runtime_error when the file cannot be written; the old file stays then.
    static void writeAtomically(const std::string &fileName, const std::string &data);
    // Creates the folder (and its parents) if missing, and makes it 0700.
    static void makeOwnerOnlyFolder(const std::string &folder);
    // Creates the file empty if missing, and makes it 0600 (with its SQLite companions), so that
    // a library that creates files with the process's umask never makes them readable to others.
    static void makeOwnerOnlyFile(const std::string &fileName);
};

} // namespace relmap::backend
