// Start-up of the real program against two baselines, on an X server of its own (Xvfb): an
// empty Qt window, and the same window with one label, which pays for Qt's font set-up as any
// window with text does.
//
// One launch: spawn the program, watch the root window for a top-level window captioned
// "Tessarin" being mapped, then read back a column of its pixels until the whole column differs
// from the black root background. Qt creates its windows without a background, so the column
// stays black until the program's first frame reaches the server: the time is that of the first
// painted frame, measured the same way for every program. The column lies 4 pixels from the
// left edge, where every window shows only its background. Then the program is killed and its
// peak resident memory read from wait4().
//
//   startup_bench [--tessarin=PATH] [--bare=PATH] [--bare-label=PATH] [benchmark flags]

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Each measured program has to give its top-level window exactly this title, or the launch times
// out.
constexpr std::string_view Caption = "Tessarin";
constexpr int ProbeX = 4;
// Matches the black root that Xvfb is started with. Under any other root colour an unpainted
// column would pass for a painted one.
constexpr std::uint32_t RootColour = 0x000000;
// One limit for the whole launch: waiting for the window and waiting for its first frame share it.
constexpr auto LaunchTimeout = std::chrono::seconds(30);
// Pause between two readings of the column. Together with the round trip to the server, it bounds
// how late a painted frame is noticed.
constexpr auto ProbeInterval = std::chrono::microseconds(200);

// The values index the arrays of paths, launches, figures and names, so a new program must go
// before ProgramCount and into each initialiser at the same position.
enum Program { Bare, BareLabel, Tessarin, ProgramCount };

struct Launch {
    double seconds;
    // ru_maxrss, which Linux gives in kilobytes.
    long peakKb;
    // The program's own processor time, user and system: less disturbed than the wall-clock
    // time by other work on a shared machine.
    double cpuSeconds;
};

double toSeconds(const timeval& time) {
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

std::string g_programPaths[ProgramCount] = {BARE_WINDOW_PROGRAM, BARE_LABEL_PROGRAM,
                                            TESSARIN_PROGRAM};
// Holds the measured launches of all repetitions; the warm-up launches are left out.
std::vector<Launch> g_launches[ProgramCount];

// Clamped at zero because poll() takes a negative timeout as waiting without end.
int remainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return int(std::max<long long>(0, left.count()));
}

