#include "backend/BackendOptions.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace relmap {
namespace {

TEST(BackendProgramTest, CommandLines)
{
    struct Case
    {
        std::vector<std::string> arguments;
        bool ok;
        int port;
    };
    const std::vector<Case> cases = {
        {{"--listen", "127.0.0.1:0", "--data-dir", "d"}, true, 0},
        {{"--data-dir", "d", "--listen", "127.0.0.1:8123"}, true, 8123},
        {{"--listen", "127.0.0.1:0"}, false, 0},
        {{"--data-dir", "d", "--listen", "127.0.0.1"}, false, 0},
        {{"--data-dir", "d", "--listen", "127.0.0.1:70000"}, false, 0},
        {{"--data-dir", "d", "--hash-cost", "cheap"}, false, 0},
        {{"--data-dir", "d", "--frobnicate", "1"}, false, 0},
        {{"--data-dir"}, false, 0},
    };
    for (const auto &c : cases) {
        std::vector<std::string> storage = {"relmap-backend"};
        storage.insert(storage.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char *> argv;
        for (auto &argument : storage)
            argv.push_back(argument.data());
        std::string error;
        const auto options = BackendOptions::fromArguments(int(argv.size()), argv.data(), error);
        SCOPED_TRACE(storage.size() > 1 ? storage[1] + " " + error : error);
        EXPECT_EQ(options.has_value(), c.ok);
        if (options) {
            EXPECT_EQ(options->port, c.port);
        }
    }
}

// The interface script/run relies on: the port alone on the first line, a clean stop on SIGTERM.
TEST(BackendProgramTest, PrintsItsPortAndStopsOnSigterm)
{
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("relmap-backend-program-" + std::to_string(::getpid()));
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::execl(RELMAP_BACKEND_PROGRAM, "relmap-backend", "--listen", "127.0.0.1:0", "--data-dir",
                dataDir.c_str(), "--hash-cost", "test", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    FILE *stream = ::fdopen(out[0], "r");
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, stream), nullptr);
    const std::string first(line);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.find_first_not_of("0123456789\n"), std::string::npos) << first;
    const int port = std::atoi(line);
    ASSERT_GT(port, 0);

    httplib::Client client("127.0.0.1", port);
    const auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "api-key"));

    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::fclose(stream);
    std::filesystem::remove_all(dataDir);
}

} // namespace
} // namespace relmap
