#include "gtp/ProcessGroup.h"

#include <QProcess>

#include <cerrno>
#include <csignal>
#include <unistd.h>

void StartInOwnGroup(QProcess& process)
{
    // Runs in the child between fork and exec, where only async-signal-safe calls may be made.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

long long OwnGroupOf(QProcess& process)
{
    const auto pid = static_cast<pid_t>(process.processId());
    if (pid <= 0)
        return 0;
    // The parent makes the group as well, as shells do, so that a kill soon after the start
    // cannot come before the child made it; once the child has run its program this fails
    // harmlessly.
    ::setpgid(pid, pid);
    return pid;
}

bool GroupAlive(long long group)
{
    // Signal 0 only asks; EPERM means a process is there that is not ours to signal.
    return group > 0 && (::kill(-static_cast<pid_t>(group), 0) == 0 || errno == EPERM);
}

void KillGroup(long long group)
{
    if (group > 0)
        ::kill(-static_cast<pid_t>(group), SIGKILL);
}
