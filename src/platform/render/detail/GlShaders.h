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

// A quad's corner names the texture unit of its picture (location 3), so that the quads of
// several pictures draw in one call.
inline constexpr const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aPicture;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
flat out int vPicture;
void main() {
    vUv = aUv;
    vColor = aColor;
    vPicture = int(aPicture);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Put before kQuadFragment (after kVersion) with a count: the pictures that form of the shader
// draws from, 1, 4 or 16 (kQuadPictureForms in GlRenderBackend.cpp). A software rasteriser
// samples every case of the switch at every pixel, so each batch is drawn by the smallest form
// that holds its pictures.
inline constexpr const char* kQuadPicturesDefine = "#define PICTURES ";

// GLSL 3.30 indexes sampler arrays by constants only, hence the switch. The pictures have no
// mipmaps, so level 0 is what an implicit level would pick, without derivatives in a branch.
inline constexpr const char* kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in int vPicture;
uniform sampler2D uPictures[PICTURES];
out vec4 fragColor;
#define PICTURE(unit) case unit: return textureLod(uPictures[unit], vUv, 0.0);
vec4 Picture() {
#if PICTURES == 1
    return textureLod(uPictures[0], vUv, 0.0);
#else
    switch (vPicture) {
        PICTURE(0) PICTURE(1) PICTURE(2) PICTURE(3)
#if PICTURES == 16
        PICTURE(4) PICTURE(5) PICTURE(6) PICTURE(7) PICTURE(8) PICTURE(9) PICTURE(10) PICTURE(11)
        PICTURE(12) PICTURE(13) PICTURE(14) PICTURE(15)
#endif
    }
    return vec4(1.0);
#endif
}
void main() { fragColor = vColor * Picture(); }
)";

}  // namespace Platform::GlShaders
