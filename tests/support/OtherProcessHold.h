#pragma once
#include "framework/database/Database.h"

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Another process of this computer that holds a database file (as another copy of the program
// does) until Stop, which ends it the way a kill does, leaving its lock file behind.
class OtherProcessHold {
public:
    explicit OtherProcessHold(const QString& file) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            fw::Database db(file);
            const char held = db.HoldFile() == fw::FileHold::Result::Held ? 'y' : 'n';
            if (::write(ready[1], &held, 1) == 1)
                ::pause();
            ::_exit(0);
        }
        char held = 'n';
        m_holds = m_pid > 0 && ::read(ready[0], &held, 1) == 1 && held == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~OtherProcessHold() { Stop(); }
    OtherProcessHold(const OtherProcessHold&) = delete;
    OtherProcessHold& operator=(const OtherProcessHold&) = delete;

    bool Holds() const { return m_holds; }
    pid_t Pid() const { return m_pid; }
    void Stop() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = 0;
        m_holds = false;
    }

private:
    pid_t m_pid = 0;
    bool m_holds = false;
};
