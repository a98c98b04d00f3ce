#include "seams/waiter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace corvane {

bool EventLoopWaiter::waitUntil(const std::function<bool()>& condition, const bool& abortWaits)
{
    while (!abortWaits) {
        if (condition())
            return true;
        // Sleep in an event loop until the next event; the short timer bounds the
        // sleep so the condition is looked at again even when nothing happens.
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return false;
}

} // namespace corvane
