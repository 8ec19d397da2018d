/*
 * Bundles the process's global records for editing or reading.
 */
#include "app/operation.h"

#include "core/globals.h"

namespace vnt::app {

job_edit job_records() { return {wusb, devi, manuf, fhead, UserBuff}; }

job_view job_records_view() { return {wusb, devi, manuf, fhead, UserBuff, ObjfilePath.data()}; }

}  // namespace vnt::app
