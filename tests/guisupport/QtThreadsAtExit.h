#ifndef TESTS_GUISUPPORT_QTTHREADSATEXIT_H
#define TESTS_GUISUPPORT_QTTHREADSATEXIT_H

// Qt lets its own threads go (the GUI's thread pool, D-Bus) as the application and Qt's globals
// are destroyed, but each thread then still runs its exit cleanup, which frees its thread data.
// The sanitizer's leak check at exit, which runs next, could find that data about to be freed and
// call it a leak. Called before Qt starts a thread, this registers a wait at exit that runs after
// Qt's globals are gone and before the leak check, until every thread Qt named has ended.
void WaitAtExitForQtThreads();

#endif
