#include "platform/render/GlRenderBackend.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/render/detail/GlShaders.h"

namespace Platform {
namespace {

// OpenGL takes offsets into the bound buffer as pointers (vertex attributes, index ranges).
const void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

GLuint CompileShader(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
    }
    return shader;
}

// A linked program with its uniform locations looked up once.
class Program {
public:
    bool Build(const char* vertex, const char* fragment, std::string& error) {
        const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, error);
        const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, error);
        _id = glCreateProgram();
        glAttachShader(_id, vs);
        glAttachShader(_id, fs);
        glLinkProgram(_id);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(_id, GL_LINK_STATUS, &ok);
        if (!ok && error.empty()) {
            char log[1024] = {};
            glGetProgramInfoLog(_id, sizeof log, nullptr, log);
            error = std::string("shader link failed: ") + log;
        }
        return error.empty();
    }
    ~Program() {
        if (_id) {
            glDeleteProgram(_id);
        }
    }
    void Use() const { glUseProgram(_id); }
    [[nodiscard]] GLint At(const char* name) const { return glGetUniformLocation(_id, name); }

private:
    GLuint _id = 0;
};

struct MeshUniforms {
    GLint model, viewProjection, normalMatrix, uvRect, color, texture, unlit, lightDirection,
        lightColor, ambient;
    explicit MeshUniforms(const Program& p)
        : model(p.At("uModel")),
          viewProjection(p.At("uViewProjection")),
          normalMatrix(p.At("uNormalMatrix")),
          uvRect(p.At("uUvRect")),
          color(p.At("uColor")),
          texture(p.At("uTexture")),
          unlit(p.At("uUnlit")),
          lightDirection(p.At("uLightDirection")),
          lightColor(p.At("uLightColor")),
          ambient(p.At("uAmbient")) {}
};

struct OutlineUniforms {
    GLint model, viewProjection, normalMatrix, viewportSize, width, color;
    explicit OutlineUniforms(const Program& p)
        : model(p.At("uModel")),
          viewProjection(p.At("uViewProjection")),
          normalMatrix(p.At("uNormalMatrix")),
          viewportSize(p.At("uViewportSize")),
          width(p.At("uWidth")),
          color(p.At("uColor")) {}
};

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
};

struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
};

glm::mat3 NormalMatrix(const glm::mat4& model) {
    return glm::transpose(glm::inverse(glm::mat3(model)));
}

}  // namespace

// Everything made in the GL context, released before the context goes.
struct GlResources {
    Program meshProgram;
    Program outlineProgram;
    Program quadProgram;
    std::unique_ptr<MeshUniforms> mesh;
    std::unique_ptr<OutlineUniforms> outline;
    GLint quadViewProjection = -1;
    GLint quadTexture = -1;

    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    GLuint quadVao = 0;
    GLuint quadVbo = 0;
    GLuint quadIbo = 0;
    std::size_t quadIndexCapacity = 0;  // quads the index buffer covers

