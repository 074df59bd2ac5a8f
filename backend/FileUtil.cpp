/*
 * Loads whole files into memory and replaces files in one step. New content goes to a neighbouring
 * .tmp file first, and a rename puts it in place once it is written and flushed, so readers of the
 * target see the old content or the new.
 */
#include "backend/FileUtil.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace relmap::backend {

std::optional<std::string> FileUtil::read(const std::string &fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void FileUtil::writeAtomically(const std::string &fileName, const std::string &data, bool ownerOnly)
{
    const std::string temporary = fileName + ".tmp";
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, ownerOnly ? 0600 : 0644);
    if (fd < 0)
        throw std::runtime_error("cannot write " + temporary + ": " + std::strerror(errno));
    std::size_t written = 0;
    // write() may take fewer bytes than asked, so each round continues at the offset reached.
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
    // fsync comes before rename so that the new name cannot reach the disk ahead of its data.
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), fileName.c_str()) != 0) {
        ::unlink(temporary.c_str());
        throw std::runtime_error("cannot replace " + fileName);
    }
}

} // namespace relmap::backend
