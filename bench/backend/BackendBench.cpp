// Load on loopback: 100 clients at once reading the gallery list (1,000 summaries) and writing
// backups, against the same bytes served as a static file by a bare cpp-httplib server.
#include "backend/BackendServer.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int Clients = 100;
constexpr int GalleryEntries = 1000;
constexpr int RequestsPerClient = 20;

const std::string GalleryQuery = "/global_diagram_summaries.json?orderBy=%22UpdateAt%22&startAt=%22%22";

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + std::to_string() at -O3.
std::string name(const char *prefix, int n, const char *middle = "", int m = -1)
{
    std::string out = prefix;
    out += std::to_string(n);
    out += middle;
    if (m >= 0)
        out += std::to_string(m);
    return out;
}

json summary(const std::string &id, const std::string &uid, int n)
{
    char updateAt[32];
    std::snprintf(updateAt, sizeof updateAt, "2026010112%07d", n);
    return {{"ID", id},
            {"ImageBase64", std::string(1024, 'A')},
            {"Name", name("Diagram ", n)},
            {"Detail", "A diagram of the people in a story"},
            {"Link", ""},
            {"Category", 1},
            {"DiagramJson", ""},
            {"UpdateAt", updateAt},
            {"UserId", uid},
            {"UserName", "Writer"},
            {"Language", 10},
            {"OrderCategory", std::string("General,") + updateAt}};
}

json diagram(int persons)
{
    json list = json::array();
    for (int i = 0; i < persons; ++i)
        list.push_back({{"ID", std::to_string(i)},
                        {"Name", name("Person ", i)},
                        {"NickName", ""},
                        {"Memo", "memo"},
                        {"ObjectScale", 1.0},
                        {"X", i * 10.5},
                        {"Y", -i * 3.25}});
    return {{"Persons", list},
            {"Relations", json::array()},
            {"Groups", json::array()},
            {"Config", {{"Title", "t"}}}};
}

struct Account
{
    std::string uid;
    std::string token;
};

// One back end for the whole program, with its gallery and 100 signed-in writers.
struct Fixture
{
    std::filesystem::path dataDir;
    std::unique_ptr<relmap::backend::BackendServer> server;
    std::thread thread;
    int port = 0;
    std::vector<Account> accounts;
    std::string galleryBytes;

    Fixture()
    {
        dataDir =
            std::filesystem::temp_directory_path() / ("relmap-backend-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        relmap::backend::BackendOptions options;
        options.dataDir = dataDir.string();
        options.hashCost = relmap::backend::BackendOptions::HashCost::Test;
        options.threads = 2 * Clients;
        // One address signs up every writer: the per-address limits are raised for the load.
        options.signUpsPerAddress = options.mailsPerAddress = options.signInAttemptsPerAddress = 1'000'000;
        server = std::make_unique<relmap::backend::BackendServer>(options);
        port = server->bind();
        thread = std::thread([this] { server->run(); });
        server->waitUntilReady();

        httplib::Client client("127.0.0.1", port);
        for (int i = 0; i < Clients; ++i) {
            const json body = {{"email", name("writer", i, "@example.com")}, {"password", "secret1"}};
            const auto reply = client.Post("/identitytoolkit.googleapis.com/v1/accounts:signUp?key=local-key",
                                           body.dump(), "application/json");
            const json answer = json::parse(reply->body);
            accounts.push_back({answer["localId"], answer["idToken"]});
        }
        for (int n = 0; n < GalleryEntries; ++n) {
            const Account &owner = accounts[std::size_t(n % Clients)];
            const std::string id = name("g", n);
            const json update = {{"global_diagram_jsons/" + id, diagram(3)},
                                 {"global_diagram_summaries/" + id, summary(id, owner.uid, n)}};
            client.Patch(("/.json?auth=" + owner.token).c_str(), update.dump(), "application/json");
        }
        galleryBytes = client.Get(GalleryQuery.c_str())->body;
    }

    ~Fixture()
    {
        server->stop();
        thread.join();
        server.reset();
        std::filesystem::remove_all(dataDir);
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

struct Load
{
    std::vector<double> latenciesMs;
    std::size_t bytes = 0;
    std::size_t failures = 0;
    double seconds = 0;
};

// Runs one request function per client in parallel, each RequestsPerClient times.
Load runClients(
    int port, const std::function<bool(httplib::Client &, int client, int request, std::size_t &bytes)> &call)
{
    Load load;
    std::mutex mutex;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < Clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_read_timeout(60, 0);
            std::vector<double> mine;
            std::size_t bytes = 0, failures = 0;
            ++ready;
            while (!go)
                std::this_thread::yield();
            for (int r = 0; r < RequestsPerClient; ++r) {
                const auto start = Clock::now();
                if (!call(client, c, r, bytes))
                    ++failures;
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
            std::lock_guard lock(mutex);
            load.latenciesMs.insert(load.latenciesMs.end(), mine.begin(), mine.end());
            load.bytes += bytes;
            load.failures += failures;
        });
    }
    while (ready < Clients)
        std::this_thread::yield();
    const auto start = Clock::now();
    go = true;
    for (auto &thread : threads)
        thread.join();
    load.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return load;
}

void report(benchmark::State &state, Load load)
{
    std::sort(load.latenciesMs.begin(), load.latenciesMs.end());
    const auto at = [&](double q) {
        return load.latenciesMs[std::size_t(q * double(load.latenciesMs.size() - 1))];
    };
    state.SetIterationTime(load.seconds);
    state.counters["req_per_s"] = double(load.latenciesMs.size()) / load.seconds;
    state.counters["MB_per_s"] = double(load.bytes) / 1e6 / load.seconds;
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["failed"] = double(load.failures);
}

void GalleryList(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        report(state, runClients(f.port, [&](httplib::Client &client, int, int, std::size_t &bytes) {
                   const auto reply = client.Get(GalleryQuery.c_str());
                   if (!reply || reply->status != 200 || reply->body.size() != f.galleryBytes.size())
                       return false;
                   bytes += reply->body.size();
                   return true;
               }));
    }
    state.counters["list_bytes"] = double(f.galleryBytes.size());
}

