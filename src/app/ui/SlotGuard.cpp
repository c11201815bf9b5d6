/*
 * Hands a guarded slot's caught failure to the application's failure report.
 */
#include "app/ui/SlotGuard.h"

#include "app/ui/Application.h"

namespace SlotGuard {

void report(std::exception_ptr failure)
{
    Application::reportFailure(failure);
}

} // namespace SlotGuard
