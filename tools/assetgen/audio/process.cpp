/*
 * Starts child programs, gathers what they print through a pipe, and spreads indexed work over
 * threads. A run spawns the child, closes its own write end, reads to end of file and only then
 * reaps, so a child with much to print does not block on a full pipe. Each run keeps its state in
 * locals, which lets tasks on several threads run programs at once.
 */
#include "process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace assetgen::audio {

namespace {

// Used for error messages only: the quotes show where arguments begin and end, and nothing is
// escaped for a shell.
std::string describe(const std::vector<std::string>& argv) {
    std::string text;
    for (const auto& arg : argv) {
        if (!text.empty()) text += ' ';
        const bool quote = arg.find_first_of(" '\"") != std::string::npos || arg.empty();
        text += quote ? "'" + arg + "'" : arg;
    }
    return text;
}

} // namespace

RunResult run(const std::vector<std::string>& argv) {
    RunResult result;
    if (argv.empty()) return result;

    int fds[2];
    // Close-on-exec keeps children started by other threads from inheriting the write end, which
    // would hold back end of file here. The dup2 copies on 1 and 2 do not carry the flag.
    if (pipe2(fds, O_CLOEXEC) != 0) return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Must come before the read loop: while this copy is open, read would never report end of
    // file.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        result.output = "cannot start " + argv[0];
        return result;
    }

    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            result.output.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fds[0]);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return result;
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string runChecked(const std::vector<std::string>& argv) {
    RunResult result = run(argv);
    if (result.status != 0) {
        throw std::runtime_error("command failed (" + std::to_string(result.status) + "): " + describe(argv) + "\n" +
                                 result.output);
    }
    // A member of a local is not moved implicitly, so without std::move the output would be
    // copied.
    return std::move(result.output);
}

void parallelFor(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& task) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex errorMutex;

    auto worker = [&] {
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= count || failed.load()) return;
            try {
                task(i);
            } catch (...) {
                std::lock_guard lock(errorMutex);
                if (!error) error = std::current_exception();
                failed = true;
            }
        }
    };

    // The calling thread works too: 4 jobs for 10 tasks start 3 more threads, and 0 jobs still run
    // everything here.
    const std::size_t threads = std::max<std::size_t>(1, std::min<std::size_t>(jobs, count));
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (auto& thread : pool) thread.join();
    // All threads have been joined, so error can be read without the lock.
    if (error) std::rethrow_exception(error);
}

} // namespace assetgen::audio