    GlResources() = default;
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;
    ~GlResources() {
        for (auto& [id, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        for (auto& [id, t] : textures) {
            glDeleteTextures(1, &t.id);
        }
        glDeleteVertexArrays(1, &quadVao);
        glDeleteBuffers(1, &quadVbo);
        glDeleteBuffers(1, &quadIbo);
    }
};

struct GlRenderBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string description;
    long frames = 0;
    long drawCalls = 0;  // in the frame being drawn, or the last one
    std::unique_ptr<GlResources> gl;
    bool fullScreen = false;
    WindowPlacement windowed;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        gl.reset();
        if (context) {
            SDL_GL_DeleteContext(context);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
    }

    static bool StartVideo(std::string& error);
    void RememberWindowedPlacement();
    void ApplyFullScreenRequest();
    bool CreateWindowAndContext(const WindowDef& def, std::string& error);
    bool CreatePrograms(std::string& error);
    void CreateQuadBuffers();
    [[nodiscard]] glm::ivec2 DrawableSize() const {
        int w = 0;
        int h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return {w, h};
    }

    const GpuMesh& Upload(const Mesh& m);
    void BindTexture(const Texture* texture);
    void EnsureQuadIndices(std::size_t quads);

    void DrawFrame(const FramePacket& frame);
    void SetMeshFrameUniforms(const FrameView& view, const glm::mat4& viewProjection);
    void DrawMesh(const MeshDraw& draw);
    void DrawOutlines(const FramePacket& frame, const glm::mat4& viewProjection);
    void DrawTransparent(const FramePacket& frame, const glm::mat4& viewProjection);
    void DrawQuadRange(const QuadDraw& draw);
    void UploadQuadVertices(const std::vector<QuadVertex>& vertices);
};

namespace {

// The corner on one of the displays and the size within the whole desktop.
bool FitsTheDesktop(glm::ivec2 corner, glm::ivec2 size) {
    SDL_Rect desktop{0, 0, 0, 0};
    bool onADisplay = false;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) {
            continue;
        }
        SDL_UnionRect(&desktop, &bounds, &desktop);
        const SDL_Point point{corner.x, corner.y};
        onADisplay = onADisplay || SDL_PointInRect(&point, &bounds);
    }
    return onADisplay && size.x <= desktop.w && size.y <= desktop.h;
}

glm::ivec2 WindowCorner(const WindowDef& def) {
    const glm::ivec2 centred(SDL_WINDOWPOS_CENTERED);
    if (!def.position) {
        return centred;
    }
    if (!FitsTheDesktop(*def.position, {def.width, def.height})) {
        Log::Warning("the window's place (" + std::to_string(def.position->x) + ", " +
                     std::to_string(def.position->y) + ") with size " + std::to_string(def.width) +
                     " x " + std::to_string(def.height) +
                     " does not fit the displays; opening it centred");
        return centred;
    }
    return *def.position;
}

bool HasDisplayOrWasAskedNot() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (driver != "offscreen" && driver != "dummy") {
        return true;
    }
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && driver == asked;
}

}  // namespace