void StaticFileReference(benchmark::State &state)
{
    Fixture &f = fixture();
    const auto folder = f.dataDir / "static";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "gallery.json", std::ios::binary) << f.galleryBytes;
    httplib::Server files;
    files.new_task_queue = [] { return new httplib::ThreadPool(2 * Clients); };
    files.set_mount_point("/", folder.string());
    const int port = files.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { files.listen_after_bind(); });
    while (!files.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (auto _ : state) {
        report(state, runClients(port, [&](httplib::Client &client, int, int, std::size_t &bytes) {
                   const auto reply = client.Get("/gallery.json");
                   if (!reply || reply->status != 200 || reply->body.size() != f.galleryBytes.size())
                       return false;
                   bytes += reply->body.size();
                   return true;
               }));
    }
    files.stop();
    thread.join();
}

// Every client backs up its own diagrams (one multi-path update each); afterwards every write
// must be readable, or it counts as lost.
void BackupWrite(benchmark::State &state)
{
    Fixture &f = fixture();
    const std::string diagramText = diagram(20).dump();
    int round = 0;
    std::size_t lost = 0;
    for (auto _ : state) {
        ++round;
        report(state, runClients(f.port, [&](httplib::Client &client, int c, int r, std::size_t &bytes) {
                   const Account &account = f.accounts[std::size_t(c)];
                   const std::string id = name("b", round, "_", r);
                   json update = {
                       {"users/" + account.uid + "/_user_name", "Writer"},
                       {"users/" + account.uid + "/diagram_jsons/" + id, json::parse(diagramText)},
                       {"users/" + account.uid + "/diagram_summaries/" + id, summary(id, account.uid, r)}};
                   const std::string body = update.dump();
                   const auto reply = client.Patch(("/.json?print=silent&auth=" + account.token).c_str(),
                                                   body, "application/json");
                   bytes += body.size();
                   return reply && reply->status == 204;
               }));
        httplib::Client check("127.0.0.1", f.port);
        for (const auto &account : f.accounts) {
            const auto reply = check.Get(
                ("/users/" + account.uid + "/diagram_summaries.json?shallow=true&auth=" + account.token)
                    .c_str());
            const json keys = json::parse(reply->body);
            for (int r = 0; r < RequestsPerClient; ++r)
                lost += keys.contains(name("b", round, "_", r)) ? 0 : 1;
        }
    }
    state.counters["lost_writes"] = double(lost);
}

// Four gallery reads to one backup per client, as a busy gallery with some writers.
void MixedReadWrite(benchmark::State &state)
{
    Fixture &f = fixture();
    const std::string diagramText = diagram(20).dump();
    for (auto _ : state) {
        report(state, runClients(f.port, [&](httplib::Client &client, int c, int r, std::size_t &bytes) {
                   if (r % 5 != 4) {
                       const auto reply = client.Get(GalleryQuery.c_str());
                       bytes += reply ? reply->body.size() : 0;
                       return reply && reply->status == 200;
                   }
                   const Account &account = f.accounts[std::size_t(c)];
                   const std::string id = name("m", r);
                   json update = {
                       {"users/" + account.uid + "/diagram_jsons/" + id, json::parse(diagramText)},
                       {"users/" + account.uid + "/diagram_summaries/" + id, summary(id, account.uid, r)}};
                   const auto reply = client.Patch(("/.json?print=silent&auth=" + account.token).c_str(),
                                                   update.dump(), "application/json");
                   return reply && reply->status == 204;
               }));
    }
}

BENCHMARK(GalleryList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StaticFileReference)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BackupWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(MixedReadWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
