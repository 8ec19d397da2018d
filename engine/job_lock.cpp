/*
 * Hands every caller a guard over the same function-local mutex.
 */
#include "engine/job_lock.h"

namespace vnt {

job_guard lock_job_block()
{
    static std::mutex job_mutex;
    return job_guard(job_mutex);
}

}  // namespace vnt
