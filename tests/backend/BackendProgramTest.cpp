#include "BackendProgram.h"

#include "backend/BackendOptions.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace relmap::backend {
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
        {{"--data-dir", "d", "--development", "--listen", "127.0.0.1:9"}, true, 9}, // a flag takes no value
        {{"--data-dir", "d", "--recent-sign-in-seconds", "60", "--quota-bytes", "1048576"}, true, 0},
        {{"--data-dir", "d", "--sign-ups-per-address", "0"}, false, 0},
        {{"--data-dir", "d", "--recent-sign-in-seconds", "soon"}, false, 0},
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

// The program with its data in dataDir, hashing fast, with the rules of a file if given.
std::unique_ptr<test::BackendProgram> startProgram(const std::filesystem::path &dataDir, const std::string &rules = {})
{
    std::vector<std::string> arguments = {"--data-dir", dataDir.string(), "--hash-cost", "test"};
    if (!rules.empty())
        arguments.insert(arguments.end(), {"--rules", rules});
    return std::make_unique<test::BackendProgram>(arguments);
}

std::filesystem::path freshDir(const char *name)
{
    const auto dir = std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The interface script/run relies on: the port alone on the first line, a clean stop on SIGTERM.
TEST(BackendProgramTest, PrintsItsPortAndStopsOnSigterm)
{
    const auto dataDir = freshDir("relmap-backend-program-");
    auto started = startProgram(dataDir);
    auto &program = *started;
    EXPECT_EQ(program.firstLine.find_first_not_of("0123456789\n"), std::string::npos) << program.firstLine;
    ASSERT_GT(program.port, 0);

    httplib::Client client("127.0.0.1", program.port);
    const auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "api-key"));
    EXPECT_EQ(program.end(SIGTERM), 0);
    std::filesystem::remove_all(dataDir);
}

// Killed in the middle of streams of two-node updates from writers at once (committed together
// in batches), the back end comes back with every acknowledged update and no half of one.
TEST(BackendProgramTest, AKillLosesNoAcknowledgedWrite)
{
    const auto dataDir = freshDir("relmap-backend-kill-");
    const std::string rules = (dataDir / "open-rules.json").string();
    std::ofstream(rules) << R"({"rules": {".read": true, ".write": true}})";
    auto started = startProgram(dataDir, rules);
    auto &program = *started;
    ASSERT_GT(program.port, 0);

    constexpr int Writers = 8;
    std::array<std::atomic<int>, Writers> acknowledged{};
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w) {
        writers.emplace_back([&, w] {
            httplib::Client client("127.0.0.1", program.port);
            for (int i = 0; !stop; ++i) {
                const std::string id = "w" + std::to_string(w) + "k" + std::to_string(i);
                const std::string body =
                    R"({"a/)" + id + R"(":{"n":)" + std::to_string(i) + R"(},"b/)" + id + R"(":true})";
                const auto reply = client.Patch("/.json?print=silent", body, "application/json");
                if (!reply || reply->status != 204)
                    break;
                acknowledged[std::size_t(w)] = i + 1;
            }
        });
    }
    const auto total = [&] {
        int sum = 0;
        for (const auto &count : acknowledged)
            sum += count;
        return sum;
    };
    while (total() < 400)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(program.end(SIGKILL), -SIGKILL);
    stop = true;
    for (auto &writer : writers)
        writer.join();

    auto restarted = startProgram(dataDir, rules);
    auto &again = *restarted;
    ASSERT_GT(again.port, 0);
    httplib::Client client("127.0.0.1", again.port);
    const auto a = nlohmann::json::parse(client.Get("/a.json")->body);
    const auto b = nlohmann::json::parse(client.Get("/b.json")->body);
    ASSERT_TRUE(a.is_object());
    for (int w = 0; w < Writers; ++w) {
        for (int i = 0; i < acknowledged[std::size_t(w)]; ++i)
            EXPECT_TRUE(a.contains("w" + std::to_string(w) + "k" + std::to_string(i))) << w << " " << i;
    }
    EXPECT_EQ(a.size(), b.size()) << "an update was stored in part";
    EXPECT_EQ(again.end(SIGTERM), 0);
    std::filesystem::remove_all(dataDir);
}

} // namespace
} // namespace relmap::backend
