// The mode choice for each kind of machine the program meets.
#include "offer.hpp"

#include <gtest/gtest.h>

namespace {

struct Machine {
    const char* what;
    // Filled by position, so the rows depend on the order of the members; the empty braces zero
    // the sixth.
    Machine_Offer offer;
    // The refusals differ: v86 mode without VCPI or DPMI gives Mode_Refused_V86 even with XMS,
    // while VCPI lacking XMS gives Mode_Refused_Memory.
    Mode mode;
};

// Avoiding DPMI is a preference, not a ban: with XMS in real mode the choice becomes Mode_Raw_Xms,
// but without XMS it stays Mode_Dpmi, even with 31744 KiB from the BIOS. BIOS memory counts only
// in real mode, and from exactly Least_Bios_Kilobytes; one less is refused.
const Machine machines[] = {
    // v86, DPMI, VCPI, XMS, avoid DPMI, -, BIOS KiB
    {"real mode, XMS", {0, 0, 0, 1, 0, {}, 31000}, Mode_Raw_Xms},
    {"real mode, nothing but the BIOS", {0, 0, 0, 0, 0, {}, 31744}, Mode_Raw_Bios},
    {"real mode, the BIOS with one arena", {0, 0, 0, 0, 0, {}, Least_Bios_Kilobytes},
     Mode_Raw_Bios},
    {"real mode, too little extended memory", {0, 0, 0, 0, 0, {}, Least_Bios_Kilobytes - 1},
     Mode_Refused_Memory},
    {"real mode, no extended memory", {0, 0, 0, 0, 0, {}, 0}, Mode_Refused_Memory},
    {"real mode, XMS and a DPMI host", {0, 1, 0, 1, 0, {}, 0}, Mode_Dpmi},
    {"real mode, a DPMI host, avoided", {0, 1, 0, 1, 1, {}, 0}, Mode_Raw_Xms},
    {"real mode, a DPMI host without XMS, avoided in vain", {0, 1, 0, 0, 1, {}, 31744},
     Mode_Dpmi},
    {"v86 mode, EMS with VCPI", {1, 0, 1, 1, 0, {}, 0}, Mode_Vcpi},
    {"v86 mode, VCPI without XMS", {1, 0, 1, 0, 0, {}, 31744}, Mode_Refused_Memory},
    {"v86 mode, VCPI and a DPMI host, avoided", {1, 1, 1, 1, 1, {}, 0}, Mode_Vcpi},
    {"real mode, EMS with VCPI but no XMS (DOSBox)", {0, 0, 1, 0, 0, {}, 0}, Mode_Refused_Memory},
    {"v86 mode, VCPI and a DPMI host", {1, 1, 1, 1, 0, {}, 0}, Mode_Dpmi},
    {"v86 mode, a DPMI host alone (a Windows DOS box)", {1, 1, 0, 0, 0, {}, 0}, Mode_Dpmi},
    {"v86 mode, a DPMI host alone, avoided in vain", {1, 1, 0, 0, 1, {}, 0}, Mode_Dpmi},
    {"v86 mode, VCPI without XMS and a DPMI host, avoided in vain", {1, 1, 1, 0, 1, {}, 0},
     Mode_Dpmi},
    {"v86 mode, XMS without VCPI", {1, 0, 0, 1, 0, {}, 0}, Mode_Refused_V86},
    {"v86 mode, extended memory by the BIOS only", {1, 0, 0, 0, 0, {}, 31744},
     Mode_Refused_V86},
};

TEST(Choose_Mode, FollowsWhatTheMachineOffers) {
    // The row's text is printed on a mismatch, and the remaining rows still run.
    for (const Machine& machine : machines)
        EXPECT_EQ(tern_choose_mode(&machine.offer), machine.mode) << machine.what;
}

}  // namespace
