#ifndef MACHINE_WAITPUMPING_H
#define MACHINE_WAITPUMPING_H

class CCGBase;

// Waits the time on the clock while dispatching events through the machine's pump, so the
// panel, its timers and dialogs keep running; 0 as soon as the pump says stop, 1 when the time
// is up.
int WaitPumping(CCGBase& machine, int milliseconds);

#endif
