/*
 * Draws frames through OpenGL, uploading meshes and textures when they are first used or have
 * changed. A frame runs BeginFrame, then BeginCamera and its Draw calls for each camera, then
 * EndScene, then DrawScreen for the overlay; ReadPixels fetches the finished image. Meshes and
 * textures carry a handle with the version last sent, which decides whether an upload is needed.
 * Blend, depth-write, cull and winding settings are cached in ApplyState, and a camera serial
 * tells each scene program when its camera uniforms are out of date. The GL context must be
 * current throughout.
 */
#include "engine/render/GlDevice.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/GlShaderSources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {
namespace {

// The attribute pointers set in Init use these offsets as plain numbers, so a changed struct must
// stop the build rather than feed the shaders shifted data.
static_assert(sizeof(ParticleInstance) == 48, "the instance layout below assumes 48 bytes");
static_assert(offsetof(ParticleInstance, Tint) == 16 && offsetof(ParticleInstance, Velocity) == 32);
static_assert(sizeof(ScreenVertex) == 32 && offsetof(ScreenVertex, UV) == 8 && offsetof(ScreenVertex, Tint) == 16);

// Attribute slots of mesh vertices. Upload points them at the buffer and DrawMesh supplies
// constants for absent channels, so they have to agree with the inputs of the mesh vertex shader.
enum Attribute : GLuint { c_Position = 0, c_Normal = 1, c_UV = 2, c_Color = 3 };

// With a buffer bound, GL reads the pointer argument of attribute and index calls as a byte offset
// into that buffer.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// A negative location marks a uniform the program does not have, so the same calls serve programs
// with different sets of uniforms.
void SetColor(int location, const Color& c) {
    if (location >= 0) glUniform4f(location, c.r, c.g, c.b, c.a);
}
void SetRgb(int location, const Color& c) {
    if (location >= 0) glUniform3f(location, c.r, c.g, c.b);
}

// Grows a buffer bound to `target` to hold `needed` bytes; true when it had to be reallocated.
bool Reserve(GLenum target, size_t& capacity, size_t needed, GLenum usage) {
    if (needed <= capacity) return false;
    capacity = MeshLayout::Grow(capacity, needed);
    // Passing no data leaves the new storage undefined and drops the old contents, so the caller
    // has to write everything it needs afterwards. The buffer keeps its name, so pointers recorded
    // in a vertex array stay valid.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, usage);
    return true;
}

}  // namespace

