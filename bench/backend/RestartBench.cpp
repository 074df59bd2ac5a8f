// A store of 1 GB of backups (30 KB each, as the app writes them) kept by the relmap-backend
// program: how long it takes to start again and answer, and how much memory it holds then.
#include "tests/backend/BackendProgram.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// With the next constant this gives 1073741824 / 30720 = 34952 backups, the fraction being
// dropped.
constexpr std::size_t StoreBytes = std::size_t(1) << 30;
constexpr std::size_t BackupBytes = 30 * 1024;
constexpr int Writers = 32;

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + std::to_string() at -O3.
std::string numbered(const char *prefix, long n, const char *suffix = "")
{
    std::string out = prefix;
    out += std::to_string(n);
    out += suffix;
    return out;
}

using relmap::backend::test::BackendProgram;

// The quota is 2^40 bytes, far above what is stored, so no write is turned away for its size. The
// timed start gets the same arguments as the filling one and so opens the same store.
BackendProgram startProgram(const std::filesystem::path &dataDir, const std::filesystem::path &rules)
{
    return BackendProgram({"--data-dir", dataDir.string(), "--rules", rules.string(), "--quota-bytes", "1099511627776"});
}

void RestartWithOneGigabyte(benchmark::State &state)
{
    const auto dataDir = std::filesystem::temp_directory_path() / numbered("relmap-restart-bench-", ::getpid());
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    const auto rules = dataDir / "open-rules.json";
    // The unnamed stream is flushed and closed at the end of this statement, so the rules are
    // complete on disk before the program starts.
    std::ofstream(rules) << R"({"rules": {".read": true, ".write": true}})";
    std::uintmax_t stored = 0;
    {
        BackendProgram program = startProgram(dataDir, rules);
        // 30120 letters plus the two quotes of the JSON string. The 600 bytes held back leave room
        // for the summary and the paths.
        const std::string text = json(std::string(BackupBytes - 600, 'd')).dump();
        const int backups = int(StoreBytes / BackupBytes);
        std::vector<std::thread> writers;
        for (int w = 0; w < Writers; ++w) {
            writers.emplace_back([&, w] {
                httplib::Client client("127.0.0.1", program.port);
                client.set_read_timeout(60, 0);
                // Each writer takes every 32nd backup from its own number on, so none is written
                // twice and no counter is shared: writer 3 sends 3, 35, 67 and so on.
                for (int b = w; b < backups; b += Writers) {
                    const std::string id = numbered("d", b);
                    // The backups are spread over 100 users. User u7 gets 7, 107, up to 34907,
                    // which makes the 350 summaries read after the restart.
                    const std::string user = numbered("u", b % 100);
                    const json update = {{"users/" + user + "/diagram_jsons/" + id, text},
                                         {"users/" + user + "/diagram_summaries/" + id,
                                          {{"ID", id}, {"Name", "Backup"}, {"ImageBase64", std::string(400, 'A')}}}};
                    client.Patch("/.json?print=silent", update.dump(), "application/json");
                }
            });
        }
        // The threads hold references to the program, the text and the count, so they must end
        // before this block does.
        for (auto &writer : writers)
            writer.join();
        for (const char *suffix : {"", "-wal"}) {
            std::error_code ignored;
            // The error_code form does not throw when a file is absent; such a file counts as 0.
            // The sizes are taken while the filling program's object still lives, so a write-ahead
            // log not yet folded into the database is counted.
            const auto size = std::filesystem::file_size(dataDir / (std::string("database.sqlite") + suffix), ignored);
            stored += ignored ? 0 : size;
        }
    }
    double seconds = 0, resident = 0, residentAfterRead = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        BackendProgram program = startProgram(dataDir, rules);
        httplib::Client client("127.0.0.1", program.port);
        const auto health = client.Get("/health");
        // The clock stops once the health request has returned, so the memory readings and the
        // summary read below are not timed.
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        resident = program.residentMB();
        client.Get("/users/u7/diagram_summaries.json");
        residentAfterRead = program.residentMB();
        if (!health || health->status != 200)
            state.SkipWithError("the back end did not answer after its restart");
    }
    state.counters["restart_s"] = seconds;
    state.counters["rss_MB"] = resident;
    state.counters["rss_after_read_MB"] = residentAfterRead;
    state.counters["disk_MB"] = double(stored) / (1 << 20);
    std::filesystem::remove_all(dataDir);
}

BENCHMARK(RestartWithOneGigabyte)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
