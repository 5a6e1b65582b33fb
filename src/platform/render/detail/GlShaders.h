#pragma once

// GLSL sources of the OpenGL backend. Lighting is in world space; a mirrored view (the world
// is left-handed) leaves it untouched.
//
// Meshes are drawn instanced: locations 0 to 3 are the mesh's vertex (position, normal, uv,
// outline normal), 4 to 13 the instance's (model matrix, normal matrix, colour, picture
// rectangle, outline width), as GpuInstance in GlRenderBackend.cpp lays them out.
// The outline hulls come already placed in the world, their vertices at locations 0, 3, 11
// and 13, with the instance matrices left as constants at identity.
namespace Platform::GlShaders {

inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
layout(location = 11) in vec4 aColor;
layout(location = 12) in vec4 aUvRect;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
void main() {
    vNormal = aNormalMatrix * aNormal;
    vUv = aUvRect.xy + aUv * (aUvRect.zw - aUvRect.xy);
    vColor = aColor;
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kVersion = "#version 330 core\n";
// Put before kMeshFragment (after kVersion): the form that samples uTexture. Without it the
// colour stands alone, which spares a software rasteriser a texture fetch at every pixel.
inline constexpr const char* kTextured = "#define TEXTURED\n";

inline constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uUnlit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
    if (!uUnlit) {
        vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
        base.rgb *= uAmbient + uLightColor * max(dot(n, -uLightDirection), 0.0);
    }
    fragColor = base;
}
)";

// The hull is pushed out in screen space, so its width is in pixels at any distance.
inline constexpr const char* kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec3 aOutlineNormal;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
layout(location = 11) in vec4 aColor;
layout(location = 13) in float aWidth;
uniform mat4 uViewProjection;
uniform vec2 uViewportSize;
flat out vec4 vColor;
void main() {
    vec4 clip = uViewProjection * aModel * vec4(aPosition, 1.0);
    vec4 clipNormal = uViewProjection * vec4(normalize(aNormalMatrix * aOutlineNormal), 0.0);
    vec2 pixels = clipNormal.xy * uViewportSize;
    if (dot(pixels, pixels) > 1e-12) {
        clip.xy += normalize(pixels) * aWidth * 2.0 / uViewportSize * clip.w;
    }
    vColor = aColor;
    gl_Position = clip;
}
)";

inline constexpr const char* kFlatFragment = R"(#version 330 core
flat in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

inline constexpr const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The pictures have no mipmaps, so level 0 is what an implicit level would pick.
inline constexpr const char* kQuadFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = vColor * textureLod(uPicture, vUv, 0.0); }
)";

}  // namespace Platform::GlShaders