std::unique_ptr<GlDevice> GlDevice::Create() {
    // epoxy gives the version as ten times the major number plus the minor one, so 3.3 is 33.
    const int needed = epoxy_is_desktop_gl() ? 33 : 30;
    if (epoxy_gl_version() < needed) {
        Log::Error("GL device: OpenGL 3.3 or OpenGL ES 3.0 is needed (this context offers {}.{})",
                   epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        return nullptr;
    }
    std::unique_ptr<GlDevice> device(new GlDevice());
    if (!device->Init()) return nullptr;
    return device;
}

// Looks the uniforms up once, so that drawing needs no search by name. One table serves the lit,
// unlit and particle programs, though each uses only part of it.
void GlDevice::FindSlots(ProgramSlots& s) {
    const GlProgram& p = s.Program;
    s.Model = p.Uniform("u_Model");
    s.NormalMatrix = p.Uniform("u_NormalMatrix");
    s.View = p.Uniform("u_View");
    s.Projection = p.Uniform("u_Projection");
    s.MainTexST = p.Uniform("u_MainTexST");
    s.Texture = p.Uniform("u_Texture");
    s.Color = p.Uniform("u_Color");
    s.Tint = p.Uniform("u_Tint");
    s.Ambient = p.Uniform("u_Ambient");
    s.LightDirection = p.Uniform("u_LightDirection");
    s.LightColor = p.Uniform("u_LightColor");
    s.PointCount = p.Uniform("u_PointCount");
    s.PointPosition = p.Uniform("u_PointPosition");
    s.PointColor = p.Uniform("u_PointColor");
    s.PointRange = p.Uniform("u_PointRange");
    s.Fog = p.Uniform("u_Fog");
    s.FogColor = p.Uniform("u_FogColor");
    s.CameraPosition = p.Uniform("u_CameraPosition");
    s.CameraRight = p.Uniform("u_CameraRight");
    s.CameraUp = p.Uniform("u_CameraUp");
    s.Stretched = p.Uniform("u_Stretched");
    s.LengthScale = p.Uniform("u_LengthScale");
    s.VelocityScale = p.Uniform("u_VelocityScale");
}

bool GlDevice::Init() {
    namespace src = GlShaderSources;
    std::string error;
    // The chain stops at the first program that fails, so the error text belongs to that one. Lit
    // and unlit share their sources and differ only in the LIT define.
    if (!m_Lit.Program.Build("lit", src::c_MeshVertex, src::c_MeshFragment, "#define LIT\n", error) ||
        !m_Unlit.Program.Build("unlit", src::c_MeshVertex, src::c_MeshFragment, "", error) ||
        !m_Particles.Program.Build("particles", src::c_ParticleVertex, src::c_ParticleFragment, "", error) ||
        !m_Screen.Build("screen", src::c_ScreenVertex, src::c_ScreenFragment, "", error) ||
        !m_Post.Build("post", src::c_PostVertex, src::c_PostFragment, "", error)) {
        Log::Error("GL device: shader {}", error);
        return false;
    }
    for (ProgramSlots* slots : {&m_Lit, &m_Unlit, &m_Particles}) {
        FindSlots(*slots);
        slots->Program.Use();
        // The sampler's unit is stored in the program, so setting it once is enough; the draw
        // methods bind their textures to unit 0.
        if (slots->Texture >= 0) glUniform1i(slots->Texture, 0);
    }
    m_ScreenSize = m_Screen.Uniform("u_ScreenSize");
    m_ScreenTexture = m_Screen.Uniform("u_Texture");
    m_Screen.Use();
    glUniform1i(m_ScreenTexture, 0);
    m_PostScene = m_Post.Uniform("u_Scene");
    m_PostVignette = m_Post.Uniform("u_Vignette");
    m_PostVignetteColor = m_Post.Uniform("u_VignetteColor");
    m_PostSaturation = m_Post.Uniform("u_Saturation");
    m_PostContrast = m_Post.Uniform("u_Contrast");
    m_PostTint = m_Post.Uniform("u_Tint");
    m_Post.Use();
    glUniform1i(m_PostScene, 0);

    // Stands in for a null texture in TextureName, so untextured materials need no program of
    // their own.
    m_White = std::make_unique<Texture>(1, 1, Color::White(), "Device-White");

    // Particles: a shared corner strip, and one instance buffer refilled for each system drawn.
    static constexpr float c_Corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &m_ParticleVao);
    glBindVertexArray(m_ParticleVao);
    glGenBuffers(1, &m_CornerBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_CornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(c_Corners), c_Corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &m_InstanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    Reserve(GL_ARRAY_BUFFER, m_InstanceCapacity, 256 * sizeof(ParticleInstance), GL_DYNAMIC_DRAW);
    // Attributes 1 to 3 cover the 48-byte instance as groups of four floats at bytes 0, 16 and 32:
    // position with size, tint, velocity with rotation. The divisor of 1 advances them per
    // particle instead of per corner.
    for (GLuint a = 1; a <= 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset((a - 1) * 16));
        glVertexAttribDivisor(a, 1);
    }

    glGenVertexArrays(1, &m_ScreenVao);
    glBindVertexArray(m_ScreenVao);
    glGenBuffers(1, &m_ScreenVertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_ScreenVertexBuffer);
    Reserve(GL_ARRAY_BUFFER, m_ScreenVertexCapacity, 1024 * sizeof(ScreenVertex), GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex), Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex), Offset(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex), Offset(16));
    glGenBuffers(1, &m_ScreenIndexBuffer);

    // A core profile refuses to draw without a vertex array bound, even when no attributes are
    // read; the post pass binds this one.
    glGenVertexArrays(1, &m_EmptyVao);
    glBindVertexArray(0);

    // GL records errors instead of returning them, so one check here covers the set-up calls
    // above.
    const GLenum status = glGetError();
    if (status != GL_NO_ERROR) {
        Log::Error("GL device: setting up failed with GL error 0x{:x}", status);
        return false;
    }
    return true;
}

