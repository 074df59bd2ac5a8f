#include "BackendProgram.h"

#include "backend/BackendOptions.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace relmap::backend {
namespace {

std::optional<BackendOptions> parsed(std::vector<std::string> arguments, std::string &error)
{
    arguments.insert(arguments.begin(), "relmap-backend");
    std::vector<char *> argv;
    for (auto &argument : arguments)
        argv.push_back(argument.data());
    return BackendOptions::fromArguments(int(argv.size()), argv.data(), error);
}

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
        std::string error;
        const auto options = parsed(c.arguments, error);
        SCOPED_TRACE(c.arguments.empty() ? error : c.arguments.front() + " " + error);
        EXPECT_EQ(options.has_value(), c.ok);
        if (options) {
            EXPECT_EQ(options->port, c.port);
        }
    }
}

// Each setting of the command line lands in its own field (tests of other programs rely on the
// names: --development, --recent-sign-in-seconds and the limits).
TEST(BackendProgramTest, SettingsReachTheirFields)
{
    struct Case
    {
        std::vector<std::string> arguments;
        std::function<bool(const BackendOptions &)> holds;
    };
    const std::vector<Case> cases = {
        {{"--development"}, [](const BackendOptions &o) { return o.development; }},
        {{}, [](const BackendOptions &o) { return !o.development && o.corsOrigins.empty(); }},
        {{"--recent-sign-in-seconds", "60"}, [](const BackendOptions &o) { return o.recentSignInMs == 60000; }},
        {{"--sign-ups-per-address", "7"}, [](const BackendOptions &o) { return o.signUpsPerAddress == 7; }},
        {{"--mails-per-address", "2"}, [](const BackendOptions &o) { return o.mailsPerAddress == 2; }},
        {{"--sign-in-attempts", "3", "--sign-in-attempts-per-address", "9"},
         [](const BackendOptions &o) { return o.signInAttempts == 3 && o.signInAttemptsPerAddress == 9; }},
        {{"--quota-bytes", "5000000000"}, [](const BackendOptions &o) { return o.quotaBytes == 5'000'000'000; }},
        {{"--connections-per-address", "4", "--header-timeout", "3", "--hash-threads", "2"},
         [](const BackendOptions &o) {
             return o.connectionsPerAddress == 4 && o.headerTimeoutSeconds == 3 && o.hashThreads == 2;
         }},
        {{"--cors-origin", "https://a.example", "--cors-origin", "https://b.example"},
         [](const BackendOptions &o) { return o.corsOrigins.size() == 2 && o.corsOrigins[1] == "https://b.example"; }},
        {{"--allowed-host", "relmap.example", "--trusted-proxy", "10.0.0.1"},
         [](const BackendOptions &o) {
             return o.allowedHosts == std::vector<std::string>{"relmap.example"} &&
                    o.clientAddress("10.0.0.1", "198.51.100.1, 203.0.113.5") == "203.0.113.5" &&
                    o.clientAddress("10.0.0.2", "203.0.113.5") == "10.0.0.2";
         }},
    };
    for (const auto &c : cases) {
        std::vector<std::string> arguments = {"--data-dir", "d"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        std::string error;
        const auto options = parsed(arguments, error);
        SCOPED_TRACE(c.arguments.empty() ? "defaults" : c.arguments.front());
        ASSERT_TRUE(options.has_value()) << error;
        EXPECT_TRUE(c.holds(*options));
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

// The process id in the name keeps parallel runs apart, and remove_all clears what an earlier
// process with the same id left behind.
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
