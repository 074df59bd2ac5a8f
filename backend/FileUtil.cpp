/*
 * Reads whole files, narrows files and folders to their owner, and replaces a file in one step
 * through a temporary beside it; failures to open, write or change a mode throw, except that
 * read() returns nullopt for a file it cannot open.
 */
#include "backend/FileUtil.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace relmap::backend {

// An empty file gives an empty string, which is distinct from nullopt.
std::optional<std::string> FileUtil::read(const std::string &fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void FileUtil::makeOwnerOnlyFolder(const std::string &folder)
{
    std::filesystem::create_directories(folder);
    // Replaces the mode of a folder that already existed too; parents created on the way keep
    // their default mode.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
}

void FileUtil::makeOwnerOnlyFile(const std::string &fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot open " + fileName + ": " + std::strerror(errno));
    // The mode given to open() counts only when the file is created, so an existing one is
    // narrowed here. Its content stays, as nothing truncates it.
    const bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    if (!ok)
        throw std::runtime_error("cannot make " + fileName + " private: " + std::strerror(errno));
    // These are the files SQLite keeps beside a database; one that does not exist is no error.
    for (const char *companion : {"-wal", "-shm", "-journal"}) {
        const std::string name = fileName + companion;
        if (::chmod(name.c_str(), 0600) != 0 && errno != ENOENT)
            throw std::runtime_error("cannot make " + name + " private: " + std::strerror(errno));
    }
}

void FileUtil::writeAtomically(const std::string &fileName, const std::string &data)
{
    // The same folder means the same file system, which rename() needs.
    const std::string temporary = fileName + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot write " + temporary + ": " + std::strerror(errno));
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            ::unlink(temporary.c_str());
            throw std::runtime_error("cannot write " + temporary);
        }
        written += std::size_t(n);
    }
    // The order matters: the data is on disk before the rename makes it visible, so a crash leaves
    // the old content or the new, not a half-written file.
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), fileName.c_str()) != 0) {
        ::unlink(temporary.c_str());
        throw std::runtime_error("cannot replace " + fileName);
    }
}

} // namespace relmap::backend
