/*
 * Keeps a CPU record for each uploaded mesh, found through the handle stored in the mesh itself,
 * and a list of the frame's draws. Draw first brings the texture and mesh it needs up to date,
 * then appends its record; the version in the handle lets an unchanged resource skip that work.
 * BeginFrame resets the per-frame state but leaves the uploaded records and m_Stats alone. It also
 * stores the flag that EndScene reads, so it has to run first.
 */
#include "engine/render/NullDevice.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// The caller must have sized `into` for offset plus data, as memcpy checks nothing. Empty vectors
// are skipped because their data() may be null, which memcpy does not allow even for zero bytes.
template <class T>
void Copy(std::vector<std::byte>& into, size_t offset, const std::vector<T>& from) {
    if (!from.empty()) std::memcpy(into.data() + offset, from.data(), from.size() * sizeof(T));
}

// The bytes the mesh's arrays have room for. A mesh that reserved storage to grow into (a shaving, say) gets
// device buffers that size at once, so it does not reallocate them step by step as it fills that room.
size_t ReservedVertexBytes(const Mesh& mesh, const MeshLayout& layout) {
    size_t bytes = mesh.Vertices().capacity() * sizeof(Vector3);
    if (layout.HasNormals) bytes += mesh.Normals().capacity() * sizeof(Vector3);
    if (layout.HasUVs) bytes += mesh.UVs().capacity() * sizeof(Vector2);
    if (layout.HasColors) bytes += mesh.Colors().capacity() * sizeof(Color);
    return bytes;
}

size_t ReservedIndexBytes(const Mesh& mesh) {
    size_t indices = 0;
    for (int s = 0; s < mesh.SubMeshCount(); ++s) indices += mesh.Triangles(s).capacity();
    return indices * sizeof(uint32_t);
}

}  // namespace

NullDevice::NullDevice() { m_Draws.reserve(c_ReservedDraws); }
NullDevice::~NullDevice() = default;

void NullDevice::BeginFrame(int, int, bool postPass) {
    m_Draws.clear();
    m_PostPass = postPass;
    m_PostApplied = false;
    m_ScreenVertices = 0;
}

void NullDevice::BeginCamera(const CameraPass&) {}

// A mesh without a handle of this device gets a new record and version 0. The handle is written
// back into the mesh, which is how later calls find the record again.
const NullDevice::MeshRecord* NullDevice::Upload(const Mesh& mesh) {
    GpuHandle& gpu = mesh.Gpu();
    if (!Owns(gpu)) gpu = {m_Meshes.Acquire(), Serial(), 0};
    MeshRecord* record = m_Meshes.Get(gpu.Id);
    if (gpu.Version == mesh.Version()) return record;
    gpu.Version = mesh.Version();

    record->Layout.ComputeForUpload(mesh);

    const MeshLayout& layout = record->Layout;
    // Buffers grow but never shrink, so bytes past the layout's size may be left from an earlier
    // upload. If the layout needs 1200 bytes and the arrays have room for 3000, Grow is asked for
    // 3000.
    if (layout.VertexBytes > record->VertexCapacity) {
        record->VertexCapacity =
            MeshLayout::Grow(record->VertexCapacity, std::max(layout.VertexBytes, ReservedVertexBytes(mesh, layout)));
        record->VertexData.resize(record->VertexCapacity);
        ++record->Reallocations;
        ++m_Stats.BufferReallocations;
    }
    if (layout.IndexBytes > record->IndexCapacity) {
        record->IndexCapacity =
            MeshLayout::Grow(record->IndexCapacity, std::max(layout.IndexBytes, ReservedIndexBytes(mesh)));
        record->IndexData.resize(record->IndexCapacity);
        ++record->Reallocations;
        ++m_Stats.BufferReallocations;
    }
    Copy(record->VertexData, layout.PositionOffset, mesh.Vertices());
    if (layout.HasNormals) Copy(record->VertexData, layout.NormalOffset, mesh.Normals());
    if (layout.HasUVs) Copy(record->VertexData, layout.UVOffset, mesh.UVs());
    if (layout.HasColors) Copy(record->VertexData, layout.ColorOffset, mesh.Colors());
    // First counts indices, not bytes: a sub-mesh starting at index 6 is copied to byte 24.
    for (int s = 0; s < mesh.SubMeshCount(); ++s)
        Copy(record->IndexData, layout.SubMeshes[static_cast<size_t>(s)].First * sizeof(uint32_t), mesh.Triangles(s));
    ++record->Uploads;
    ++m_Stats.MeshUploads;
    m_Stats.UploadedBytes += layout.VertexBytes + layout.IndexBytes;
    return record;
}

