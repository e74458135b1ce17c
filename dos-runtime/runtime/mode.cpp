#include "mode.hpp"

const char* Mode_Name() {
    switch (tern_mode) {
        case Mode_Dpmi: return "dpmi";
        case Mode_Vcpi: return "vcpi";
        case Mode_Raw_Xms: return "raw-xms";
        case Mode_Raw_Bios: return "raw-bios";
        default: return "none";
    }
}