// Needs the context still current. It also deletes the GL objects of meshes and textures still in
// the tables, as their owners can outlive the device.
GlDevice::~GlDevice() {
    m_White.reset();
    m_Meshes.ForEach([](MeshRecord& r) {
        glDeleteVertexArrays(1, &r.Vao);
        glDeleteBuffers(1, &r.VertexBuffer);
        glDeleteBuffers(1, &r.IndexBuffer);
    });
    m_Textures.ForEach([](TextureRecord& r) { glDeleteTextures(1, &r.Name); });
    glDeleteVertexArrays(1, &m_ParticleVao);
    glDeleteBuffers(1, &m_CornerBuffer);
    glDeleteBuffers(1, &m_InstanceBuffer);
    glDeleteVertexArrays(1, &m_ScreenVao);
    glDeleteBuffers(1, &m_ScreenVertexBuffer);
    glDeleteBuffers(1, &m_ScreenIndexBuffer);
    glDeleteVertexArrays(1, &m_EmptyVao);
    ReleaseSceneTarget();
}

// An id without a record is ignored. The GL names go first, because Free gives up the record that
// holds them.
void GlDevice::FreeMesh(uint32_t id) {
    if (MeshRecord* r = m_Meshes.Get(id)) {
        glDeleteVertexArrays(1, &r->Vao);
        glDeleteBuffers(1, &r->VertexBuffer);
        glDeleteBuffers(1, &r->IndexBuffer);
        m_Meshes.Free(id);
    }
}

void GlDevice::FreeTexture(uint32_t id) {
    if (TextureRecord* r = m_Textures.Get(id)) {
        glDeleteTextures(1, &r->Name);
        m_Textures.Free(id);
    }
}

// ---- Resources ---------------------------------------------------------------------------------------------

void GlDevice::UploadMesh(const Mesh& mesh) { Upload(mesh); }

GlDevice::MeshRecord* GlDevice::Upload(const Mesh& mesh) {
    GpuHandle& gpu = mesh.Gpu();
    // A new mesh, or one last uploaded to another device, gets a fresh record with its own GL
    // names. Assigning through the reference stores the handle with the mesh, so the next call
    // finds the same record.
    if (!Owns(gpu)) {
        gpu = {m_Meshes.Acquire(), Serial(), 0};
        MeshRecord* r = m_Meshes.Get(gpu.Id);
        glGenVertexArrays(1, &r->Vao);
        glGenBuffers(1, &r->VertexBuffer);
        glGenBuffers(1, &r->IndexBuffer);
    }
    MeshRecord* record = m_Meshes.Get(gpu.Id);
    // Equal versions mean the buffers already match, so an edit to the mesh shows only once its
    // version has changed.
    if (gpu.Version == mesh.Version()) return record;
    gpu.Version = mesh.Version();

    record->Layout.ComputeForUpload(mesh);
    const MeshLayout& layout = record->Layout;

    glBindVertexArray(record->Vao);
    glBindBuffer(GL_ARRAY_BUFFER, record->VertexBuffer);
    if (Reserve(GL_ARRAY_BUFFER, record->VertexCapacity, layout.VertexBytes, GL_DYNAMIC_DRAW)) ++m_Stats.BufferReallocations;
    auto put = [](size_t offset, const auto& data) {
        if (!data.empty())
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                            static_cast<GLsizeiptr>(data.size() * sizeof(data[0])), data.data());
    };
    // Each channel is a tightly packed block at its own offset in the one vertex buffer. The
    // offsets may move with a new layout, hence the pointers are set again on each upload.
    put(layout.PositionOffset, mesh.Vertices());
    glEnableVertexAttribArray(c_Position);
    glVertexAttribPointer(c_Position, 3, GL_FLOAT, GL_FALSE, 0, Offset(layout.PositionOffset));
    auto channel = [&](GLuint attribute, bool present, GLint size, size_t offset, const auto& data) {
        if (!present) {
            // A pointer left enabled from an earlier version of the mesh would read stale bytes.
            // Once disabled, the attribute takes the constant that DrawMesh sets.
            glDisableVertexAttribArray(attribute);
            return;
        }
        put(offset, data);
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, size, GL_FLOAT, GL_FALSE, 0, Offset(offset));
    };
    channel(c_Normal, layout.HasNormals, 3, layout.NormalOffset, mesh.Normals());
    channel(c_UV, layout.HasUVs, 2, layout.UVOffset, mesh.UVs());
    channel(c_Color, layout.HasColors, 4, layout.ColorOffset, mesh.Colors());

    // The vertex array records the index buffer binding, so this has to happen while it is bound.
    // DrawMesh then gets the index buffer just by binding the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, record->IndexBuffer);
    if (Reserve(GL_ELEMENT_ARRAY_BUFFER, record->IndexCapacity, layout.IndexBytes, GL_DYNAMIC_DRAW))
        ++m_Stats.BufferReallocations;
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& indices = mesh.Triangles(s);
        if (indices.empty()) continue;
        // Sub-meshes share one index buffer, and First counts indices: a sub-mesh with First 6
        // starts at byte 24.
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER,
                        static_cast<GLintptr>(layout.SubMeshes[static_cast<size_t>(s)].First * sizeof(uint32_t)),
                        static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data());
    }
    glBindVertexArray(0);
    ++m_Stats.MeshUploads;
    m_Stats.UploadedBytes += layout.VertexBytes + layout.IndexBytes;
    return record;
}

