// The mode choice, apart from everything else because it runs in real
// mode: CMake compiles this file as 16-bit code (-m16) into .text16,
// without the split-stack prologue, which would read %gs.  The VCPI
// client takes its memory from XMS, which every VCPI server offers beside
// EMS.  Beside a resident DPMI host the program has a way of its own only
// with XMS: the host's extended memory from the BIOS is hidden from INT 15h
// in ways the program cannot know, and it maps that memory for itself.
#include "offer.hpp"

__attribute__((section(".text16"))) Mode tern_choose_mode(
    const Machine_Offer* offer) {
    bool own_way = offer->virtual_8086 ? offer->vcpi && offer->xms : offer->xms;
    if (offer->dpmi_32 && !(offer->avoid_dpmi && own_way)) return Mode_Dpmi;
    if (offer->virtual_8086) {
        if (!offer->vcpi) return Mode_Refused_V86;
        return offer->xms ? Mode_Vcpi : Mode_Refused_Memory;
    }
    if (offer->xms) return Mode_Raw_Xms;
    return offer->bios_kilobytes >= Least_Bios_Kilobytes ? Mode_Raw_Bios : Mode_Refused_Memory;
}
