// The public gallery over a local back end holding 1,000 publications, each summary carrying a
// 1024-pixel picture: how soon the first rows are drawn, and what scrolling to the end costs in time
// and peak memory, against reading every summary at once.
#include "cloud/AuthClient.h"
#include "cloud/DatabaseController.h"
#include "cloud/screens/GalleryGameController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PointerHandler.h"
#include "list/DiagramListViewController.h"
#include "model/Enumerations.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <optional>
#include <thread>
#include <unistd.h>

namespace relmap {
namespace {

using json = nlohmann::json;
// Keep this a multiple of 50: the fixture fills whole batches of 50 and would write 1050 for a
// value of 1010.
constexpr int kPublications = 1000;
// Publication n carries picture n % 8, so eight pictures are drawn and encoded instead of a
// thousand, and each serves 125 publications.
constexpr int kVariants = 8;

// Photo-like pixels: shading, shapes and noise, 1024 x 768, as the editor's export scales them.
QString picture(int seed)
{
    QImage image(1024, 768, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 1024, 768);
    g.setColorAt(0, QColor::fromHsv((seed * 45) % 360, 120, 230));
    g.setColorAt(1, QColor::fromHsv((seed * 45 + 120) % 360, 160, 120));
    p.fillRect(image.rect(), g);
    // A fixed seed for each picture makes every run work on the same pixels.
    QRandomGenerator random(quint32(seed + 1));
    for (int i = 0; i < 60; ++i) {
        p.setBrush(QColor::fromHsv(random.bounded(360), 150, 200, 160));
        p.drawEllipse(QPointF(random.bounded(1024), random.bounded(768)), 20 + random.bounded(80), 20 + random.bounded(60));
    }
    // Painting has to end before the loop below changes the image's pixels directly.
    p.end();
    // Noise goes on every second pixel of every second row, a quarter of the picture. It is from
    // -12 to 11 and each channel is clamped, so 250 + 11 gives 255 and does not spill into the
    // next channel. Without it the smooth shading would compress to a much smaller PNG.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb c = image.pixel(x, y);
            const int n = random.bounded(24) - 12;
            image.setPixel(x, y, qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255)));
        }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