// SDL's video and the GL driver start with the first window and stay up for the rest of the
// process: reopening a window does not load Mesa again, and the driver's own allocations stay
// reachable (unloading it would leave them looking leaked to LeakSanitizer).
bool GlRenderBackend::Impl::StartVideo(std::string& error) {
    static bool started = false;
    if (started) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video init failed: ") + SDL_GetError();
        return false;
    }
    // SDL falls back to drawing nowhere when no display answers; a game window that nobody can
    // see is a fault unless the caller asked for it by name.
    if (!HasDisplayOrWasAskedNot()) {
        error = std::string("no display to open a window on (SDL fell back to its '") +
                SDL_GetCurrentVideoDriver() +
                "' driver); set SDL_VIDEODRIVER=offscreen to draw without a display";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        error = std::string("cannot load the OpenGL library: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    started = true;
    return true;
}

bool GlRenderBackend::Impl::CreateWindowAndContext(const WindowDef& def, std::string& error) {
    if (!StartVideo(error)) {
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // outline masks
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= def.resizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= def.hidden ? SDL_WINDOW_HIDDEN : 0;
    const glm::ivec2 corner = WindowCorner(def);
    window = SDL_CreateWindow(def.title.c_str(), corner.x, corner.y, def.width, def.height, flags);
    if (!window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    RememberWindowedPlacement();
    // Some drivers (Xvfb) refuse a swap interval; drawing works either way.
    SDL_GL_SetSwapInterval(def.vsync ? 1 : 0);
    description = std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + " / " +
                  reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return true;
}

bool GlRenderBackend::Impl::CreatePrograms(std::string& error) {
    gl = std::make_unique<GlResources>();
    if (!gl->meshProgram.Build(GlShaders::kMeshVertex, GlShaders::kMeshFragment, error) ||
        !gl->outlineProgram.Build(GlShaders::kOutlineVertex, GlShaders::kFlatFragment, error) ||
        !gl->quadProgram.Build(GlShaders::kQuadVertex, GlShaders::kQuadFragment, error)) {
        return false;
    }
    gl->mesh = std::make_unique<MeshUniforms>(gl->meshProgram);
    gl->outline = std::make_unique<OutlineUniforms>(gl->outlineProgram);
    gl->quadViewProjection = gl->quadProgram.At("uViewProjection");
    gl->quadTexture = gl->quadProgram.At("uTexture");
    CreateQuadBuffers();
    glFrontFace(GL_CW);  // the world is left-handed: outward faces appear clockwise
    glCullFace(GL_BACK);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    return true;
}

void GlRenderBackend::Impl::CreateQuadBuffers() {
    glGenVertexArrays(1, &gl->quadVao);
    glGenBuffers(1, &gl->quadVbo);
    glGenBuffers(1, &gl->quadIbo);
    glBindVertexArray(gl->quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl->quadVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->quadIbo);
    constexpr GLsizei kStride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride,
                          BufferOffset(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride,
                          BufferOffset(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride,
                          BufferOffset(offsetof(QuadVertex, color)));
    glBindVertexArray(0);
}

void GlRenderBackend::Impl::EnsureQuadIndices(std::size_t quads) {
    if (quads <= gl->quadIndexCapacity) {
        return;
    }
    const std::size_t capacity = std::max<std::size_t>(quads, gl->quadIndexCapacity * 2 + 256);
    std::vector<std::uint32_t> indices;
    indices.reserve(capacity * 6);
    for (std::uint32_t q = 0; q < capacity; ++q) {
        const std::uint32_t b = q * 4;
        indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBindVertexArray(gl->quadVao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    gl->quadIndexCapacity = capacity;
}

const GpuMesh& GlRenderBackend::Impl::Upload(const Mesh& m) {
    auto [it, added] = gl->meshes.try_emplace(m.Id());
    GpuMesh& gpu = it->second;
    if (!added) {
        return gpu;
    }
    // Interleaved: position, normal, uv, outline normal.
    std::vector<float> data;
    data.reserve(m.Vertices().size() * 11);
    for (std::size_t i = 0; i < m.Vertices().size(); ++i) {
        const MeshVertex& v = m.Vertices()[i];
        const glm::vec3& o = m.OutlineNormals()[i];
        data.insert(data.end(), {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y,
                                 v.normal.z, v.uv.x, v.uv.y, o.x, o.y, o.z});
    }
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.Indices().size() * sizeof(std::uint32_t)),
                 m.Indices().data(), GL_STATIC_DRAW);
    constexpr GLsizei kStride = 11 * sizeof(float);
    const int sizes[] = {3, 3, 2, 3};
    std::size_t offset = 0;
    for (GLuint attribute = 0; attribute < 4; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, kStride,
                              BufferOffset(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[attribute]);
    }
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(m.Indices().size());
    return gpu;
}

void GlRenderBackend::Impl::BindTexture(const Texture* texture) {
    if (!texture) {
        texture = Texture::White().get();
    }
    auto [it, added] = gl->textures.try_emplace(texture->Id());
    GpuTexture& gpu = it->second;
    if (added) {
        glGenTextures(1, &gpu.id);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    if (gpu.version == texture->Version()) {
        return;
    }
    const bool alpha = texture->PixelFormat() == Texture::Format::Alpha8;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture->Width(), texture->Height(), 0,
                 alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, texture->Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (alpha) {
        // One channel of coverage reads as white with that alpha.
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    gpu.version = texture->Version();
}

void GlRenderBackend::Impl::DrawFrame(const FramePacket& frame) {
    const FrameView& view = frame.view;
    const glm::ivec2 size = DrawableSize();
    Screen::SetSize(size.x, size.y);
    drawCalls = 0;
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size.x, size.y);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (view.hasCamera) {
        const ScreenRect& vp = view.viewport;
        const auto x = static_cast<GLint>(vp.x);
        const auto y = static_cast<GLint>(vp.y);
        const auto w = static_cast<GLsizei>(vp.width);
        const auto h = static_cast<GLsizei>(vp.height);
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        const glm::mat4 viewProjection = view.projection * view.view;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        SetMeshFrameUniforms(view, viewProjection);
        for (const MeshDraw& draw : frame.opaque) {
            DrawMesh(draw);
        }
        DrawOutlines(frame, viewProjection);
        DrawTransparent(frame, viewProjection);
        glDisable(GL_SCISSOR_TEST);
    }
    // The overlay covers the whole drawable in pixels.
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    gl->quadProgram.Use();
    const glm::mat4 pixels =
        glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y), -1.0f, 1.0f);
    glUniformMatrix4fv(gl->quadViewProjection, 1, GL_FALSE, glm::value_ptr(pixels));
    glUniform1i(gl->quadTexture, 0);
    UploadQuadVertices(frame.overlayVertices);
    for (const QuadDraw& draw : frame.overlay) {
        DrawQuadRange(draw);
    }
    glBindVertexArray(0);
}

void GlRenderBackend::Impl::SetMeshFrameUniforms(const FrameView& view,
                                                 const glm::mat4& viewProjection) {
    const MeshUniforms& u = *gl->mesh;
    gl->meshProgram.Use();
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(u.lightDirection, 1, glm::value_ptr(view.lightDirection));
    glUniform3fv(u.lightColor, 1, glm::value_ptr(view.lightColor));
    glUniform3fv(u.ambient, 1, glm::value_ptr(view.ambient));
    glUniform1i(u.texture, 0);
}

void GlRenderBackend::Impl::DrawMesh(const MeshDraw& draw) {
    const MeshUniforms& u = *gl->mesh;
    const GpuMesh& gpu = Upload(*draw.mesh);
    if (draw.twoSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(draw.model));
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(NormalMatrix(draw.model)));
    glUniform4fv(u.uvRect, 1, glm::value_ptr(draw.uvRect));
    glUniform4fv(u.color, 1, glm::value_ptr(draw.color));
    glUniform1i(u.unlit, draw.unlit ? 1 : 0);
    BindTexture(draw.texture);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
}

void GlRenderBackend::Impl::DrawOutlines(const FramePacket& frame,
                                         const glm::mat4& viewProjection) {
    if (frame.outlines.empty()) {
        return;
    }
    const OutlineUniforms& u = *gl->outline;
    gl->outlineProgram.Use();
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform2f(u.viewportSize, frame.view.viewport.width, frame.view.viewport.height);
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_CULL_FACE);
    // First every outlined silhouette into the stencil, hidden parts included, so that no hull
    // covers any of the outlined models; then the hulls round them.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glUniform1f(u.width, 0.0f);
    const auto drawHull = [&](const OutlineDraw& draw) {
        const GpuMesh& gpu = Upload(*draw.mesh);
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(draw.model));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(NormalMatrix(draw.model)));
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
    };
    for (const OutlineDraw& draw : frame.outlines) {
        drawHull(draw);
    }
    // The hulls are solid: they write depth, so that the pictures drawn after them (sprites on
    // the ground, particles) stay behind the outlines of the models standing in front of them.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    for (const OutlineDraw& draw : frame.outlines) {
        glUniform1f(u.width, draw.width);
        glUniform4fv(u.color, 1, glm::value_ptr(draw.color));
        drawHull(draw);
    }
    glDisable(GL_STENCIL_TEST);
    glDepthFunc(GL_LESS);
}