// Spawns `argv` with stdout and stderr on /dev/null and `keepFd`, when given, as descriptor 3.
pid_t spawn(const std::vector<std::string>& args, char** envp, int keepFd = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The copy made by dup2 does not carry the close-on-exec flag, so descriptor 3 survives into
    // the program while the original is closed.
    if (keepFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // Searches PATH, which lets Xvfb be given by its bare name. The result is an error number,
    // zero on success.
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// An Xvfb that picks a free display itself (-displayfd) and is stopped with this object.
class XServer {
public:
    ~XServer() { stop(); }

    bool start(std::string& error) {
        int fds[2];
        // Close-on-exec keeps both ends out of every child, apart from the copy made on purpose
        // for Xvfb.
        if (pipe2(fds, O_CLOEXEC) != 0) {
            error = "pipe failed";
            return false;
        }
        // Descriptor 3 in the child: the write end must not already be 3, or dup2 would keep
        // its close-on-exec flag.
        const int writeFd = fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
        close(fds[1]);
        // Xvfb writes the number of its chosen display to descriptor 3. Depth 24 goes with the
        // four-byte pixels that waitForFirstFrame() reads, and -br gives the black root it
        // compares against.
        m_pid = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten",
                       "tcp", "-br", "-noreset"},
                      environ, writeFd);
        // With this copy left open, read() would never see end of file if Xvfb died early, and the
        // loop below would wait out its full 20 seconds.
        close(writeFd);
        if (m_pid < 0) {
            close(fds[0]);
            error = "cannot start Xvfb (Debian package xvfb)";
            return false;
        }
        std::string number;
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        // The number may arrive in pieces, so only the newline marks it as complete. A timeout, an
        // error or end of file leaves the loop without one, and the check after the loop turns
        // that into a failure.
        while (number.find('\n') == std::string::npos) {
            pollfd ready{fds[0], POLLIN, 0};
            if (poll(&ready, 1, remainingMs(deadline)) <= 0)
                break;
            char buffer[32];
            const ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            number.append(buffer, std::size_t(got));
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            error = "Xvfb did not report its display";
            stop();
            return false;
        }
        // A report of "99" and a newline becomes ":99".
        m_display = ":" + number.substr(0, number.find('\n'));
        return true;
    }

    // May be called repeatedly: start() uses it on failure and the destructor calls it again.
    // Waiting for the process keeps it from staying behind as a zombie.
    void stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// The X server, a connection that watches its root window, and the programs' environment.
class Session {
public:
    // Starts the server, connects, subscribes to window events and then prepares the environment.
    // After a failure at any step the destructors clean up what was already opened.
    bool open(std::string& error) {
        if (!m_server.start(error))
            return false;
        m_connection = xcb_connect(m_server.display().c_str(), nullptr);
        // xcb_connect() returns a connection object even on failure, so the error has to be asked
        // for. The destructor disconnects that object too.
        if (xcb_connection_has_error(m_connection)) {
            error = "cannot connect to Xvfb on " + m_server.display();
            return false;
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        // Delivers map and destroy events for the root's children, the top-level windows. Both
        // waiting functions depend on it.
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_netWmName = atom("_NET_WM_NAME");
        xcb_flush(m_connection);

        // Copies the environment without the variables that choose a display or a Qt platform, so
        // that the programs appear on the private server and not on the desktop the benchmark was
        // started from.
        for (char** variable = environ; *variable; ++variable) {
            const std::string_view text(*variable);
            if (!text.starts_with("DISPLAY=") && !text.starts_with("QT_QPA_PLATFORM=") &&
                !text.starts_with("WAYLAND_DISPLAY="))
                m_environment.emplace_back(text);
        }
        m_environment.push_back("DISPLAY=" + m_server.display());
        m_environment.push_back("QT_QPA_PLATFORM=xcb");
        // The pointers refer into the strings of m_environment, so they are taken once the list is
        // complete. Adding a variable later could move the strings and leave m_envp dangling.
        for (std::string& variable : m_environment)
            m_envp.push_back(variable.data());
        m_envp.push_back(nullptr);
        return true;
    }

    // Runs before the members are destroyed, so the connection is closed while Xvfb is still up;
    // m_server then stops it.
    ~Session() {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    // Runs one program up to its first painted frame and kills it. Returns nothing and fills
    // `error` if the program does not start, exits early or misses the deadline.
    std::optional<Launch> launch(const std::string& program, std::string& error) {
        // Events left from the previous launch must not be taken for this one, and clearing them
        // comes before the clock starts.
        drainEvents();
        const Clock::time_point start = Clock::now();
        const pid_t pid = spawn({program}, m_envp.data());
        if (pid < 0) {
            error = "cannot start " + program;
            return std::nullopt;
        }
        const Clock::time_point deadline = start + LaunchTimeout;
        const xcb_window_t window = waitForMappedWindow(pid, deadline, error);
        std::optional<double> seconds;
        if (window != XCB_WINDOW_NONE && waitForFirstFrame(window, deadline, error))
            seconds = std::chrono::duration<double>(Clock::now() - start).count();

        // Reached on success and failure alike, so no program outlives its launch. One that has
        // already exited is still unreaped at this point, so its pid cannot have passed to another
        // process.
        kill(pid, SIGKILL);
        rusage usage{};
        wait4(pid, nullptr, 0, &usage);
        if (window != XCB_WINDOW_NONE)
            waitForDestroyed(window);
        if (!seconds)
            return std::nullopt;
        return Launch{*seconds, usage.ru_maxrss,
                      toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime)};
    }

private:
    // The zero asks the server to create the atom if it does not exist yet. A failed request gives
    // XCB_ATOM_NONE.
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    std::string property(xcb_window_t window, xcb_atom_t name) {
        // The length of 64 counts four-byte units, so up to 256 bytes are fetched, ample for the
        // caption. A missing property yields an empty string, which does not match it.
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr);
        std::string value;
        if (reply) {
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         std::size_t(xcb_get_property_value_length(reply)));
            std::free(reply);
        }
        return value;
    }

    // Accepts the caption from either the EWMH property or the older WM_NAME. It must be set by
    // the time the map event is handled, as a window that fails here is not examined again unless
    // it is mapped anew.
    bool isOurWindow(xcb_window_t window) {
        return property(window, m_netWmName) == Caption ||
               property(window, XCB_ATOM_WM_NAME) == Caption;
    }

    // The next event, waiting at most 100 ms and never past `deadline`; null when none came.
    xcb_generic_event_t* nextEvent(Clock::time_point deadline) {
        // Events may already have been read into xcb's queue while it waited for a reply. Polling
        // the socket first could then sleep although an event is at hand.
        if (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            return event;
        if (xcb_connection_has_error(m_connection))
            return nullptr;
        pollfd ready{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        // The cap of 100 ms returns control to waitForMappedWindow() regularly, so it notices a
        // program that has exited.
        poll(&ready, 1, std::min(remainingMs(deadline), 100));
        return xcb_poll_for_event(m_connection);
    }

    void drainEvents() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    xcb_window_t waitForMappedWindow(pid_t pid, Clock::time_point deadline, std::string& error) {
        while (Clock::now() < deadline) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(nextEvent(deadline),
                                                                             &std::free);
            if (!event) {
                siginfo_t exited{};
                // WNOWAIT leaves the exit status in place for the wait4() in launch(), which still
                // needs the resource usage. With WNOHANG the call also returns 0 for a running
                // program, so only a matching si_pid shows that it has ended.
                if (waitid(P_PID, id_t(pid), &exited, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                    exited.si_pid == pid) {
                    error = "the program exited before showing its window";
                    return XCB_WINDOW_NONE;
                }
                continue;
            }
            // The top bit marks events sent by another client and is not part of the event type.
            if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY)
                continue;
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            // Only events reported through the root concern top-level windows; other windows, with
            // a different caption, are passed over.
            if (map->event == m_root && isOurWindow(map->window))
                return map->window;
        }
        error = "no window captioned Tessarin appeared";
        return XCB_WINDOW_NONE;
    }

    // Reads a one-pixel-wide column over the window's full height again and again until no black
    // pixel is left in it. The height is asked for once, because an image request must stay inside
    // the window.
    bool waitForFirstFrame(xcb_window_t window, Clock::time_point deadline, std::string& error) {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        if (!geometry) {
            error = "the window vanished";
            return false;
        }
        const std::uint16_t height = geometry->height;
        std::free(geometry);
        while (Clock::now() < deadline) {
            xcb_get_image_reply_t* image =
                xcb_get_image_reply(m_connection,
                                    xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                                  ProbeX, 0, 1, height, ~0u),
                                    nullptr);
            bool painted = false;
            // No reply, as when the window cannot be read yet, counts as not painted, and the loop
            // tries again.
            if (image) {
                const int length = xcb_get_image_data_length(image);
                const std::uint8_t* data = xcb_get_image_data(image);
                // Each row needs four bytes, so a window 373 pixels high must deliver at least
                // 1,492. A shorter reply is not accepted as painted.
                painted = length >= int(height) * 4;
                for (int offset = 0; painted && offset + 4 <= length; offset += 4) {
                    std::uint32_t pixel;
                    std::memcpy(&pixel, data + offset, 4);
                    // The mask drops the fourth byte, which carries no colour at depth 24. A
                    // single black pixel ends the scan, so a partly painted column does not count.
                    painted = (pixel & 0xFFFFFF) != RootColour;
                }
                std::free(image);
            }
            if (painted)
                return true;
            std::this_thread::sleep_for(ProbeInterval);
        }
        error = "the window was never painted";
        return false;
    }

    // The next launch's window must not be mistaken for this one, nor its pixels read over it.
    void waitForDestroyed(xcb_window_t window) {
        // Has its own limit, since the launch's deadline may already have passed. Running out of
        // time is not an error: the measured launch is kept.
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < deadline) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(nextEvent(deadline),
                                                                             &std::free);
            if (event && (event->response_type & 0x7F) == XCB_DESTROY_NOTIFY &&
                reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get())->window == window)
                return;
        }
    }

    XServer m_server;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_netWmName = XCB_ATOM_NONE;
    std::vector<std::string> m_environment;
    std::vector<char*> m_envp;
};

