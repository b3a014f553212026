/*
 * Each constant is the source of one shader stage, used in vertex and fragment pairs. The v_
 * outputs of a vertex stage are the inputs of its partner, so a change of name or type has to be
 * made on both sides or the program will not link. Attribute locations are fixed in the text, and
 * vertex array setup must use the same numbers. Mesh and particle vertex stages also pass on
 * v_Depth, the distance in front of the eye, for fog; it is negated because eye space looks down
 * negative z.
 */
#pragma once
// GLSL of the GL device, in the subset shared by GLSL 3.30 core and GLSL ES 3.00 (GlProgram adds the
// version line). Lighting and fog happen in the game's world frame; only positions go through GL's
// right-handed eye space.

namespace engine::GlShaderSources {

// Meshes. Built twice: with LIT (ambient, one directional and four point lights) and without.
inline constexpr const char* c_MeshVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat3 u_NormalMatrix;
uniform mat4 u_View;
uniform mat4 u_Projection;
uniform vec4 u_MainTexST;
out vec3 v_WorldPosition;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
out float v_Depth;
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    vec4 eye = u_View * world;
    v_WorldPosition = world.xyz;
    v_Normal = u_NormalMatrix * a_Normal;
    v_UV = a_UV * u_MainTexST.xy + u_MainTexST.zw;
    v_Color = a_Color;
    v_Depth = -eye.z;
    gl_Position = u_Projection * eye;
}
)";

// A zero-length normal stays zero instead of dividing by zero, which leaves only the ambient
// light. Back faces flip the normal, so the front-face setting must match the model's winding or
// surfaces are lit from the wrong side. Point lights fade with the square of the remaining range:
// at distance 5 of range 10, fade is 0.5 and the light counts 0.25. u_Fog holds start, end and an
// on switch: with start 10 and end 30, depth 15 gives f = 15 / 20, keeping 75% of the surface
// colour. Neither light nor fog touches alpha.
inline constexpr const char* c_MeshFragment = R"(
uniform sampler2D u_Texture;
uniform vec4 u_Color;
uniform vec4 u_Tint;
uniform vec3 u_Ambient;
uniform vec3 u_LightDirection;
uniform vec3 u_LightColor;
uniform int u_PointCount;
uniform vec3 u_PointPosition[4];
uniform vec3 u_PointColor[4];
uniform float u_PointRange[4];
uniform vec3 u_Fog;
uniform vec3 u_FogColor;
in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
in float v_Depth;
layout(location = 0) out vec4 o_Color;
void main() {
    vec4 color = texture(u_Texture, v_UV) * u_Color * u_Tint * v_Color;
#ifdef LIT
    float length2 = dot(v_Normal, v_Normal);
    vec3 n = length2 > 1e-12 ? v_Normal * inversesqrt(length2) : vec3(0.0);
    if (!gl_FrontFacing) n = -n;
    vec3 light = u_Ambient + u_LightColor * max(dot(n, -u_LightDirection), 0.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= u_PointCount) break;
        vec3 toLight = u_PointPosition[i] - v_WorldPosition;
        float distance = length(toLight);
        float fade = clamp(1.0 - distance / u_PointRange[i], 0.0, 1.0);
        light += u_PointColor[i] * (fade * fade) * max(dot(n, toLight / max(distance, 1e-4)), 0.0);
    }
    color.rgb *= light;
#endif
    if (u_Fog.z > 0.5) {
        float f = clamp((u_Fog.y - v_Depth) / max(u_Fog.y - u_Fog.x, 1e-4), 0.0, 1.0);
        color.rgb = mix(u_FogColor, color.rgb, f);
    }
    o_Color = color;
}
)";

