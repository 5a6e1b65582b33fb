#pragma once

// GLSL sources of the OpenGL backend. Lighting is in world space; a mirrored view (the world
// is left-handed) leaves it untouched.
namespace Platform::GlShaders {

inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvRect;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = uUvRect.xy + aUv * (uUvRect.zw - uUvRect.xy);
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform bool uUnlit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uTexture, vUv);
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
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec2 uViewportSize;
uniform float uWidth;
void main() {
    vec4 clip = uViewProjection * uModel * vec4(aPosition, 1.0);
    vec4 clipNormal = uViewProjection * vec4(normalize(uNormalMatrix * aOutlineNormal), 0.0);
    vec2 pixels = clipNormal.xy * uViewportSize;
    if (dot(pixels, pixels) > 1e-12) {
        clip.xy += normalize(pixels) * uWidth * 2.0 / uViewportSize * clip.w;
    }
    gl_Position = clip;
}
)";

inline constexpr const char* kFlatFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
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

inline constexpr const char* kQuadFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace Platform::GlShaders