std::unique_ptr<Session> g_session;
std::string g_sessionError;

// Opens the session on first use and tries only once. After a failure each benchmark gets null and
// is skipped with the same g_sessionError, and the half-opened session is destroyed here.
Session* session() {
    static bool tried = false;
    if (!tried) {
        tried = true;
        auto opened = std::make_unique<Session>();
        if (opened->open(g_sessionError))
            g_session = std::move(opened);
    }
    return g_session.get();
}

void startup(benchmark::State& state, Program program) {
    Session* xsession = session();
    if (!xsession) {
        state.SkipWithError(g_sessionError.c_str());
        return;
    }
    const std::string& path = g_programPaths[program];
    std::string error;
    // The first launch fills the caches (page cache, font cache) that every later one finds.
    static bool warm[ProgramCount] = {};
    // Happens once per program and process, not once per repetition. The flag is set before the
    // launch, so a failed warm-up is not repeated.
    if (!warm[program]) {
        warm[program] = true;
        if (!xsession->launch(path, error)) {
            state.SkipWithError((path + ": " + error).c_str());
            return;
        }
    }
    double peakKb = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const std::optional<Launch> launch = xsession->launch(path, error);
        if (!launch) {
            state.SkipWithError((path + ": " + error).c_str());
            break;
        }
        state.SetIterationTime(launch->seconds);
        peakKb += double(launch->peakKb);
        cpuSeconds += launch->cpuSeconds;
        g_launches[program].push_back(*launch);
    }
    // The sum is turned into bytes, and the library divides it by the number of iterations.
    // kIs1024 makes it print the value with prefixes based on 1,024.
    state.counters["peak_rss"] = benchmark::Counter(
        peakKb * 1024, benchmark::Counter::kAvgIterations, benchmark::Counter::kIs1024);
    state.counters["child_cpu_ms"] =
        benchmark::Counter(cpuSeconds * 1000, benchmark::Counter::kAvgIterations);
}

