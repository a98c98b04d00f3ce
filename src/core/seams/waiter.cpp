#include "seams/waiter.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace corvane {

bool EventLoopWaiter::waitUntil(const std::function<bool()>& condition, const bool& abortWaits)
{
    while (!abortWaits) {
        if (condition())
            return true;
        // Wait for the next event (a timer tick at the latest) instead of spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return false;
}

} // namespace corvane
