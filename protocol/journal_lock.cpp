/*
 * Deletes a lock file in two phases: first until the delete call succeeds, then until the name has
 * vanished from the disk. Both phases count only the time they sleep, not the time spent in calls
 * or message boxes. When patience runs out the user decides, and Retry starts the count again from
 * zero.
 */
#include "protocol/journal_lock.h"

#include "protocol/journal_caption.h"
#include "std32.h"

namespace std32 {

namespace {

constexpr unsigned kRetryStepMs = 200;
// Waiting longer than this without success asks the user.
constexpr unsigned kPatienceMs = 3000;

const char kAdministratorAdvice[] =
    "\n\rОбратитесь к администратору системы для устранения возможной неисправности\n\r";

std::string cannotUnlockText(std::uint32_t error) {
    return "Длительное время невозможно разблокировать протокол(" + std::to_string(error) + ")." +
           kAdministratorAdvice + " или повторите разблокирование.";
}

std::string cannotRemoveText() {
    return std::string("Длительное время невозможно удалить блокировку протокола") +
           kAdministratorAdvice + " или повторите попытку удаления.";
}

bool userCancels(const LockFileServices& services, const std::string& text) {
    return services.messageBox(text.c_str(), journalCaption(), STD_MB_RETRYCANCEL) == STD_IDCANCEL;
}

} // namespace

bool removeJournalLock(const std::string& lockPath, const LockFileServices& services) {
    const char* path = lockPath.c_str();
    unsigned waited = 0;
    while (!services.remove(path)) {
        // Read straight after the failed delete, before another system call can replace the code
        // that the message shows.
        std::uint32_t error = services.lastError();
        // Sleeps happen while waited runs from 0 to 3000, so 16 of them, 3200 ms in all, pass
        // before the question.
        if (waited <= kPatienceMs) {
            services.sleep(kRetryStepMs);
            waited += kRetryStepMs;
        } else if (userCancels(services, cannotUnlockText(error))) {
            return false;
        } else {
            waited = 0;
        }
    }
    // A deleted file that someone still holds open stays visible until it is closed.
    waited = 0;
    while (services.exists(path)) {
        // The result is ignored because only the disappearance of the name ends this loop.
        services.remove(path);
        services.sleep(kRetryStepMs);
        waited += kRetryStepMs;
        if (waited > kPatienceMs) {
            if (userCancels(services, cannotRemoveText()))
                return false;
            waited = 0;
        }
    }
    return true;
}

} // namespace std32
