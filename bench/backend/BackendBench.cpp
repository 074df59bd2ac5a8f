// Load on loopback: 100 and 1,000 clients at once reading the gallery list (1,000 summaries) and
// writing backups, against the same bytes served as a static file by a bare cpp-httplib server;
// and a gallery read while slow sockets and a crowd of sign-ins press on the back end.
#include "backend/BackendServer.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Also the number of accounts the fixture signs up. A run whose requests index the accounts by
// client number must not use more clients than this; GalleryList may go to 1,000 because its reads
// need no account.
constexpr int Clients = 100;
constexpr int GalleryEntries = 1000;
constexpr int RequestsPerClient = 20;

// The parameters are JSON text, so their quotes travel percent-encoded as %22. The request carries
// no token.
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
    // The number is padded with zeros to seven digits, so that text order is number order up to
    // 9,999,999: 42 becomes 0000042 and sorts before 0000100. The ten fixed digits, the number and
    // the closing null fit the buffer for every int.
    char updateAt[32];
    std::snprintf(updateAt, sizeof updateAt, "2026010112%07d", n);
    // The 1,024 bytes of image text make up most of an entry, so a gallery of 1,000 entries comes
    // to more than 1 MB per read.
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

// Filled from the sign-up replies in order, so that accounts[i] belongs to the address made from
// "writer" and i. The sign-in crowd relies on the same addresses existing.
struct Account
{
    std::string uid;
    std::string token;
};