// Particles: one quad per instance, facing the camera or stretched along the velocity.
inline constexpr const char* c_ParticleVertex = R"(
layout(location = 0) in vec2 a_Corner;
layout(location = 1) in vec4 a_PositionSize;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec4 a_VelocityRotation;
uniform mat4 u_View;
uniform mat4 u_Projection;
uniform vec3 u_CameraPosition;
uniform vec3 u_CameraRight;
uniform vec3 u_CameraUp;
uniform int u_Stretched;
uniform float u_LengthScale;
uniform float u_VelocityScale;
out vec2 v_UV;
out vec4 v_Color;
out float v_Depth;
void main() {
    vec3 center = a_PositionSize.xyz;
    float size = a_PositionSize.w;
    vec3 world;
    if (u_Stretched == 1) {
        vec3 velocity = a_VelocityRotation.xyz;
        float speed = length(velocity);
        vec3 axis = speed > 1e-5 ? velocity / speed : u_CameraUp;
        vec3 side = cross(axis, center - u_CameraPosition);
        float sideLength = length(side);
        side = sideLength > 1e-5 ? side / sideLength : u_CameraRight;
        float stretch = size * u_LengthScale + speed * u_VelocityScale;
        world = center + side * (a_Corner.x * size) + axis * (a_Corner.y * stretch);
    } else {
        float s = sin(a_VelocityRotation.w);
        float c = cos(a_VelocityRotation.w);
        vec2 corner = vec2(a_Corner.x * c - a_Corner.y * s, a_Corner.x * s + a_Corner.y * c) * size;
        world = center + u_CameraRight * corner.x + u_CameraUp * corner.y;
    }
    vec4 eye = u_View * vec4(world, 1.0);
    v_UV = a_Corner + 0.5;
    v_Color = a_Color;
    v_Depth = -eye.z;
    gl_Position = u_Projection * eye;
}
)";

// Particles take no lighting, but their fog formula has to stay equal to the mesh one, or they
// would stand out against surfaces at the same depth. v_UV is the quad corner plus 0.5, so corners
// from -0.5 to 0.5 cover the texture exactly once.
inline constexpr const char* c_ParticleFragment = R"(
uniform sampler2D u_Texture;
uniform vec4 u_Color;
uniform vec4 u_Tint;
uniform vec3 u_Fog;
uniform vec3 u_FogColor;
in vec2 v_UV;
in vec4 v_Color;
in float v_Depth;
layout(location = 0) out vec4 o_Color;
void main() {
    vec4 color = texture(u_Texture, v_UV) * u_Color * u_Tint * v_Color;
    if (u_Fog.z > 0.5) {
        float f = clamp((u_Fog.y - v_Depth) / max(u_Fog.y - u_Fog.x, 1e-4), 0.0, 1.0);
        color.rgb = mix(u_FogColor, color.rgb, f);
    }
    o_Color = color;
}
)";

// Screen-space quads of the UI canvas, in pixels from the bottom-left.
inline constexpr const char* c_ScreenVertex = R"(
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
uniform vec2 u_ScreenSize;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = vec4(a_Position / u_ScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The vertex stage maps pixels to clip space, so x = 200 on a screen 800 wide becomes 200 / 800 *
// 2 - 1 = -0.5. Every quad gets depth 0, which leaves draw order to decide what lies on top.
inline constexpr const char* c_ScreenFragment = R"(
uniform sampler2D u_Texture;
in vec2 v_UV;
in vec4 v_Color;
layout(location = 0) out vec4 o_Color;
void main() {
    o_Color = texture(u_Texture, v_UV) * v_Color;
}
)";

// The post pass: one triangle over the screen, no vertex buffer.
inline constexpr const char* c_PostVertex = R"(
out vec2 v_UV;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_UV = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Vertex ids 0, 1 and 2 give the corners (0,0), (2,0) and (0,2), a triangle that overshoots the
// screen while v_UV still runs 0 to 1 across the visible part. The steps depend on their order:
// saturation, contrast around 0.5, tint, then vignette, so the vignette colour is not graded
// itself. The 1.41421356 scales the distance from the centre to 1 in the screen corners; the
// middle of a side is at about 0.71, where edge is about 0.57. Saturation 1, contrast 1, a white
// tint and vignette 0 leave the picture unchanged. Output alpha is 1 whatever the scene holds.
inline constexpr const char* c_PostFragment = R"(
uniform sampler2D u_Scene;
uniform float u_Vignette;
uniform vec3 u_VignetteColor;
uniform float u_Saturation;
uniform float u_Contrast;
uniform vec3 u_Tint;
in vec2 v_UV;
layout(location = 0) out vec4 o_Color;
void main() {
    vec3 color = texture(u_Scene, v_UV).rgb;
    float grey = dot(color, vec3(0.299, 0.587, 0.114));
    color = mix(vec3(grey), color, u_Saturation);
    color = (color - 0.5) * u_Contrast + 0.5;
    color *= u_Tint;
    float edge = smoothstep(0.35, 1.0, length(v_UV - 0.5) * 1.41421356);
    color = mix(color, u_VignetteColor, clamp(u_Vignette * edge, 0.0, 1.0));
    o_Color = vec4(clamp(color, 0.0, 1.0), 1.0);
}
)";

}  // namespace engine::GlShaderSources
