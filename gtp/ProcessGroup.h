#pragma once

class QProcess;

// An engine runs in a process group of its own, so that whatever it starts (a wrapper's engine,
// a child it forks and leaves) can be ended with it and none outlives the program.

// Makes process, before it is started, lead a new process group whose id is its process id.
void StartInOwnGroup(QProcess& process);

// After process was started: the group's id (its process id), also when the child has not yet
// made the group itself; 0 when it did not start.
long long OwnGroupOf(QProcess& process);

// Some process of group is still there.
bool GroupAlive(long long group);

// Kills every process of group at once; nothing for group 0.
void KillGroup(long long group);
