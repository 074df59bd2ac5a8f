#pragma once

#include <optional>
#include <string>

namespace relmap::backend {

// Whole-file reads and atomic replacement (write a temporary, flush, rename).
class FileUtil
{
public:
    static std::optional<std::string> read(const std::string &fileName);
    // Throws std::runtime_error when the file cannot be written; the old file stays then.
    static void writeAtomically(const std::string &fileName, const std::string &data, bool ownerOnly = false);
};

} // namespace relmap::backend
