#pragma once
// Where a mesh or texture lives on the render device. The CPU object owns it; the device that made it frees
// its memory when the object goes, or forgets it wholesale when the device itself goes first (the id then
// belongs to no device, and the next device uploads afresh).

#include <cstdint>

namespace engine {

struct GpuHandle {
    uint32_t Id = 0;        // the device's record; 0 = nothing uploaded
    uint32_t Device = 0;    // serial number of the device that made the record
    uint64_t Version = 0;   // version of the CPU data last uploaded
};

}  // namespace engine