// A backup as the app writes it: its name, the diagram text (a string) and the summary, in one
// multi-path update of about 30 KB.
std::string backupUpdate(const Account &account, const std::string &id, int n)
{
    // Built once, by whichever client thread comes first; the language makes the others wait for
    // it. After that it is only read, so the threads share it without a lock.
    static const std::string text = [] {
        int persons = 1;
        // Grows ten persons at a time until the text reaches 27,000 bytes, so it ends above that
        // by less than one step. That is well past TreeStore::KeptInMemoryUpTo (4,096), so a
        // TreeStore leaves such a text in its row and not in memory.
        while (diagram(persons).dump().size() < 27'000)
            persons += 10;
        return diagram(persons).dump();
    }();
    // Each inner pair starts with a string, which makes the initializer an object keyed by path.
    // The diagram goes in as a string, not as nested JSON, so its quotes are escaped once more by
    // dump() and the body is larger than the text alone.
    return json{{"users/" + account.uid + "/_user_name", "Writer"},
                {"users/" + account.uid + "/diagram_jsons/" + id, text},
                {"users/" + account.uid + "/diagram_summaries/" + id, summary(id, account.uid, n)}}
        .dump();
}

// One back end for the whole program, with its gallery and 100 signed-in writers.
struct Fixture
{
    using HashCost = relmap::backend::BackendOptions::HashCost;

    // Declared before the server and removed after it is gone, since the database files live here.
    std::filesystem::path dataDir;
    std::unique_ptr<relmap::backend::BackendServer> server;
    std::thread thread;
    int port = 0;
    std::vector<Account> accounts;
    std::string galleryBytes;

    explicit Fixture(HashCost cost)
    {
        // The process id keeps parallel runs of the program apart, and the suffix keeps apart the
        // two fixtures that can be alive in one process, one per hashing cost.
        dataDir = std::filesystem::temp_directory_path() /
                  name("relmap-backend-bench-", ::getpid(), cost == HashCost::Test ? "-t" : "-i");
        // A run that was killed may have left a folder under the same process id; its data would
        // change the gallery and the accounts.
        std::filesystem::remove_all(dataDir);
        relmap::backend::BackendOptions options;
        options.dataDir = dataDir.string();
        options.hashCost = cost;
        options.threads = 4096;
        // Every client comes from one address: the per-address limits are raised for the load.
        options.signUpsPerAddress = options.mailsPerAddress = options.signInAttemptsPerAddress = 1'000'000;
        options.connectionsPerAddress = 100'000;
        server = std::make_unique<relmap::backend::BackendServer>(options);
        // Bound here and not on the new thread, so that the port is known before any client is
        // made.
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
        // Ownership goes round the accounts: entry 205 belongs to account 5, and each of the 100
        // accounts ends up with ten entries.
        for (int n = 0; n < GalleryEntries; ++n) {
            const Account &owner = accounts[std::size_t(n % Clients)];
            const std::string id = name("g", n);
            const json update = {{"global_diagram_jsons/" + id, diagram(3)},
                                 {"global_diagram_summaries/" + id, summary(id, owner.uid, n)}};
            client.Patch(("/.json?auth=" + owner.token).c_str(), update.dump(), "application/json");
        }
        // Later reads are checked against the size of this answer, so no benchmark may write below
        // global_diagram_summaries. Backups write below users/ and leave it as it is.
        galleryBytes = client.Get(GalleryQuery.c_str())->body;
    }

    ~Fixture()
    {
        // The thread runs inside the server object, so it is stopped and joined before the object
        // is destroyed, and the folder goes last, when nothing uses its files any more.
        server->stop();
        thread.join();
        server.reset();
        std::filesystem::remove_all(dataDir);
    }
};

Fixture &fixture()
{
    // Made on the first call and shared by the benchmarks that call this, so backups written by
    // one are still in the tree when the next one runs.
    static Fixture instance(Fixture::HashCost::Test);
    return instance;
}

// What one run measured. Failed requests have their latency in the list too, so they count in the
// rate and the percentiles; seconds is wall time, not the sum of the latencies.
struct Load
{
    std::vector<double> latenciesMs;
    std::size_t bytes = 0;
    std::size_t failures = 0;
    double seconds = 0;
};

// Runs one request function per client in parallel, each RequestsPerClient times.
Load runClients(
    int port, const std::function<bool(httplib::Client &, int client, int request, std::size_t &bytes)> &call,
    int clients = Clients)
{
    Load load;
    std::mutex mutex;
    // Together these two form a starting gate: each client counts itself ready and then spins on
    // go, so that all of them send their first request at about the same moment.
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_read_timeout(60, 0);
            // Collected per thread and merged once at the end, so that the clients do not contend
            // for the mutex while they are being timed.
            std::vector<double> mine;
            std::size_t bytes = 0, failures = 0;
            // The connection is opened before the clock starts: the figures are of requests on
            // open keep-alive connections, not of a thousand handshakes at once.
            client.Get("/health");
            ++ready;
            while (!go)
                std::this_thread::yield();
            for (int r = 0; r < RequestsPerClient; ++r) {
                // The span covers the whole call, so a body that is built inside it, as the
                // backups are, counts in the latency.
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
    while (ready < clients)
        std::this_thread::yield();
    // Read before the gate opens, so no request can start ahead of the clock. It stops after the
    // last join, so the run lasts as long as its slowest client.
    const auto start = Clock::now();
    go = true;
    for (auto &thread : threads)
        thread.join();
    load.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return load;
}

// Takes the load by value because it sorts it. There must be at least one latency: the percentiles
// index the list and the maximum reads its last element.
void counters(benchmark::State &state, Load load)
{
    std::sort(load.latenciesMs.begin(), load.latenciesMs.end());
    // Rounds the position down: with 2,000 latencies, 0.99 * 1999 is 1979.01, so p99 is element
    // 1979 of the sorted list.
    const auto at = [&](double q) {
        return load.latenciesMs[std::size_t(q * double(load.latenciesMs.size() - 1))];
    };
    state.counters["req_per_s"] = double(load.latenciesMs.size()) / load.seconds;
    state.counters["MB_per_s"] = double(load.bytes) / 1e6 / load.seconds;
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["p90_ms"] = at(0.90);
    state.counters["max_ms"] = load.latenciesMs.back();
    state.counters["failed"] = double(load.failures);
}

void report(benchmark::State &state, Load load)
{
    // Only the measured span is reported, which leaves out starting the threads and opening the
    // connections. The time adds up over the iterations, while the counters are assigned anew each
    // time and end up showing the last one.
    state.SetIterationTime(load.seconds);
    counters(state, std::move(load));
}

// state.range(0) clients at once.
void GalleryList(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        report(state, runClients(
                          f.port,
                          [&](httplib::Client &client, int, int, std::size_t &bytes) {
                              const auto reply = client.Get(GalleryQuery.c_str());
                              // A short or altered list counts as a failure even with status 200.
                              // The reference bytes do not change after the fixture is built, so
                              // all clients read them without a lock.
                              if (!reply || reply->status != 200 || reply->body.size() != f.galleryBytes.size())
                                  return false;
                              bytes += reply->body.size();
                              return true;
                          },
                          int(state.range(0))));
    }
    state.counters["list_bytes"] = double(f.galleryBytes.size());
}

void StaticFileReference(benchmark::State &state)
{
    Fixture &f = fixture();
    // Inside the data folder, so the fixture's destructor removes it as well.
    const auto folder = f.dataDir / "static";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // server can be asked for it.
    std::ofstream(folder / "gallery.json", std::ios::binary) << f.galleryBytes;
    httplib::Server files;
    // cpp-httplib keeps a worker on a keep-alive connection for as long as it is open, so a pool
    // smaller than the number of clients would leave some of them waiting for others to finish.
    // The server takes ownership of the queue.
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
    // Makes listen_after_bind return; without it the join would never end, and the thread must be
    // done before the server goes out of scope.
    files.stop();
    thread.join();
}

// Every client backs up its own diagrams (one multi-path update each); afterwards every write
// must be readable, or it counts as lost.
void BackupWrite(benchmark::State &state)
{
    Fixture &f = fixture();
    int round = 0;
    std::size_t lost = 0;
    for (auto _ : state) {
        // Part of every backup's name, so each iteration adds new diagrams (b1_0 to b1_19, then
        // b2_0 and on) and a write lost in this round cannot be hidden by one from the round
        // before.
        ++round;
        report(state, runClients(f.port, [&](httplib::Client &client, int c, int r, std::size_t &bytes) {
                   const Account &account = f.accounts[std::size_t(c)];
                   const std::string body = backupUpdate(account, name("b", round, "_", r), r);
                   const auto reply = client.Patch(("/.json?print=silent&auth=" + account.token).c_str(),
                                                   body, "application/json");
                   bytes += body.size();
                   // With print=silent a success is 204 without a body, so the bytes counted are
                   // those sent.
                   return reply && reply->status == 204;
               }));
        // Runs between the iterations but outside the reported time. The shallow read returns only
        // the keys, which is enough to look for 100 times 20 names per round.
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
    // Disk use against the JSON text the whole tree is (the gallery and every backup so far).
    httplib::Client reader("127.0.0.1", f.port);
    std::uintmax_t onDisk = 0;
    // Committed pages may still be in the write-ahead log, so its size is counted with the main
    // file's. A file that does not exist counts as zero.
    for (const char *suffix : {"", "-wal"}) {
        std::error_code ignored;
        const auto size = std::filesystem::file_size(f.dataDir / (std::string("database.sqlite") + suffix), ignored);
        onDisk += ignored ? 0 : size;
    }
    std::size_t stored = 0;
    for (const auto &account : f.accounts)
        stored += reader.Get(("/users/" + account.uid + ".json?auth=" + account.token).c_str())->body.size();
    stored += f.galleryBytes.size() + reader.Get("/global_diagram_jsons.json")->body.size();
    state.counters["disk_per_json"] = double(onDisk) / double(stored);
}

// Four gallery reads to one backup per client, as a busy gallery with some writers.
void MixedReadWrite(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        report(state, runClients(f.port, [&](httplib::Client &client, int c, int r, std::size_t &bytes) {
                   // Of a client's 20 requests, numbers 4, 9, 14 and 19 are backups and the other
                   // 16 are reads. The bytes counted are those of the reads.
                   if (r % 5 != 4) {
                       const auto reply = client.Get(GalleryQuery.c_str());
                       bytes += reply ? reply->body.size() : 0;
                       return reply && reply->status == 200;
                   }
                   const Account &account = f.accounts[std::size_t(c)];
                   // The name has no round in it, so the first iteration adds these backups and
                   // later ones write over them.
                   const auto reply = client.Patch(("/.json?print=silent&auth=" + account.token).c_str(),
                                                   backupUpdate(account, name("m", r), r), "application/json");
                   return reply && reply->status == 204;
               }));
    }
}

// 100 sockets that never finish their header and 100 clients signing in over and over at the
// interactive hashing cost, while one client reads the gallery list again and again.
void GalleryReadUnderSlowSocketsAndSignIns(benchmark::State &state)
{
    // A back end of its own, because the shared one hashes at the test cost, which would make the
    // sign-ins too cheap to press on anything.
    static Fixture f(Fixture::HashCost::Interactive);
    std::vector<int> slow;
    for (int i = 0; i < 100; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(std::uint16_t(f.port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        // The last header line has no end and the blank line that closes a header never comes, so
        // the server is left waiting for the rest. The sockets stay open until the reads are over.
        const std::string part = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        (void)!::send(fd, part.data(), part.size(), MSG_NOSIGNAL);
        slow.push_back(fd);
    }
    std::atomic<bool> stop{false};
    std::atomic<int> signIns{0};
    std::vector<std::thread> crowd;
    for (int c = 0; c < Clients; ++c) {
        crowd.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", f.port);
            client.set_read_timeout(60, 0);
            const json body = {{"email", name("writer", c, "@example.com")}, {"password", "secret1"}};
            // Looked at between sign-ins only, so joining the crowd waits for each client's
            // request under way.
            while (!stop) {
                const auto reply = client.Post(
                    "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword?key=local-key", body.dump(),
                    "application/json");
                if (reply && reply->status == 200)
                    ++signIns;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the crowd is in full swing
    Load load;
    httplib::Client reader("127.0.0.1", f.port);
    reader.set_read_timeout(60, 0);
    const auto start = Clock::now();
    for (auto _ : state) {
        const auto begin = Clock::now();
        const auto reply = reader.Get(GalleryQuery.c_str());
        load.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        load.failures += reply && reply->status == 200 && reply->body.size() == f.galleryBytes.size() ? 0 : 1;
        load.bytes += reply ? reply->body.size() : 0;
        state.SetIterationTime(load.latenciesMs.back() / 1000);
    }
    load.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Set after the clock is read, so that winding down the crowd does not count in the time.
    stop = true;
    for (auto &thread : crowd)
        thread.join();
    for (const int fd : slow)
        ::close(fd);
    // Copied out first, since the next line moves the load away.
    const double seconds = load.seconds;
    // Not report(), because each read has already set its own iteration time in the loop.
    counters(state, std::move(load));
    state.counters["sign_ins_per_s"] = double(signIns) / seconds;
}

// The iteration count is fixed because the library would otherwise choose one itself, and a single
// iteration here is already large: 1,000 clients make 20,000 reads of more than 1 MB each.
BENCHMARK(GalleryList)->Arg(Clients)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StaticFileReference)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BackupWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(MixedReadWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
// An iteration is one read here, so the percentiles rest on 50 latencies and p99 is the second
// slowest (0.99 * 49 rounds down to 48).
BENCHMARK(GalleryReadUnderSlowSocketsAndSignIns)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

BENCHMARK_MAIN();