// Reads the peak resident size from a line such as "VmHWM:   123456 kB": six characters are
// skipped, then stol passes over the blanks and stops at the unit, giving 123456. The result is 0
// if there is no such line.
long peakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void resetPeak()
{
    // What earlier runs freed goes back to the system first, so the peak is this run's.
    malloc_trim(0);
    // Linux: "5" resets the peak resident size to the current one.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Polls the condition while running Qt's events, which the network answers need in order to arrive
// on this thread. The condition is tested before the deadline, so a result that is there on the
// last turn still counts. False means that the time ran out. A condition that needs engine frames
// has to step the engine itself.
bool waitUntil(const std::function<bool()> &cond, int ms = 120000)
{
    QElapsedTimer timer;
    timer.start();
    while (!cond()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The back end runs as its own program, so the figures of memory are the app's alone.
struct Fixture
{
    std::filesystem::path dataDir;
    QProcess server;
    int port = 0;
    // Mean length of the pictures as base64 text, about a third more than the PNG bytes. It holds
    // the sum while the pictures are made and is divided afterwards.
    qint64 pictureBytes = 0;

    Fixture()
    {
        dataDir = std::filesystem::temp_directory_path() / ("relmap-gallery-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        // Port 0 lets the system choose a free port. The program prints the chosen one as its
        // first line, which is read below. The quota is shifted as a qint64 because 2^40 does not
        // fit an int.
        server.start(QStringLiteral(RELMAP_BACKEND_PROGRAM),
                     {"--listen", "127.0.0.1:0", "--data-dir", QString::fromStdString(dataDir.string()), "--hash-cost",
                      "test", "--max-body", QString::number(512 << 20),
                      // one writer publishes the whole gallery
                      "--quota-bytes", QString::number(qint64(1) << 40)});
        // The process starts asynchronously, so its first output has to be awaited before the port
        // can be read.
        server.waitForReadyRead(20000);
        port = server.readLine().trimmed().toInt();

        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(300, 0);
        client.set_write_timeout(300, 0);
        // The new account supplies both the UserId written in every summary and the token that
        // authorises the writes.
        const json up = json::parse(client.Post("/identitytoolkit.googleapis.com/v1/accounts:signUp?key=local-key",
                                                R"({"email":"p@example.com","password":"secret1"})", "application/json")
                                        ->body);
        const std::string uid = up["localId"], token = up["idToken"];
        std::vector<std::string> pictures;
        for (int v = 0; v < kVariants; ++v) {
            pictures.push_back(picture(v).toStdString());
            pictureBytes += qint64(pictures.back().size());
        }
        pictureBytes /= kVariants;
        const json diagram = json::parse(R"({"Config":{"Title":"t"},"Persons":[{"ID":"a","Name":"A"}]})");
        // Twenty requests of 50 publications each, so that no single body has to hold the pictures
        // of the whole gallery.
        for (int start = 0; start < kPublications; start += 50) {
            json update = json::object();
            for (int n = start; n < start + 50; ++n) {
                // 32 hexadecimal digits and the terminating zero. The padding makes the order of
                // the ids as text the order of n; publication 999 ends in 3e8.
                char id[33];
                std::snprintf(id, sizeof id, "%032x", n + 1);
                // 17 digits and the terminating zero. Day, hour and minute come from n, so stamps
                // differ and rise with n for the first 40320 publications, whatever the seconds
                // are. For n = 999 it is day 1, 16:39:05, or 20260101163905000. Distinct stamps
                // leave no ties when sorting by date.
                char stamp[18];
                std::snprintf(stamp, sizeof stamp, "202601%02d%02d%02d%02d000", 1 + n / 1440 % 28, n / 60 % 24, n % 60, n % 7);
                update[std::string("global_diagram_jsons/") + id] = diagram;
                // OrderCategory joins the category's name and the stamp, so sorting by this one
                // field groups by category and then orders by date.
                update[std::string("global_diagram_summaries/") + id] = {
                    {"ID", id}, {"ImageBase64", pictures[size_t(n % kVariants)]}, {"Name", "Publication " + std::to_string(n)},
                    {"Detail", "A published diagram"}, {"Link", ""}, {"Category", n % 6}, {"DiagramJson", ""},
                    {"UpdateAt", stamp}, {"UserId", uid}, {"UserName", "P"}, {"Language", 10},
                    {"OrderCategory", CategoryName(Category(n % 6)).toStdString() + "," + stamp}};
            }
            client.Patch(("/.json?print=silent&auth=" + token).c_str(), update.dump(), "application/json");
        }
        // The gallery screen is built without being given an address, so the back end is set in
        // the process-wide settings. This happens once, when the fixture is built.
        Settings settings = Settings::Current();
        settings.PointAtBackend(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
        Settings::SetCurrent(settings);
    }
    // The program is asked to end and given up to 20 seconds before its data directory is deleted,
    // so that it is not still writing there.
    ~Fixture()
    {
        server.terminate();
        server.waitForFinished(20000);
        std::filesystem::remove_all(dataDir);
    }
    QString root() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }
};

// The store is filled at the first call and then shared by the benchmarks that read it. They call
// this before their loops, so the filling is in none of their times. A run of BM_HostilePage alone
// never starts this back end.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

CloudHttp &http()
{
    static CloudHttp client;
    return client;
}

// http() is completed while the static here is being built, so at exit it is destroyed after this
// one and the client outlives its user.
std::shared_ptr<AuthClient> anonymous()
{
    static auto auth = std::make_shared<AuthClient>(http(), AuthEndpoints{"", "", ""}, nullptr);
    return auth;
}

// Every publication in one read, as the summaries were read before paging.
std::vector<QString> readAll(qint64 *ms)
{
    // Everything at once is larger than the app's client takes; this one takes it, to compare.
    static CloudHttp unbounded;
    // 4 GiB and ten minutes, set on a client of its own so that the shared one keeps its limits.
    unbounded.setMaxBody(qint64(4) << 30);
    unbounded.setTimeoutMs(600000);
    DatabaseController db(unbounded, fixture().root(), anonymous(), {});
    // Stays empty until the callback has run, which is what the wait below tests.
    std::optional<SummaryPage> got;
    QElapsedTimer timer;
    timer.start();
    // The last argument, 100000, is far above the 1,000 publications, so one page holds them all.
    db.ReadGlobalDiagramSummaries(-1, {}, nullptr, [&](const CloudError &, const SummaryPage &p) { got = p; }, 100000);
    waitUntil([&] { return got.has_value(); });
    *ms = timer.elapsed();
    // The clock has already been read, so copying the ids is not timed. They keep the order of the
    // answer, which the scrolling benchmark compares with.
    std::vector<QString> ids;
    for (const auto &d : got->diagrams)
        ids.push_back(d->ID);
    return ids;
}

void BM_GalleryFirstRowsDrawn(benchmark::State &state)
{
    fixture();
    AccountService::SetCurrent(anonymous());
    // Each iteration builds its own engine and loads the scene anew. The time runs from before the
    // load to after the picture is rendered, so it includes the requests and the building of the
    // rows.
    for (auto _ : state) {
        Engine engine;
        engine.RegisterScene("Gallery", [&engine] { BuildGalleryScene(engine); });
        GallerySelection::_type = GalleryListType::GlobalGallery;
        QElapsedTimer timer;
        timer.start();
        engine.LoadScene("Gallery");
        engine.Step();
        auto *gallery = engine.FindByPath("GameController")->GetComponent<GalleryGameController>();
        // Both tests are needed: before the first read begins nothing is being read either, and
        // the empty list shows that the screen is not ready.
        waitUntil([&] {
            engine.Step();
            return !gallery->reading() && !gallery->listView()->diagrams().empty();
        });
        benchmark::DoNotOptimize(engine.RenderToImage());
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["rows"] = double(gallery->listView()->diagrams().size());
    }
    GalleryGameController::ResetForTests();
}
BENCHMARK(BM_GalleryFirstRowsDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GalleryScrollToEnd(benchmark::State &state)
{
    fixture();
    AccountService::SetCurrent(anonymous());
    qint64 allMs = 0;
    // Read before the loop, so it adds nothing to the times below; its own duration is not
    // reported.
    const std::vector<QString> whole = readAll(&allMs);
    for (auto _ : state) {
        Engine engine;
        engine.RegisterScene("Gallery", [&engine] { BuildGalleryScene(engine); });
        GallerySelection::_type = GalleryListType::GlobalGallery;
        // The peak is reset after the engine is made and before the scene is loaded, so the growth
        // covers the scene, its pages and pictures but not the bare engine.
        resetPeak();
        const long before = peakKb();
        QElapsedTimer timer;
        timer.start();
        engine.LoadScene("Gallery");
        engine.Step();
        auto *gallery = engine.FindByPath("GameController")->GetComponent<GalleryGameController>();
        PointerEventData wheel;
        wheel.scrollDelta = {0, -30};
        int frames = 0;
        // Each turn scrolls by one wheel step, handed directly to the list, and runs one frame.
        // Every fourth frame is also rendered, so that the cost of drawing is in both the time and
        // the peak. It ends when the last page has been reached and no read is under way.
        waitUntil([&] {
            gallery->listView()->OnScroll(wheel);
            engine.Step();
            if (++frames % 4 == 0)
                benchmark::DoNotOptimize(engine.RenderToImage());
            return gallery->atEnd() && !gallery->reading();
        });
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        std::vector<QString> paged;
        for (const auto &d : gallery->listView()->diagrams())
            paged.push_back(d->ID);
        // The ids are compared in order, so a publication that is missing, repeated or moved at
        // the border of two pages fails the run.
        if (paged != whole)
            state.SkipWithError("the pages do not give the order of reading everything at once");
        state.counters["rows"] = double(paged.size());
        state.counters["peak_MB"] = double(peakKb()) / 1024.0;
        // Counters are assigned, not added up, so the report shows those of the last iteration.
        state.counters["peak_growth_MB"] = double(peakKb() - before) / 1024.0;
    }
    GalleryGameController::ResetForTests();
}
BENCHMARK(BM_GalleryScrollToEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReadAllAtOnce(benchmark::State &state)
{
    fixture();
    for (auto _ : state) {
        resetPeak();
        const long before = peakKb();
        qint64 ms = 0;
        const auto ids = readAll(&ms);
        // readAll times itself in milliseconds, while SetIterationTime takes seconds.
        state.SetIterationTime(double(ms) / 1000.0);
        state.counters["rows"] = double(ids.size());
        state.counters["peak_MB"] = double(peakKb()) / 1024.0;
        state.counters["peak_growth_MB"] = double(peakKb() - before) / 1024.0;
    }
    state.counters["picture_KB"] = double(fixture().pictureBytes) / 1024.0;
}
BENCHMARK(BM_ReadAllAtOnce)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// A hostile gallery page, served from memory: 20 summaries each with an 8192 x 8000 picture (0), or
// one summary whose name is 60 MB long (1). The gallery screen from loading to the page's rows drawn.
void BM_HostilePage(benchmark::State &state)
{
    json rows = json::object();
    if (state.range(0) == 0) {
        // One colour compresses to a small PNG, yet decoded at 4 bytes a pixel it takes 8192 x
        // 8000 x 4 = 262144000 bytes, or 250 MiB. Twenty of them at full size would take about
        // 5000 MiB.
        QImage flat(8192, 8000, QImage::Format_RGB32);
        flat.fill(QColor(200, 120, 40));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        flat.save(&buffer, "PNG");
        const std::string base64 = png.toBase64().toStdString();
        for (int i = 0; i < DatabaseController::kPageSize; ++i) {
            const std::string key = "k" + std::to_string(i);
            rows[key] = {{"ID", key}, {"Name", key}, {"UpdateAt", std::to_string(i)}, {"ImageBase64", base64}};
        }
    } else {
        // Letters that do not compress away, so the answer comes as sent.
        std::string name(60 << 20, 'a');
        // The unsigned arithmetic wraps at 2^32, so the sequence is well defined and the same in
        // every run. The first value is 1015568748, which is 12 modulo 26 and gives the letter m.
        quint32 seed = 1;
        for (char &c : name)
            c = char('a' + (seed = seed * 1664525u + 1013904223u) % 26);
        rows["k"] = {{"ID", "k"}, {"UpdateAt", "1"}, {"Name", name}};
    }
    const std::string body = rows.dump();
    httplib::Server server;
    // The handler ignores the query, so every read of the summaries gets the same body. It holds a
    // reference, and body is declared before the server so that it outlives it.
    server.Get("/global_diagram_summaries.json", [&body](const httplib::Request &, httplib::Response &res) {
        res.set_content(body, "application/octet-stream"); // a type the server does not compress
    });
    // Binding before the thread starts makes the port known here at once. The loop below then
    // waits until the server is running, so the first request finds it ready.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // This replaces the address that the fixture set and does not put it back. Benchmarks run in
    // the order they are registered, so one that shows the gallery from the fixture must be
    // registered before this one.
    Settings settings = Settings::Current();
    settings.PointAtBackend(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    Settings::SetCurrent(settings);
    AccountService::SetCurrent(anonymous());
    for (auto _ : state) {
        resetPeak();
        const long before = peakKb();
        QElapsedTimer clock;
        clock.start();
        Engine engine;
        engine.RegisterScene("Gallery", [&engine] { BuildGalleryScene(engine); });
        GallerySelection::_type = GalleryListType::GlobalGallery;
        engine.LoadScene("Gallery");
        engine.Step();
        auto *gallery = engine.FindByPath("GameController")->GetComponent<GalleryGameController>();
        // Unlike the first benchmark, this does not wait for rows: a page that yields none ends
        // the wait too, and the rows counter tells how many were shown.
        waitUntil([&] {
            engine.Step();
            return !gallery->reading();
        });
        benchmark::DoNotOptimize(engine.RenderToImage());
        state.SetIterationTime(double(clock.elapsed()) / 1000.0);
        state.counters["rows"] = double(gallery->listView()->diagrams().size());
        state.counters["peak_growth_MB"] = double(peakKb() - before) / 1024.0;
    }
    GalleryGameController::ResetForTests();
    state.counters["answer_MB"] = double(body.size()) / (1024.0 * 1024.0);
    // listen_after_bind returns when the server is stopped, so joining first would wait forever.
    // The thread must be joined before it is destroyed, or the program would be terminated.
    server.stop();
    thread.join();
}
BENCHMARK(BM_HostilePage)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
} // namespace relmap

int main(int argc, char **argv)
{
    // Qt reads this variable when the application object is made, so it is set before that. A
    // platform chosen by the caller is kept; otherwise no display is needed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