// Binds the texture to the active unit and returns its GL name, uploading first when the version
// differs. Callers select unit 0 beforehand; null gives the white texture.
uint32_t GlDevice::TextureName(const Texture* texture) {
    if (!texture) texture = m_White.get();
    GpuHandle& gpu = texture->Gpu();
    if (!Owns(gpu)) {
        gpu = {m_Textures.Acquire(), Serial(), 0};
        glGenTextures(1, &m_Textures.Get(gpu.Id)->Name);
    }
    TextureRecord* record = m_Textures.Get(gpu.Id);
    glBindTexture(GL_TEXTURE_2D, record->Name);
    if (gpu.Version == texture->Version()) return record->Name;
    gpu.Version = texture->Version();

    // A texture whose pixels were dropped but which already has an image on this device takes
    // neither branch and keeps that image.
    if (texture->HasPixels()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // An image of the same size is overwritten in place; a different size needs new storage.
        if (record->HasImage && record->Width == texture->Width() && record->Height == texture->Height()) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->Width(), texture->Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                            texture->Pixels().data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         texture->Pixels().data());
        }
        record->HasImage = true;
        record->Width = texture->Width();
        record->Height = texture->Height();
        record->Mipmapped = texture->Mipmaps();
        if (record->Mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
        texture->OnUploaded();
    } else if (!record->HasImage) {
        // Pixels dropped after an upload to an earlier device: nothing to send, so it samples white.
        Log::Warning("Texture '{}': no pixels left to upload; drawn white", texture->Name());
        static constexpr uint8_t c_White[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, c_White);
        record->HasImage = true;
        record->Mipmapped = false;
    }
    // Sampling settings are reached only when the version differed above, so a new filter or wrap
    // mode needs a new version to take effect.
    const bool mips = record->Mipmapped;
    const bool point = texture->Filter() == TextureFilter::Point;
    const GLint wrap = texture->Wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    // Mipmap filters are chosen only for images that have mipmaps; otherwise GL would treat the
    // texture as incomplete and not sample its pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mips ? (point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : (point ? GL_NEAREST : GL_LINEAR));
    return record->Name;
}

// ---- Frame -------------------------------------------------------------------------------------------------

void GlDevice::EnsureSceneTarget(int width, int height) {
    // After a failed attempt the framebuffer name is 0, so this test fails and the next frame
    // tries again.
    if (m_SceneFramebuffer && m_SceneWidth == width && m_SceneHeight == height) return;
    ReleaseSceneTarget();
    glGenTextures(1, &m_SceneColor);
    glBindTexture(GL_TEXTURE_2D, m_SceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has a single level, so it
    // would count as incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &m_SceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_SceneDepth);
    // The post pass samples only colour, so depth can live in a renderbuffer; it serves the depth
    // test while the scene is drawn.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &m_SceneFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_SceneFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_SceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_SceneDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("GL device: the post pass target is incomplete; drawing without the post pass");
        ReleaseSceneTarget();
    }
    m_SceneWidth = width;
    m_SceneHeight = height;
}