void GlRenderBackend::Impl::DrawTransparent(const FramePacket& frame,
                                            const glm::mat4& viewProjection) {
    if (frame.transparent.empty()) {
        return;
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    UploadQuadVertices(frame.quadVertices);
    // Meshes and quads interleave by depth; switch programs only when the kind changes.
    enum class Bound { None, Mesh, Quads } bound = Bound::None;
    for (const TransparentDraw& item : frame.transparent) {
        if (item.kind == TransparentDraw::Kind::Mesh) {
            if (bound != Bound::Mesh) {
                SetMeshFrameUniforms(frame.view, viewProjection);
                bound = Bound::Mesh;
            }
            DrawMesh(frame.transparentMeshes[item.index]);
            continue;
        }
        if (bound != Bound::Quads) {
            gl->quadProgram.Use();
            glUniformMatrix4fv(gl->quadViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform1i(gl->quadTexture, 0);
            glDisable(GL_CULL_FACE);
            bound = Bound::Quads;
        }
        DrawQuadRange(frame.quads[item.index]);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderBackend::Impl::UploadQuadVertices(const std::vector<QuadVertex>& vertices) {
    glBindVertexArray(gl->quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl->quadVbo);
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
                 vertices.empty() ? nullptr : vertices.data(), GL_STREAM_DRAW);
    EnsureQuadIndices(vertices.size() / 4);
}

void GlRenderBackend::Impl::DrawQuadRange(const QuadDraw& draw) {
    BindTexture(draw.texture);
    glBindVertexArray(gl->quadVao);
    const std::size_t firstIndex = std::size_t{draw.firstVertex} / 4 * 6;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.vertexCount / 4 * 6), GL_UNSIGNED_INT,
                   BufferOffset(firstIndex * sizeof(std::uint32_t)));
    ++drawCalls;
}

GlRenderBackend::GlRenderBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
GlRenderBackend::~GlRenderBackend() = default;

std::unique_ptr<GlRenderBackend> GlRenderBackend::Open(const WindowDef& def, std::string& error) {
    auto impl = std::make_unique<Impl>();
    if (!impl->CreateWindowAndContext(def, error) || !impl->CreatePrograms(error)) {
        return nullptr;
    }
    const glm::ivec2 size = impl->DrawableSize();
    Screen::SetSize(size.x, size.y);
    return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(impl)));
}

