#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace relmap::backend::test {

// The relmap-backend program on a free loopback port, as script/run starts it: the first line of
// its output is read as the port. Stopped with SIGTERM when it goes, unless ended before.
class BackendProgram
{
public:
    explicit BackendProgram(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {"relmap-backend", "--listen", "127.0.0.1:0"});
        std::vector<char *> argv;
        for (auto &argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int out[2];
        if (::pipe(out) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::execv(RELMAP_BACKEND_PROGRAM, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        FILE *stream = ::fdopen(out[0], "r");
        char line[64] = {};
        if (std::fgets(line, sizeof line, stream))
            firstLine = line;
        std::fclose(stream);
        port = std::atoi(line);
    }
    ~BackendProgram()
    {
        if (m_pid > 0)
            end(SIGTERM);
    }
    BackendProgram(const BackendProgram &) = delete;
    BackendProgram &operator=(const BackendProgram &) = delete;

    // The exit status, or -signal.
    int end(int signal)
    {
        ::kill(m_pid, signal);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    double residentMB() const
    {
        std::string path = "/proc/"; // appended: GCC 12 -O3 warns falsely on "literal" + std::to_string()
        path += std::to_string(m_pid);
        path += "/status";
        std::ifstream status(path);
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmRSS:"))
                return std::stod(line.substr(6)) / 1024;
        }
        return 0;
    }

    std::string firstLine;
    int port = 0;

private:
    pid_t m_pid = -1;
};

} // namespace relmap::backend::test