void GlDevice::ReleaseSceneTarget() {
    if (m_SceneFramebuffer) glDeleteFramebuffers(1, &m_SceneFramebuffer);
    if (m_SceneColor) glDeleteTextures(1, &m_SceneColor);
    if (m_SceneDepth) glDeleteRenderbuffers(1, &m_SceneDepth);
    // The zeroed names tell BeginFrame and EnsureSceneTarget that there is no target, and make a
    // second release do nothing.
    m_SceneFramebuffer = m_SceneColor = m_SceneDepth = 0;
    m_SceneWidth = m_SceneHeight = 0;
}

// Sends the scene to the off-screen target when a post pass is wanted and the target could be
// made, else straight to the window; EndScene reads m_PostPass to know which. Sizes below 1 are
// raised to 1.
void GlDevice::BeginFrame(int width, int height, bool postPass) {
    m_Width = std::max(width, 1);
    m_Height = std::max(height, 1);
    m_PostPass = false;
    if (postPass) {
        EnsureSceneTarget(m_Width, m_Height);
        m_PostPass = m_SceneFramebuffer != 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_PostPass ? m_SceneFramebuffer : 0);
    glViewport(0, 0, m_Width, m_Height);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // None of the real settings is -1, so the first ApplyState of the frame sends all four,
    // whatever state GL was left in.
    m_Blend = m_DepthWrite = m_Cull = m_FrontFace = -1;
    // Draw drops items until BeginCamera supplies a view.
    m_HasCamera = false;
}

