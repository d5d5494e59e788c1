#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zozir::test {

// A test process's own home: HOME, TMPDIR and the XDG settings, data, cache, state and runtime
// folders point into a fresh temporary folder until the process ends, so no test reads or writes the
// user's files (QStandardPaths' test mode still lives under $HOME) and tests running side by
// side never share a settings file. Made first thing in main, before any Qt application or
// QSettings reads the paths (QSettings keeps the first ones it sees); child processes inherit it.
class PrivateHome
{
public:
    PrivateHome()
    {
        if (const char *home = std::getenv("HOME"))
            m_realHome = home;
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zozir-test-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("zozir-test: temporary home");
            std::abort();
        }
        m_path = pattern;
        set("HOME", m_path);
        set("XDG_CONFIG_HOME", make(".config"));
        set("XDG_DATA_HOME", make(".local/share"));
        set("XDG_STATE_HOME", make(".local/state"));
        set("XDG_CACHE_HOME", make(".cache"));
        const std::string run = make("run");
        ::chmod(run.c_str(), 0700); // Qt refuses a runtime folder others can read
        set("XDG_RUNTIME_DIR", run);
        // Temporary files and local sockets too: two suites running at once never meet on a
        // socket name.
        set("TMPDIR", make("tmp"));
        s_current = this;
    }
    ~PrivateHome()
    {
        s_current = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    PrivateHome(const PrivateHome &) = delete;
    PrivateHome &operator=(const PrivateHome &) = delete;

    const std::string &path() const { return m_path; }
    // HOME as the process was started with it.
    const std::string &realHome() const { return m_realHome; }
    static const PrivateHome *current() { return s_current; }

private:
    std::string make(const char *relative) const
    {
        const std::string dir = m_path + "/" + relative;
        std::filesystem::create_directories(dir);
        return dir;
    }
    static void set(const char *name, const std::string &value)
    {
        ::setenv(name, value.c_str(), 1);
    }

    std::string m_path;
    std::string m_realHome;
    static inline const PrivateHome *s_current = nullptr;
};

} // namespace zozir::test