// The list must not be empty, or the index middle - 1 would wrap around; printSummary() makes sure
// of that. Three values give the one at index 1, four the mean of those at 1 and 2.
template <class T> T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Medians over every single launch, which the aggregates over repetitions of several launches
// each only approach; the fastest launch too, the one least disturbed by other processes. Then
// tessarin against each baseline.
void printSummary() {
    // A filter or a failure can leave a program without launches. The ratios need all three, so
    // nothing is printed then.
    for (const std::vector<Launch>& launches : g_launches) {
        if (launches.empty())
            return;
    }
    struct Figures {
        double ms, fastestMs, cpuMs, mib;
    } figures[ProgramCount];
    for (int program = 0; program < ProgramCount; ++program) {
        std::vector<double> seconds;
        std::vector<double> cpu;
        std::vector<double> kb;
        for (const Launch& launch : g_launches[program]) {
            seconds.push_back(launch.seconds);
            cpu.push_back(launch.cpuSeconds);
            kb.push_back(double(launch.peakKb));
        }
        // Seconds become milliseconds and kilobytes become MiB: a median of 51,200 KB is shown as
        // 50.0 MiB.
        figures[program] = {median(seconds) * 1000,
                            *std::min_element(seconds.begin(), seconds.end()) * 1000,
                            median(cpu) * 1000, median(kb) / 1024};
    }
    const char* names[ProgramCount] = {"bare_window", "bare_label", "tessarin"};
    std::printf("\nOver single launches (%zu bare_window, %zu bare_label, %zu tessarin):\n",
                g_launches[Bare].size(), g_launches[BareLabel].size(), g_launches[Tessarin].size());
    std::printf("  %-24s %18s %14s %16s %14s\n", "", "median 1st frame", "fastest", "median CPU",
                "median peak RSS");
    for (int program = 0; program < ProgramCount; ++program) {
        const Figures& f = figures[program];
        std::printf("  %-24s %15.1f ms %11.1f ms %13.1f ms %10.1f MiB\n", names[program], f.ms,
                    f.fastestMs, f.cpuMs, f.mib);
    }
    const Figures& tessarin = figures[Tessarin];
    // Each ratio divides tessarin's figure by the baseline's, so 1.25x means a quarter more. The
    // target is printed beside the empty window only.
    for (int baseline : {Bare, BareLabel}) {
        const Figures& base = figures[baseline];
        const std::string label = std::string("tessarin / ") + names[baseline];
        std::printf("  %-24s %17.2fx %13.2fx %15.2fx %13.2fx%s\n", label.c_str(),
                    tessarin.ms / base.ms, tessarin.fastestMs / base.fastestMs,
                    tessarin.cpuMs / base.cpuMs, tessarin.mib / base.mib,
                    baseline == Bare ? "   (target: at most 1.30x)" : "");
    }
}

} // namespace

// With manual time the reported figure is the time to the first frame; the loop's own clock would
// include killing the program and waiting for its window to go.
BENCHMARK_CAPTURE(startup, bare_window, Bare)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startup, bare_label, BareLabel)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startup, tessarin, Tessarin)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Takes the library's flags out of argv first. The loop then picks out the program paths and
    // moves the remaining arguments forward in place, which is sound because `kept` never exceeds
    // `index`.
    benchmark::Initialize(&argc, argv);
    int kept = 1;
    for (int index = 1; index < argc; ++index) {
        const std::string_view arg(argv[index]);
        if (arg.starts_with("--tessarin="))
            g_programPaths[Tessarin] = arg.substr(11);
        else if (arg.starts_with("--bare="))
            g_programPaths[Bare] = arg.substr(7);
        else if (arg.starts_with("--bare-label="))
            g_programPaths[BareLabel] = arg.substr(13);
        else
            argv[kept++] = argv[index];
    }
    argc = kept;
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    // Disconnects and stops Xvfb here, before main() returns, instead of leaving it to the
    // destruction of globals.
    g_session.reset();
    return 0;
}