void GlDevice::BeginCamera(const CameraPass& pass) {
    m_Pass = pass;
    // The new serial makes UseCamera send the camera uniforms again to each scene program it is
    // called with.
    ++m_CameraSerial;
    const CameraView* view = pass.View;
    m_HasCamera = view != nullptr;
    // glClear obeys the depth mask, so a mask left off by an earlier particle draw would keep the
    // old depth values.
    glDepthMask(GL_TRUE);
    m_DepthWrite = 1;
    // Without a view the whole target is cleared to black, and Draw skips the items that follow.
    if (!view) {
        glViewport(0, 0, m_Width, m_Height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    m_View = view->View;
    m_Projection = view->Projection;
    m_CameraPosition = view->Position;
    m_CameraRight = view->Right;
    m_CameraUp = view->Up;
    glViewport(view->PixelX, view->PixelY, view->PixelWidth, view->PixelHeight);
    GLbitfield clear = 0;
    if (pass.Clear == CameraClearFlags::SolidColor) {
        glClearColor(pass.ClearColor.r, pass.ClearColor.g, pass.ClearColor.b, 1.0f);
        clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (pass.Clear == CameraClearFlags::DepthOnly) {
        clear = GL_DEPTH_BUFFER_BIT;
    }
    if (clear) {
        // glClear ignores the viewport but obeys the scissor, so this keeps a camera with a
        // partial rect from wiping what others drew beside it.
        glEnable(GL_SCISSOR_TEST);
        glScissor(view->PixelX, view->PixelY, view->PixelWidth, view->PixelHeight);
        glClear(clear);
        glDisable(GL_SCISSOR_TEST);
    }
}

// Sends only the settings that differ from the cached ones. Code that changes one of them directly
// has to update the cache too, as BeginCamera does for depth writes.
void GlDevice::ApplyState(BlendMode blend, bool depthWrite, bool cullBack, bool mirrored) {
    const int b = static_cast<int>(blend);
    if (b != m_Blend) {
        m_Blend = b;
        if (blend == BlendMode::Opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            // Colour is weighted by source alpha, and additive blending keeps the destination
            // colour in full. Alpha has its own factors so that coverage builds up: 0.5 drawn over
            // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        }
    }
    if (static_cast<int>(depthWrite) != m_DepthWrite) {
        m_DepthWrite = depthWrite;
        glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    }
    if (static_cast<int>(cullBack) != m_Cull) {
        m_Cull = cullBack;
        if (cullBack) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        } else {
            glDisable(GL_CULL_FACE);
        }
    }
    // The game's front faces wind clockwise; a mirroring model matrix turns them over.
    const int front = mirrored ? GL_CCW : GL_CW;
    if (front != m_FrontFace) {
        m_FrontFace = front;
        glFrontFace(static_cast<GLenum>(front));
    }
}

void GlDevice::UseCamera(ProgramSlots& s, bool additive) {
    s.Program.Use();
    // The program has already seen this camera, so its uniforms still hold, except the fog colour,
    // which depends on the blend mode of each draw.
    if (s.CameraSeen == m_CameraSerial) {
        // Additive blending fades into black, whatever the fog colour.
        SetRgb(s.FogColor, additive ? Color::Black() : m_Pass.FogColor);
        return;
    }
    s.CameraSeen = m_CameraSerial;
    glUniformMatrix4fv(s.View, 1, GL_FALSE, glm::value_ptr(m_View));
    glUniformMatrix4fv(s.Projection, 1, GL_FALSE, glm::value_ptr(m_Projection));
    SetRgb(s.Ambient, m_Pass.Ambient);
    if (s.LightDirection >= 0) {
        const Vector3 d = glm::normalize(m_Pass.DirectionalDirection);
        glUniform3f(s.LightDirection, d.x, d.y, d.z);
    }
    // Black is sent when there is no directional light, because the program would otherwise keep
    // the light colour of an earlier camera.
    SetRgb(s.LightColor, m_Pass.HasDirectional ? m_Pass.DirectionalColor : Color::Black());
    if (s.Fog >= 0) glUniform3f(s.Fog, m_Pass.FogStart, m_Pass.FogEnd, m_Pass.Fog ? 1.0f : 0.0f);
    SetRgb(s.FogColor, additive ? Color::Black() : m_Pass.FogColor);
    if (s.CameraPosition >= 0) glUniform3fv(s.CameraPosition, 1, glm::value_ptr(m_CameraPosition));
    if (s.CameraRight >= 0) glUniform3fv(s.CameraRight, 1, glm::value_ptr(m_CameraRight));
    if (s.CameraUp >= 0) glUniform3fv(s.CameraUp, 1, glm::value_ptr(m_CameraUp));
}

void GlDevice::SetMaterialUniforms(const ProgramSlots& s, const Material& material, const Texture* textureOverride) {
    SetColor(s.Color, material.GetColor(Shader::c_ColorId));
    SetColor(s.Tint, material.GetColor(Shader::c_TintColorId));
    if (s.MainTexST >= 0) {
        const Vector2& scale = material.MainTextureScale();
        const Vector2& offset = material.MainTextureOffset();
        glUniform4f(s.MainTexST, scale.x, scale.y, offset.x, offset.y);
    }
    glActiveTexture(GL_TEXTURE0);
    // The item's override wins over the material's texture, and null from both ends up as the
    // white one. The call is made for its binding, so the returned name is not needed.
    TextureName(textureOverride ? textureOverride : material.MainTexture().get());
}

void GlDevice::Draw(const DrawItem& item, const ItemLights& lights) {
    // DrawMesh and DrawParticles dereference the material without a check of their own and rely on
    // this one.
    if (!m_HasCamera || !item.SourceMaterial) return;
    if (item.Kind == DrawKind::Mesh) {
        DrawMesh(item, lights);
    } else {
        DrawParticles(item);
    }
}

void GlDevice::DrawMesh(const DrawItem& item, const ItemLights& lights) {
    const Material& material = *item.SourceMaterial;
    const Shader& shader = material.GetShader();
    // Comes before the layout is read, as it may rebuild it, and before the vertex array is bound,
    // as an upload leaves none bound.
    MeshRecord* record = Upload(*item.SourceMesh);
    // A negative index turns into a huge unsigned one, so the comparison below rejects it as well.
    const auto sub = static_cast<size_t>(item.SubMesh);
    if (sub >= record->Layout.SubMeshes.size() || !record->Layout.SubMeshes[sub].Drawable) return;
    const MeshLayout::Range& range = record->Layout.SubMeshes[sub];

    const glm::mat3 linear(item.Model);
    // A negative determinant means the matrix mirrors: a scale of (-1, 1, 1) gives -1, and
    // ApplyState then swaps the winding.
    ApplyState(shader.Blend(), shader.DepthWrite(), shader.CullBack(), glm::determinant(linear) < 0.0f);
    ProgramSlots& s = shader.Program() == ShaderProgram::Lit ? m_Lit : m_Unlit;
    UseCamera(s, shader.Blend() == BlendMode::Additive);
    glUniformMatrix4fv(s.Model, 1, GL_FALSE, glm::value_ptr(item.Model));
    if (s.NormalMatrix >= 0) {
        // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1,
        // 1) a normal's x is multiplied by 0.5, not 2.
        const glm::mat3 normal = glm::transpose(glm::inverse(linear));
        glUniformMatrix3fv(s.NormalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    }
    if (s.PointCount >= 0) {
        // Sent even when zero, since the program would otherwise light this item with the previous
        // item's lights.
        glUniform1i(s.PointCount, lights.Count);
        if (lights.Count > 0) {
            // Whole arrays at once: only element 0's location is known, the rest need not follow it.
            float positions[ItemLights::c_Max * 3], colors[ItemLights::c_Max * 3], ranges[ItemLights::c_Max];
            for (int i = 0; i < lights.Count; ++i) {
                positions[3 * i] = lights.Position[i].x;
                positions[3 * i + 1] = lights.Position[i].y;
                positions[3 * i + 2] = lights.Position[i].z;
                colors[3 * i] = lights.Tint[i].r;
                colors[3 * i + 1] = lights.Tint[i].g;
                colors[3 * i + 2] = lights.Tint[i].b;
                // The small floor keeps a zero or negative range from reaching the shader.
                ranges[i] = std::max(lights.Range[i], 1e-4f);
            }
            glUniform3fv(s.PointPosition, lights.Count, positions);
            glUniform3fv(s.PointColor, lights.Count, colors);
            glUniform1fv(s.PointRange, lights.Count, ranges);
        }
    }
    SetMaterialUniforms(s, material, item.TextureOverride);

    glBindVertexArray(record->Vao);
    // Constant values for the channels the mesh does not have.
    if (!record->Layout.HasNormals) glVertexAttrib3f(c_Normal, 0.0f, 0.0f, 0.0f);
    // Such constants belong to the context, not to the vertex array, so they are set again for
    // each draw that needs them.
    if (!record->Layout.HasUVs) glVertexAttrib2f(c_UV, 0.0f, 0.0f);
    if (!record->Layout.HasColors) glVertexAttrib4f(c_Color, 1.0f, 1.0f, 1.0f, 1.0f);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.Count), GL_UNSIGNED_INT, Offset(range.First * sizeof(uint32_t)));
    glBindVertexArray(0);
    ++m_Stats.DrawCalls;
    m_Stats.Triangles += range.Count / 3;
}

void GlDevice::DrawParticles(const DrawItem& item) {
    if (item.InstanceCount == 0) return;
    const Material& material = *item.SourceMaterial;
    const Shader& shader = material.GetShader();
    // The shader's own depth-write setting is not consulted: particles that wrote depth could cut
    // out others drawn after them. The depth test stays on, so solid geometry in front still hides
    // them.
    ApplyState(shader.Blend(), false, false, false);
    UseCamera(m_Particles, shader.Blend() == BlendMode::Additive);
    glUniform1i(m_Particles.Stretched, item.ParticleMode == ParticleRenderMode::Stretched ? 1 : 0);
    glUniform1f(m_Particles.LengthScale, item.LengthScale);
    glUniform1f(m_Particles.VelocityScale, item.VelocityScale);
    SetMaterialUniforms(m_Particles, material, item.TextureOverride);

    glBindVertexArray(m_ParticleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    const size_t bytes = item.InstanceCount * sizeof(ParticleInstance);
    // Particle items share this buffer and overwrite it in turn; GL still completes earlier draws
    // with the data they were issued with. An item of 300 particles needs 14400 bytes, more than
    // the 12288 asked for in Init.
    if (Reserve(GL_ARRAY_BUFFER, m_InstanceCapacity, bytes, GL_DYNAMIC_DRAW)) ++m_Stats.BufferReallocations;
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), item.Instances);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(item.InstanceCount));
    glBindVertexArray(0);
    ++m_Stats.DrawCalls;
    m_Stats.Instances += item.InstanceCount;
    m_Stats.Triangles += item.InstanceCount * 2u;
}

