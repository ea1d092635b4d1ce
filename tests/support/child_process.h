#pragma once

// A program run beside the test: started with its arguments, its own working folder and extra
// environment, its output sent to a file; the test waits for it or sends it a signal.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class ChildProcess {
public:
    struct Options {
        std::vector<std::string> arguments = {};   ///< the program first
        std::string workingDir = {};               ///< empty: the test's own
        std::vector<std::string> environment = {}; ///< NAME=VALUE added to (or replacing) the test's;
                                                   ///< a bare NAME takes the variable away
        std::string output = "/dev/null";          ///< stdout and stderr go here; other open
                                                   ///< descriptors are inherited as they are
    };

    explicit ChildProcess(const Options& o) {
        auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
        std::vector<std::string> env;
        for (const std::string& mine : o.environment)
            if (mine.find('=') != std::string::npos) env.push_back(mine);
        for (char** e = environ; *e; ++e) {
            bool replaced = false;
            for (const std::string& mine : o.environment) replaced |= nameOf(mine) == nameOf(*e);
            if (!replaced) env.push_back(*e);
        }
        std::vector<char*> argv, envp;
        for (const std::string& a : o.arguments) argv.push_back(const_cast<char*>(a.c_str()));
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        argv.push_back(nullptr);
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, o.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (!o.workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, o.workingDir.c_str());
        if (::posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }

    ~ChildProcess() {
        if (m_pid > 0 && !m_status) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    void signal(int number) const { ::kill(m_pid, number); }

    /// Waits up to `limit` for the child to end: true once it has.
    bool waitForExit(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!m_status) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_status = status;
                break;
            }
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    /// The exit code once ended by itself, -1 when it was killed by a signal or still runs.
    int exitCode() const { return m_status && WIFEXITED(*m_status) ? WEXITSTATUS(*m_status) : -1; }

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};