void GlRenderBackend::Draw(const FramePacket& frame) {
    _impl->DrawFrame(frame);
    ++_impl->frames;
}

void GlRenderBackend::Impl::RememberWindowedPlacement() {
    if (fullScreen) {
        return;
    }
    SDL_GetWindowPosition(window, &windowed.position.x, &windowed.position.y);
    SDL_GetWindowSize(window, &windowed.size.x, &windowed.size.y);
}

// The desktop's own resolution rather than a mode change: switching is quick and the game's
// portrait layout letterboxes on a landscape display anyway.
void GlRenderBackend::Impl::ApplyFullScreenRequest() {
    const bool asked = Screen::FullScreen();
    if (asked == fullScreen) {
        RememberWindowedPlacement();
        return;
    }
    if (SDL_SetWindowFullscreen(window, asked ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot switch full screen: ") + SDL_GetError());
        Screen::SetFullScreen(fullScreen);
        return;
    }
    fullScreen = asked;
}

void GlRenderBackend::Present() {
    SDL_GL_SwapWindow(_impl->window);
    _impl->ApplyFullScreenRequest();
}

WindowPlacement GlRenderBackend::Placement() const {
    return _impl->windowed;
}

std::optional<Image> GlRenderBackend::ReadPixels(std::string& /*error*/) {
    const glm::ivec2 size = _impl->DrawableSize();
    Image image{size.x, size.y,
                std::vector<std::uint8_t>(static_cast<std::size_t>(size.x) * size.y * 4)};
    std::vector<std::uint8_t> bottomUp(image.rgba.size());
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((size.y - 1 - y) * row), row,
                    image.rgba.begin() + static_cast<std::ptrdiff_t>(y * row));
    }
    return image;
}

long GlRenderBackend::FramesDrawn() const {
    return _impl->frames;
}

long GlRenderBackend::DrawCallsLastFrame() const {
    return _impl->drawCalls;
}

void GlRenderBackend::WaitUntilDrawn() const {
    glFinish();
}

glm::ivec2 GlRenderBackend::DrawableSize() const {
    return _impl->DrawableSize();
}

std::uint32_t GlRenderBackend::WindowId() const {
    return SDL_GetWindowID(_impl->window);
}

const std::string& GlRenderBackend::Description() const {
    return _impl->description;
}

}  // namespace Platform
