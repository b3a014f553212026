/*
 * A new device takes the next serial and becomes the active one; a handle is freed only while the
 * active device's serial matches its own.
 */
#include "engine/render/RenderDevice.h"

namespace engine {

RenderDevice::RenderDevice() : m_Serial(++s_NextSerial) { s_Active = this; }

RenderDevice::~RenderDevice() {
    if (s_Active == this) s_Active = nullptr;
}

void RenderDevice::ReleaseMesh(GpuHandle& handle) {
    if (s_Active && s_Active->Owns(handle)) s_Active->FreeMesh(handle.Id);
    handle = {};
}

void RenderDevice::ReleaseTexture(GpuHandle& handle) {
    if (s_Active && s_Active->Owns(handle)) s_Active->FreeTexture(handle.Id);
    handle = {};
}

}  // namespace engine