// Does not upload, so the record can lag behind a mesh changed since its last Upload.
const NullDevice::MeshRecord* NullDevice::Record(const Mesh& mesh) const {
    return Owns(mesh.Gpu()) ? m_Meshes.Get(mesh.Gpu().Id) : nullptr;
}

std::vector<uint32_t> NullDevice::UploadedIndices(const Mesh& mesh, int subMesh) const {
    const MeshRecord* record = Record(mesh);
    if (!record || subMesh < 0 || subMesh >= static_cast<int>(record->Layout.SubMeshes.size())) return {};
    const MeshLayout::Range& r = record->Layout.SubMeshes[static_cast<size_t>(subMesh)];
    std::vector<uint32_t> out(r.Count);
    if (r.Count) std::memcpy(out.data(), record->IndexData.data() + r.First * sizeof(uint32_t), r.Count * sizeof(uint32_t));
    return out;
}

std::vector<Vector3> NullDevice::UploadedPositions(const Mesh& mesh) const {
    const MeshRecord* record = Record(mesh);
    if (!record) return {};
    std::vector<Vector3> out(record->Layout.VertexCount);
    if (!out.empty())
        std::memcpy(out.data(), record->VertexData.data() + record->Layout.PositionOffset, out.size() * sizeof(Vector3));
    return out;
}

// No pixels are kept: an upload here only notes the version and tells the texture through
// OnUploaded, which is skipped while the version is unchanged.
void NullDevice::UploadTexture(const Texture& texture) {
    GpuHandle& gpu = texture.Gpu();
    if (!Owns(gpu)) gpu = {m_Textures.Acquire(), Serial(), 0};
    if (gpu.Version == texture.Version()) return;
    gpu.Version = texture.Version();
    m_Textures.Get(gpu.Id)->Version = texture.Version();
    texture.OnUploaded();
}

void NullDevice::Draw(const DrawItem& item, const ItemLights& lights) {
    DrawRecord record;
    record.Kind = item.Kind;
    record.SourceMaterial = item.SourceMaterial;
    record.Queue = item.Queue;
    record.Depth = item.Depth;
    record.Lights = lights.Count;
    // An override wins over the material's main texture; with neither, no texture is uploaded.
    const Texture* texture = item.TextureOverride ? item.TextureOverride
                             : item.SourceMaterial && item.SourceMaterial->MainTexture()
                                 ? item.SourceMaterial->MainTexture().get()
                                 : nullptr;
    if (texture) UploadTexture(*texture);
    if (item.Kind == DrawKind::Mesh) {
        const MeshRecord* mesh = Upload(*item.SourceMesh);
        const auto s = static_cast<size_t>(item.SubMesh);
        // A negative sub-mesh becomes a huge size_t and fails the size check too. The uploads
        // above have already been counted by then, but the draw is neither recorded nor counted.
        if (s >= mesh->Layout.SubMeshes.size() || !mesh->Layout.SubMeshes[s].Drawable) return;
        record.SourceMesh = item.SourceMesh;
        record.SubMesh = item.SubMesh;
        m_Stats.Triangles += mesh->Layout.SubMeshes[s].Count / 3;
    } else {
        record.Instances = item.InstanceCount;
        m_Stats.Instances += item.InstanceCount;
        // Each instance is a quad of two triangles, so 10 particles count as 20.
        m_Stats.Triangles += item.InstanceCount * 2u;
    }
    ++m_Stats.DrawCalls;
    m_Draws.push_back(record);
}

void NullDevice::EndScene(const PostSettings* post) { m_PostApplied = m_PostPass && post; }

void NullDevice::DrawScreen(std::span<const ScreenVertex> vertices, std::span<const ScreenBatch> batches) {
    // Adds up over several calls in one frame, since BeginFrame sets it back to zero.
    m_ScreenVertices += vertices.size();
    m_Stats.ScreenBatches += static_cast<int>(batches.size());
}

}  // namespace engine
