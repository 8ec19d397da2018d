// The header bytes of every command, written out by hand from the protocol
// layout. The job block is load_standard_job()'s; outBuff32k holds the fill
// byte of the row when the command runs.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>

#include "link/cusb.h"

namespace vnt::test {

// `run` issues the command. Only its first transfer is checked, so no reply is queued and the
// return value is ignored.
struct golden_header {
    const char* name;
    std::uint8_t out_fill;
    std::function<std::uint32_t()> run;
    const char* first_32_bytes;  // tag to reserved byte 31, upper-case hex
    const char* parameters;      // leading parameter bytes; the rest are zero
};

// googletest calls this overload when printing a parameter, so failure messages and listings show
// only the row name instead of the bytes of the std::function.
inline void PrintTo(const golden_header& g, std::ostream* os) { *os << g.name; }

// Rows sharing a command but differing in `out_fill`, such as ObjWrit against ObjWrit_uniform_FF,
// expect different header bytes, so the block contents reach the header. The "112233" parameters
// of ObjWritCfg are the three config bytes that `load_standard_job()` stores, so that command
// carries the job's config bytes in the parameter area. The ReadVersions row is the only other one
// with a parameter byte. Every other row expects all 32 parameter bytes to be zero.
inline const golden_header golden_headers[] = {
    {"ReadStatus", 0x01, [] { return cusb.ReadStatus(); },
     "5374617475000000000000000000000000000000000000000000000000000000", ""},
    {"ReadVersions", 0x01, [] { return cusb.ReadVersions(); },
     "5278436D64000E00000000000000000000000000000000000000000000000000", "01"},
    {"ObjInit", 0x01, [] { return cusb.ObjInit(); }, "5478436D64000100000000000000000000000000000000000000000001000000",
     ""},
    {"ObjUnInit", 0x01, [] { return cusb.ObjUnInit(); },
     "5478436D64000100000000000000000000000000000000000000000002000000", ""},
    {"ObjErase", 0x01, [] { return cusb.ObjErase(); },
     "5478436D64000100000100000000400000000200000040000000000003000000", ""},
    {"ObjEraseSmart", 0x01, [] { return cusb.ObjEraseSmart(); },
     "5478436D6400010000010000000040000000020000004000000000000C000000", ""},
    {"ObjBlank", 0x01, [] { return cusb.ObjBlank(); },
     "5478436D6400010000010000000040000000020000004000000000000D000000", ""},
    {"ObjWrit", 0x01, [] { return cusb.ObjWrit(0x8000, 0x10000, 0x12345, 0x40000); },
     "5478436D64000120008000000000010045230100000004000080000005000000", ""},
    {"ObjWrit_uniform_FF", 0xFF, [] { return cusb.ObjWrit(0x8000, 0x10000, 0x12345, 0x40000); },
     "5478436D640001200080000000000100452301000000040000807F000501FF00", ""},
    {"ObjWrit_uniform_00", 0x00, [] { return cusb.ObjWrit(0, 0x8000, 0, 0x8000); },
     "5478436D64000120000000000080000000000000008000000000000005010000", ""},
    {"ObjRead", 0x01, [] { return cusb.ObjRead(0x8000, 0x10000, 0x40000); },
     "5278436D64000120008000000000010000000000000004000000000004000000", ""},
    {"ObjReadCfg", 0x01, [] { return cusb.ObjReadCfg(); },
     "5278436D64000100000000000000000000000000000000000000000006000000", ""},
    {"ObjWritCfg", 0x01, [] { return cusb.ObjWritCfg(); },
     "5478436D64000100000000000000000000000000000000000000000007000000", "112233"},
    {"ObjReadID_9F", 0x01, [] { return cusb.ObjReadID_9F(); },
     "5278436D64000100000000000000000000000000000000000000000008000000", ""},
    {"ObjReadPin", 0x01, [] { return cusb.ObjReadPin(); },
     "5278436D64000100000000000000000000000000000000000000000009000000", ""},
    {"ObjReadID_90", 0x01, [] { return cusb.ObjReadID_90(); },
     "5278436D6400010000000000000000000000000000000000000000000E000000", ""},
    {"ObjEraseOtpSecReg_blank", 0x01, [] { return cusb.ObjEraseOtpSecReg_blank(); },
     "5478436D6400010000000000000000000000000000000000000000000F000000", ""},
    {"ObjReadOtpSecReg", 0x01, [] { return cusb.ObjReadOtpSecReg(); },
     "5278436D64000108000000000020000000000000002000000000000010000000", ""},
    {"ObjWriteOtpSecReg", 0x01, [] { return cusb.ObjWriteOtpSecReg(); },
     "5478436D64000108000000000020000000000000002000000080000011000000", ""},
    {"ObjReadUID_4B", 0x01, [] { return cusb.ObjReadUID_4B(); },
     "5278436D64000100000000000000000000000000000000000000000012000000", ""},
    {"OptionDownLoad", 0x01, [] { return cusb.OptionDownLoad(); },
     "5478436D64000F02000000000000000000000000000000000000000000000000", ""},
    {"SystemResetToBoot", 0x01, [] { return cusb.SystemResetToBoot(); },
     "5478436D64001100000000000000000000000000000000000000000000000000", ""},
    {"SystemResetToApp", 0x01, [] { return cusb.SystemResetToApp(); },
     "5478436D64001200000000000000000000000000000000000000000000000000", ""},
    {"UserErase", 0x01, [] { return cusb.UserErase(0x1000, 0x9000); },
     "5478436D64000300001000000090000000000000000000000000000000000000", ""},
    {"CoreErase", 0x01, [] { return cusb.CoreErase(0x08040000, 0x08060000); },
     "5478436D64000800000004080000060800000000000000000000000000000000", ""},
    {"WorkErase", 0x01, [] { return cusb.WorkErase(0x0800C000, 0x0800C800); },
     "5478436D64000B0000C0000800C8000800000000000000000000000000000000", ""},
    {"CoreWrit", 0x01, [] { return cusb.CoreWrit(0x08010000, 0x08018000, 0x10000); },
     "5478436D64000A20000001080080010800000000000001000080000000000000", ""},
    {"CoreWrit_all_FF", 0xFF, [] { return cusb.CoreWrit(0x08010000, 0x08018000, 0x10000); },
     "5478436D64000A20000001080080010800000000000001000080FFFF00000000", ""},
    {"WorkWrit", 0x01, [] { return cusb.WorkWrit(0x0800C000, 0x0800C800, 0x800); },
     "5478436D64000D0200C0000800C8000800000000000800000008000000000000", ""},
    {"CoreRead", 0x01, [] { return cusb.CoreRead(0x08010000, 0x08018000, 0x10000); },
     "5278436D64000920000001080080010800000000000001000000000000000000", ""},
    {"WorkRead", 0x01, [] { return cusb.WorkRead(0x0800C000, 0x0800C800, 0x800); },
     "5278436D64000C0200C0000800C8000800000000000800000000000000000000", ""},
    {"UserWrit", 0x01, [] { return cusb.UserWrit(0x8000, 0x10000, 0x400000); },
     "5478436D64000520008000000000010000000000000040000080000000000000", ""},
    {"UserWrit_uniform_00", 0x00, [] { return cusb.UserWrit(0, 0x8000, 0x400000); },
     "5478436D64000520000000000080000000000000000040000000000000010000", ""},
    {"UserRead", 0x01, [] { return cusb.UserRead(0x8000, 0x10000, 0x400000); },
     "5278436D64000420008000000000010000000000000040000000000000000000", ""},
};

}  // namespace vnt::test
