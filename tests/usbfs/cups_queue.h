// A print queue on the test's private CUPS scheduler (tests/usbfs/with-private-cupsd), made as
// the README tells the operator to make one: lpadmin with the shipped PPD, then cupsreject.
#pragma once

#include <string>

namespace usbfs {

class CupsQueue {
public:
    CupsQueue(std::string name, const std::string& deviceUri, const std::string& location = {});
    ~CupsQueue();  // removes the queue
    CupsQueue(const CupsQueue&) = delete;
    CupsQueue& operator=(const CupsQueue&) = delete;

    // Whether the scheduler took the queue.
    bool Added() const { return added_; }

private:
    std::string name_;
    bool added_ = false;
};

// Whether the test runs beside its private scheduler.
bool HavePrivateScheduler();

}  // namespace usbfs