// Draws the off-screen scene to the window through the post program. It returns at once when the
// scene went straight to the window, so it can be called either way; null settings mean the
// defaults.
void GlDevice::EndScene(const PostSettings* post) {
    if (!m_PostPass) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_Width, m_Height);
    glDisable(GL_DEPTH_TEST);
    ApplyState(BlendMode::Opaque, false, false, false);
    m_Post.Use();
    const PostSettings settings = post ? *post : PostSettings{};
    glUniform1f(m_PostVignette, settings.Vignette);
    glUniform3f(m_PostVignetteColor, settings.VignetteColor.r, settings.VignetteColor.g, settings.VignetteColor.b);
    glUniform1f(m_PostSaturation, settings.Saturation);
    glUniform1f(m_PostContrast, settings.Contrast);
    glUniform3f(m_PostTint, settings.Tint.r, settings.Tint.g, settings.Tint.b);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_SceneColor);
    glBindVertexArray(m_EmptyVao);
    // No attribute is enabled in this vertex array, so the vertex shader has only the vertex
    // number to place the three corners by.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    // A second call in the same frame then returns at once instead of drawing over the overlay.
    m_PostPass = false;
}

// Draws alpha-blended quads, four vertices each, straight into the window's framebuffer. With a
// post pass it has to follow EndScene, which would otherwise paint over it.
void GlDevice::DrawScreen(std::span<const ScreenVertex> vertices, std::span<const ScreenBatch> batches) {
    if (vertices.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_Width, m_Height);
    glDisable(GL_DEPTH_TEST);
    ApplyState(BlendMode::Alpha, false, false, false);
    m_Screen.Use();
    glUniform2f(m_ScreenSize, static_cast<float>(m_Width), static_cast<float>(m_Height));

    glBindVertexArray(m_ScreenVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_ScreenVertexBuffer);
    Reserve(GL_ARRAY_BUFFER, m_ScreenVertexCapacity, vertices.size_bytes(), GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data());
    const size_t quads = vertices.size() / 4;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ScreenIndexBuffer);
    // The index pattern is the same for any content, so it is rebuilt only when there are more
    // quads than it covers, and at least doubled then. Quad 2 gets indices 8, 9, 10, 8, 10, 11.
    if (quads > m_ScreenQuadCapacity) {
        m_ScreenQuadCapacity = std::max(quads, m_ScreenQuadCapacity * 2);
        std::vector<uint32_t> indices;
        indices.reserve(m_ScreenQuadCapacity * 6);
        for (uint32_t q = 0; q < m_ScreenQuadCapacity; ++q)
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
    glActiveTexture(GL_TEXTURE0);
    for (const ScreenBatch& batch : batches) {
        if (batch.Scissor) {
            glEnable(GL_SCISSOR_TEST);
            // GL rejects a negative scissor size as an error; a size of zero simply clips
            // everything away.
            glScissor(batch.ScissorRect.X, batch.ScissorRect.Y, std::max(batch.ScissorRect.Width, 0),
                      std::max(batch.ScissorRect.Height, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // A batch without a page draws with the white texture.
        TextureName(batch.Page);
        // Four vertices become six indices: a batch at vertex 8 with 12 vertices draws 18 indices
        // from index 12, which is byte 48.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.VertexCount / 4 * 6), GL_UNSIGNED_INT,
                       Offset(batch.FirstVertex / 4 * 6 * sizeof(uint32_t)));
        ++m_Stats.ScreenBatches;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

// Reads the window's framebuffer, so it belongs after EndScene and DrawScreen but before the
// buffers are swapped, which leaves the back buffer undefined. GL delivers the rows bottom first.
bool GlDevice::ReadPixels(Image& out) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    out.Width = m_Width;
    out.Height = m_Height;
    out.Pixels.resize(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, out.Pixels.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // The frame is opaque on screen whatever blending left in the alpha channel.
    for (size_t i = 3; i < out.Pixels.size(); i += 4) out.Pixels[i] = 255;
    return true;
}

}  // namespace engine
