/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns a FramePacket into GL calls, one
 * per batch. A frame goes through in a fixed order: clear, instance upload, opaque meshes,
 * outlines, see-through meshes and quads, then the overlay, and each step relies on GL state left
 * by the one before. Meshes and textures are copied to the GPU on first use and found again by
 * their id, while instances and quads are sent anew with each frame. Drawing fills the back
 * buffer; Present shows it and then applies a pending full-screen request. The GL objects live in
 * one holder that has to be destroyed while the context still exists.
 */
#include "platform/render/GlRenderBackend.h"

// Must come before the GL headers: glext.h declares the prototypes of the newer functions, such as
// glCreateShader, only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/OutlineHulls.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/render/detail/GlShaders.h"

namespace Platform {
namespace {

// OpenGL takes offsets into the bound buffer as pointers (vertex attributes, index ranges).
const void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

// `sources` are joined in order, as GLSL takes them.
GLuint CompileShader(GLenum kind, std::initializer_list<const char*> sources, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    // The null length array tells GL that the sources are null-terminated strings.
    glShaderSource(shader, static_cast<GLsizei>(sources.size()), sources.begin(), nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        // Assigns rather than appends, so when both shaders of a program fail, the message of the
        // one compiled last remains.
        error = std::string("shader compile failed: ") + log;
    }
    // The shader is returned even when it did not compile; the caller has to look at `error` and
    // delete the shader either way.
    return shader;
}

// A linked program with its uniform locations looked up once.
class Program {
public:
    // Success is judged by `error` being empty at the end, so it has to be empty on entry. Build
    // an object once: a second call would overwrite the id of the first program without deleting
    // it.
    bool Build(const char* vertex, std::initializer_list<const char*> fragment,
               std::string& error) {
        const GLuint vs = CompileShader(GL_VERTEX_SHADER, {vertex}, error);
        const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, error);
        _id = glCreateProgram();
        glAttachShader(_id, vs);
        glAttachShader(_id, fs);
        glLinkProgram(_id);
        // Deleting an attached shader only marks it; GL frees it together with the program that
        // still holds it.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(_id, GL_LINK_STATUS, &ok);
        // A program with a broken shader fails to link as well; the check on `error` keeps the
        // compile message, which names the real cause, from being replaced by the link log.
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
    // Gives -1 for a name that is not an active uniform. The glUniform calls ignore location -1,
    // so a uniform that the linker dropped needs no special case.
    [[nodiscard]] GLint At(const char* name) const { return glGetUniformLocation(_id, name); }

private:
    GLuint _id = 0;
};

// Locations belong to one linked program, so each form of the mesh shader needs a set of its own,
// read after linking.
struct MeshUniforms {
    GLint viewProjection, texture, unlit, lightDirection, lightColor, ambient;
    explicit MeshUniforms(const Program& p)
        : viewProjection(p.At("uViewProjection")),
          texture(p.At("uTexture")),
          unlit(p.At("uUnlit")),
          lightDirection(p.At("uLightDirection")),
          lightColor(p.At("uLightColor")),
          ambient(p.At("uAmbient")) {}
};

// The mesh shader in one of its two forms (see GlShaders::kTextured).
struct MeshProgram {
    Program program;
    // Null until Build succeeds, since the locations cannot be asked for before the program is
    // linked.
    std::unique_ptr<MeshUniforms> uniforms;

    bool Build(std::initializer_list<const char*> fragment, std::string& error) {
        if (!program.Build(GlShaders::kMeshVertex, fragment, error)) {
            return false;
        }
        uniforms = std::make_unique<MeshUniforms>(program);
        return true;
    }
};

struct OutlineUniforms {
    // viewportSize is given the camera's viewport in pixels, not the size of the whole drawable.
    GLint viewProjection, viewportSize;
    explicit OutlineUniforms(const Program& p)
        : viewProjection(p.At("uViewProjection")), viewportSize(p.At("uViewportSize")) {}
};

// One instance of an instanced draw, at attribute locations 4 to 13 (see GlShaders).
struct GpuInstance {
    // With glm's default packed types an instance is 34 floats, 136 bytes: model at byte 0
    // (locations 4 to 7, one per column), normalMatrix at 64 (8 to 10), color at 100 (11), uvRect
    // at 116 (12) and outlineWidth at 132 (13). InstanceOf fills the fields by position, so a
    // reordering here has to be made there too.
    glm::mat4 model;
    glm::mat3 normalMatrix;
    glm::vec4 color;
    glm::vec4 uvRect;
    // Zero for the meshes drawn through InstanceOf; the outline hulls bring their width per vertex
    // at the same location.
    float outlineWidth;
};

// The names are owned by GlResources, whose destructor deletes them; copying this struct copies no
// GPU data.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
};

struct GpuTexture {
    GLuint id = 0;
    // The Texture version last sent. Zero stands for nothing sent yet, so a texture's own version
    // has to differ from 0 for its first bind to upload the pixels.
    std::uint64_t version = 0;
};

// The inverse transpose keeps normals perpendicular to the surface under uneven scale. Scaling x
// by 2 turns the tangent (1, -1, 0) into (2, -1, 0) and the normal (1, 1, 0) into (0.5, 1, 0),
// whose dot product is still 0. The upper 3x3 of the model has to be invertible, and the resulting
// normals are not unit length.
glm::mat3 NormalMatrix(const glm::mat4& model) {
    return glm::transpose(glm::inverse(glm::mat3(model)));
}

GpuInstance InstanceOf(const MeshDraw& draw) {
    return {draw.model, NormalMatrix(draw.model), draw.color, draw.uvRect, 0.0f};
}

// A vertex array with a vertex and an index buffer of its own, all three left bound.
void BindNewVertexArray(GLuint& vao, GLuint& vbo, GLuint& ibo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    // The vertex array comes first because the index buffer binding is stored in whichever vertex
    // array is bound. The GL_ARRAY_BUFFER binding is not stored there; it stays bound so that the
    // attribute pointers set next refer to `vbo`.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
}

// `floats` is the number of components, 1 to 4, and `offset` is in bytes from the start of a
// vertex.
struct VertexAttribute {
    GLuint location;
    GLint floats;
    std::size_t offset;
};

// Attributes of the bound vertex buffer, `stride` bytes a vertex.
void SetVertexAttributes(GLsizei stride, std::initializer_list<VertexAttribute> attributes) {
    for (const VertexAttribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        // The pointer call records the buffer bound at this moment, so the vertex buffer has to be
        // bound before and may be unbound afterwards.
        glVertexAttribPointer(a.location, a.floats, GL_FLOAT, GL_FALSE, stride,
                              BufferOffset(a.offset));
    }
}

// The hulls come placed: the outline program's per-instance matrices stay at identity.
void SetIdentityPlacement() {
    // A mat4 attribute takes four locations (4 to 7) and a mat3 three (8 to 10), one per column.
    // These constant values count only where the bound vertex array has no array enabled, which
    // holds for GpuHulls. They are context state and not part of the vertex array, so DrawHulls
    // sets them before each draw.
    for (GLuint column = 0; column < 4; ++column) {
        const glm::vec4 axis = glm::mat4(1.0f)[static_cast<glm::length_t>(column)];
        glVertexAttrib4f(4 + column, axis.x, axis.y, axis.z, axis.w);
    }
    for (GLuint column = 0; column < 3; ++column) {
        const glm::vec3 axis = glm::mat3(1.0f)[static_cast<glm::length_t>(column)];
        glVertexAttrib3f(8 + column, axis.x, axis.y, axis.z);
    }
}

// Writes into the bound vertex array and reads from the bound GL_ARRAY_BUFFER. `offset` already
// includes the start of the batch.
void InstanceAttribute(GLuint location, GLint floats, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                          BufferOffset(offset));
    // Divisor 1 moves the attribute on once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
}

// The first vertex and the vertex count of quads that lie one after another in the vertices.
std::pair<std::uint32_t, std::uint32_t> QuadSpan(const QuadDraw& first, const QuadDraw& last) {
    // For a first draw at vertex 8 and a last one at 16 with 8 vertices, the span is {8, 16}. It
    // is right only when no foreign quads lie between the two, which the batcher ensures by
    // joining a neighbour only if it starts where the previous draw ends.
    return {first.firstVertex, last.firstVertex + last.vertexCount - first.firstVertex};
}

// One list of outline hulls (at the outline program's locations 0, 3, 11 and 13) and the GPU
// copy of it, sent again only when the list was built again.
struct GpuHulls {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    // The CPU side of the list; it decides whether the buffers have to be filled again, and its
    // index count is what DrawHulls draws.
    OutlineHulls hulls;

    void Create() {
        BindNewVertexArray(vao, vbo, ibo);
        // Colour and width use the locations that instanced meshes use for theirs, but with no
        // divisor, so here they vary per vertex.
        SetVertexAttributes(sizeof(HullVertex), {{0, 3, offsetof(HullVertex, position)},
                                                 {3, 3, offsetof(HullVertex, outlineNormal)},
                                                 {11, 4, offsetof(HullVertex, color)},
                                                 {13, 1, offsetof(HullVertex, width)}});
        // Unbound so that a later index buffer binding cannot land in this vertex array.
        glBindVertexArray(0);
    }
    // The vertex array is left bound.
    void Send(const FramePacket& frame, std::span<const std::uint32_t> order, bool pushedOut) {
        // Bound ahead of the early return because the caller draws from it even when nothing is
        // sent. It also selects the index buffer that the second glBufferData below fills.
        glBindVertexArray(vao);
        if (!hulls.Refresh(frame.outlines, order, pushedOut)) {
            return;
        }
        // Needs an explicit bind, as binding a vertex array does not bring its vertex buffer back
        // to GL_ARRAY_BUFFER.
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(hulls.Vertices().size() * sizeof(HullVertex)),
                     hulls.Vertices().data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(hulls.Indices().size() * sizeof(std::uint32_t)),
                     hulls.Indices().data(), GL_STATIC_DRAW);
    }
    // Needs the GL context to be current. The delete calls ignore the name 0, so an object whose
    // Create never ran is fine.
    ~GpuHulls() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

}  // namespace

// Everything made in the GL context, released before the context goes.
struct GlResources {
    MeshProgram plainMesh;
    MeshProgram texturedMesh;
    // A shadow of the GL state that saves needless program switches. It is wrong as soon as
    // another program is used, which is why mesh drawing begins again with SetMeshFrameUniforms
    // after quads.
    const MeshProgram* boundMesh = nullptr;  // in use, from SetMeshFrameUniforms on
    Program outlineProgram;
    Program quadProgram;
    GLint quadViewProjection = -1;
    std::unique_ptr<OutlineUniforms> outline;

    // Keyed by Mesh::Id(). Entries stay until the whole holder goes, and references to them
    // survive later insertions, which Upload relies on when it returns one.
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    // One vertex array and buffer pair serves the see-through quads and the overlay in turn; the
    // overlay's upload replaces the quads after they have been drawn.
    GLuint quadVao = 0;
    GLuint quadVbo = 0;
    std::vector<QuadVertex> overlayVertices;  // in batch order, kept like `instances`
    GLuint quadIbo = 0;
    std::size_t quadIndexCapacity = 0;  // quads the index buffer covers
    GLuint instanceVbo = 0;
    std::vector<GpuInstance> instances;  // the frame's, kept so a warm frame allocates nothing
    GpuHulls hulls;                      // pushed out round the outlined models
    GpuHulls masks;                      // marks of the outlined models that drew no opaque draw

    GlResources() = default;
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;
    // Runs while the context is alive, because Impl resets this holder first. The programs and
    // hull buffers delete themselves as members right after this body. Names still at 0, as after
    // a failed start, are ignored by GL.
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
        glDeleteBuffers(1, &instanceVbo);
    }
};

struct GlRenderBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string description;
    // Counts calls of Draw; frames run through PrepareStates are left out.
    long frames = 0;
    // Counts mesh and texture uploads. The instance, quad and hull buffers are not part of it.
    long copies = 0;
    long drawCalls = 0;  // in the frame being drawn, or the last one
    std::unique_ptr<GlResources> gl;
    // The mode the window is really in, as opposed to the one asked for through Screen.
    bool fullScreen = false;
    // The last place and size seen outside full screen.
    WindowPlacement windowed;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        // The order matters: GL objects, then their context, then the window it belongs to. Left
        // to member destruction, `gl` would go after this body and call GL without a context. The
        // null checks cover an opening that failed half way.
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
    // In pixels, which on a high-DPI display can be more than the window size that SDL reports.
    [[nodiscard]] glm::ivec2 DrawableSize() const {
        int w = 0;
        int h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return {w, h};
    }

    const GpuMesh& Upload(const Mesh& m);
    // A null texture stands for the shared white one. The texture is left bound to `unit`, which
    // also stays the active unit.
    void BindTexture(const Texture* texture, GLuint unit = 0);
    void EnsureQuadIndices(std::size_t quads);

    void DrawFrame(const FramePacket& frame);
    void ClearFrame(const FrameView& view, glm::ivec2 size);
    // Returns where the see-through meshes' instances start.
    std::size_t UploadInstances(const FramePacket& frame);
    void SetMeshFrameUniforms(const FrameView& view, const glm::mat4& viewProjection);
    void SetMeshState(const MeshDraw& draw);
    void DrawInstances(const Mesh& mesh, std::size_t firstInstance, std::uint32_t count);
    void DrawOpaque(const FramePacket& frame);
    void DrawOutlines(const FramePacket& frame, const glm::mat4& viewProjection);
    void DrawHulls(GpuHulls& gpu, const FramePacket& frame, const std::vector<std::uint32_t>& order,
                   bool pushedOut);
    void DrawTransparent(const FramePacket& frame, const glm::mat4& viewProjection,
                         std::size_t firstInstance);
    void DrawOverlay(const FramePacket& frame, glm::ivec2 size);
    // Gathers the overlay's vertices batch after batch into gl->overlayVertices.
    void GatherOverlayVertices(const FramePacket& frame);
    void UseQuadProgram(const glm::mat4& viewProjection);
    void DrawQuads(std::pair<std::uint32_t, std::uint32_t> span);
    void UploadQuadVertices(const std::vector<QuadVertex>& vertices);
};

namespace {

// The corner on one of the displays and the size within the whole desktop.
bool FitsTheDesktop(glm::ivec2 corner, glm::ivec2 size) {
    // Starts empty, and SDL_UnionRect ignores an empty rectangle, so the first display's bounds
    // are taken over as they are.
    SDL_Rect desktop{0, 0, 0, 0};
    bool onADisplay = false;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) {
            continue;
        }
        SDL_UnionRect(&desktop, &bounds, &desktop);
        const SDL_Point point{corner.x, corner.y};
        // The right and bottom edges are outside: on a display from 0 with width 1920, x = 1919
        // counts and x = 1920 does not.
        onADisplay = onADisplay || SDL_PointInRect(&point, &bounds);
    }
    // The size is compared with the union of the displays, so two of 1920 x 1080 side by side
    // admit a window 2500 wide. Only the corner has to be visible; the window may reach past an
    // edge. With no readable display the answer is false.
    return onADisplay && size.x <= desktop.w && size.y <= desktop.h;
}

glm::ivec2 WindowCorner(const WindowDef& def) {
    // A marker that SDL reads on each axis, not a real coordinate.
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

// Call it only after SDL's video has started, since the driver's name is null before that. With
// the offscreen driver it gives true if SDL_VIDEODRIVER is exactly "offscreen" and false if the
// variable is unset or holds anything else, a list of drivers included.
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
    // Set only after every step has worked, so a failed start can be tried again by a later Open.
    // Each failure after the init takes that init back.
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
        // Composed before the subsystem is shut down, because SDL has no current driver to name
        // afterwards.
        error = std::string("no display to open a window on (SDL fell back to its '") +
                SDL_GetCurrentVideoDriver() +
                "' driver); set SDL_VIDEODRIVER=offscreen to draw without a display";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // Null asks for the platform's default OpenGL library.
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
    // These attributes have to be set before SDL_CreateWindow: the window's pixel format, with its
    // depth and stencil bits, is chosen from them.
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
        // Returning early leaks nothing here or below: whatever was made is already in the
        // members, and the destructor of Impl releases it.
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    // Taken now so that Placement has an answer before the first Present.
    RememberWindowedPlacement();
    // Some drivers (Xvfb) refuse a swap interval; drawing works either way.
    SDL_GL_SetSwapInterval(def.vsync ? 1 : 0);
    // glGetString needs a current context, so this cannot move above SDL_GL_MakeCurrent.
    description = std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + " / " +
                  reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return true;
}

// Needs the context to be current. The builds are chained so that the first failure stops the rest
// and its message is the one reported.
bool GlRenderBackend::Impl::CreatePrograms(std::string& error) {
    gl = std::make_unique<GlResources>();
    using namespace GlShaders;
    // Both mesh programs are made from the same fragment body; they differ only in the kTextured
    // piece put in front of it.
    if (!gl->plainMesh.Build({kVersion, kMeshFragment}, error) ||
        !gl->texturedMesh.Build({kVersion, kTextured, kMeshFragment}, error) ||
        !gl->outlineProgram.Build(kOutlineVertex, {kFlatFragment}, error)) {
        return false;
    }
    if (!gl->quadProgram.Build(kQuadVertex, {kQuadFragment}, error)) {
        return false;
    }
    gl->quadViewProjection = gl->quadProgram.At("uViewProjection");
    // glUniform writes to the program in use. The value then stays with the program, so unit 0,
    // which BindTexture uses by default, is set once and not per frame.
    gl->quadProgram.Use();
    glUniform1i(gl->quadProgram.At("uPicture"), 0);
    gl->outline = std::make_unique<OutlineUniforms>(gl->outlineProgram);
    CreateQuadBuffers();
    gl->hulls.Create();
    gl->masks.Create();
    glGenBuffers(1, &gl->instanceVbo);
    glFrontFace(GL_CW);  // the world is left-handed: outward faces appear clockwise
    // Winding, culled side and blend function are set here for the whole run; the drawing code
    // only switches culling and blending on and off.
    glCullFace(GL_BACK);
    // Colours mix by the source's alpha, while the factors zero and one leave the alpha already in
    // the buffer as it is. Black with alpha 0.25 over white gives 0.75 in each colour channel.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    return true;
}

void GlRenderBackend::Impl::CreateQuadBuffers() {
    // The buffers are still empty. The attribute pointers refer to the buffer object, so they stay
    // valid when glBufferData gives it new storage later.
    BindNewVertexArray(gl->quadVao, gl->quadVbo, gl->quadIbo);
    SetVertexAttributes(sizeof(QuadVertex), {{0, 3, offsetof(QuadVertex, position)},
                                             {1, 2, offsetof(QuadVertex, uv)},
                                             {2, 4, offsetof(QuadVertex, color)}});
    glBindVertexArray(0);
}

void GlRenderBackend::Impl::EnsureQuadIndices(std::size_t quads) {
    // The index pattern is the same for any quads, so the buffer is rewritten only to grow.
    if (quads <= gl->quadIndexCapacity) {
        return;
    }
    // Growing past double keeps rewrites rare: a first request for 10 quads makes room for 256,
    // and a later one for 300 makes room for 768.
    const std::size_t capacity = std::max<std::size_t>(quads, gl->quadIndexCapacity * 2 + 256);
    std::vector<std::uint32_t> indices;
    indices.reserve(capacity * 6);
    for (std::uint32_t q = 0; q < capacity; ++q) {
        const std::uint32_t b = q * 4;
        // Two triangles that share the diagonal from bottom left to top right. Quad 1 starts at
        // vertex 4 and gives 4, 5, 6 and 4, 6, 7.
        indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    // Binding the vertex array brings its index buffer along, which is the one filled next.
    glBindVertexArray(gl->quadVao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
    // Growing leaves no vertex array bound, so DrawQuads binds it again for itself.
    glBindVertexArray(0);
    gl->quadIndexCapacity = capacity;
}

const GpuMesh& GlRenderBackend::Impl::Upload(const Mesh& m) {
    // A mesh is sent once per id: when the entry exists it is returned as it is, and data changed
    // under the same id is not sent again.
    auto [it, added] = gl->meshes.try_emplace(m.Id());
    GpuMesh& gpu = it->second;
    if (!added) {
        return gpu;
    }
    ++copies;
    // Interleaved: position, normal, uv, outline normal.
    std::vector<float> data;
    // 3 + 3 + 2 + 3 floats per vertex, 44 bytes; Prepare counts with the same number.
    data.reserve(m.Vertices().size() * 11);
    for (std::size_t i = 0; i < m.Vertices().size(); ++i) {
        const MeshVertex& v = m.Vertices()[i];
        // Read by the vertex's index, so the mesh needs an outline normal for each vertex.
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
    // Locations 0 to 3 get the byte offsets 0, 12, 24 and 32. `sizes` has to follow the order in
    // which the floats were written above.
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

void GlRenderBackend::Impl::BindTexture(const Texture* texture, GLuint unit) {
    if (!texture) {
        texture = Texture::White().get();
    }
    auto [it, added] = gl->textures.try_emplace(texture->Id());
    GpuTexture& gpu = it->second;
    if (added) {
        glGenTextures(1, &gpu.id);
    }
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // Tested after the bind, since callers count on the texture being bound whether or not its
    // pixels have to be sent.
    if (gpu.version == texture->Version()) {
        return;
    }
    ++copies;
    const bool alpha = texture->PixelFormat() == Texture::Format::Alpha8;
    // Rows are packed without padding. At the default alignment of 4, a one-channel texture 3
    // pixels wide would be read as if its rows took 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture->Width(), texture->Height(), 0,
                 alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, texture->Pixels().data());
    // The default minifying filter expects mipmaps, and none are made here; without this line the
    // texture would be incomplete and not sample its pixels.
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
    // Done each frame so that a resized window reaches Screen without an event of its own.
    Screen::SetSize(size.x, size.y);
    drawCalls = 0;
    ClearFrame(view, size);
    if (view.hasCamera) {
        const ScreenRect& vp = view.viewport;
        // Fractions are cut off here exactly as in ClearFrame, so the black bars and the scene's
        // rectangle meet without a gap.
        const auto x = static_cast<GLint>(vp.x);
        const auto y = static_cast<GLint>(vp.y);
        const auto w = static_cast<GLsizei>(vp.width);
        const auto h = static_cast<GLsizei>(vp.height);
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        const glm::mat4 viewProjection = view.projection * view.view;
        // Has to precede the mesh draws, which point into this buffer. The result is where the
        // see-through instances begin.
        const std::size_t transparentInstances = UploadInstances(frame);
        // The overlay of the previous frame left depth testing off and blending on, so both are
        // set again.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        SetMeshFrameUniforms(view, viewProjection);
        DrawOpaque(frame);
        // After the opaque draws, whose stencil marks keep the hulls off the outlined models, and
        // before the see-through ones, which are tested against the depth that the hulls write.
        DrawOutlines(frame, viewProjection);
        DrawTransparent(frame, viewProjection, transparentInstances);
        glDisable(GL_SCISSOR_TEST);
    }
    // Outside the camera branch: the overlay is drawn even when no camera is enabled.
    DrawOverlay(frame, size);
}

// One clear of the whole drawable, in the camera's background colour; the bars that letterbox
// the scene, when the window's shape leaves any, are filled black in strips.
void GlRenderBackend::Impl::ClearFrame(const FrameView& view, glm::ivec2 size) {
    // glClear obeys the scissor rectangle and the write masks, so whatever earlier drawing left in
    // them is undone first.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size.x, size.y);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    const Color background = view.hasCamera ? view.background : Color{0.0f, 0.0f, 0.0f, 1.0f};
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (!view.hasCamera) {
        return;
    }
    const ScreenRect& vp = view.viewport;
    const auto left = static_cast<GLint>(vp.x);
    const auto bottom = static_cast<GLint>(vp.y);
    const auto right = left + static_cast<GLint>(vp.width);
    const auto top = bottom + static_cast<GLint>(vp.height);
    // Each bar is x, y, width, height. A drawable of 1920 x 1080 with a viewport 608 wide at x =
    // 656 gives a left bar of 656 and, from x = 1264, a right bar of 656; the bottom and top bars
    // have height 0 and are skipped.
    const GLint bars[][4] = {{0, 0, left, size.y},
                             {right, 0, size.x - right, size.y},
                             {0, 0, size.x, bottom},
                             {0, top, size.x, size.y - top}};
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    for (const auto& bar : bars) {
        if (bar[2] > 0 && bar[3] > 0) {
            glScissor(bar[0], bar[1], bar[2], bar[3]);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

// Every mesh instance of the frame in one buffer, in drawing order: opaque batches, then the
// see-through meshes from back to front (the hulls have buffers of their own).
std::size_t GlRenderBackend::Impl::UploadInstances(const FramePacket& frame) {
    std::vector<GpuInstance>& instances = gl->instances;
    instances.clear();
    // Written in the order of opaqueOrder, so a batch's `first` is also the index of its first
    // instance.
    for (const std::uint32_t index : frame.opaqueOrder) {
        instances.push_back(InstanceOf(frame.opaque[index]));
    }
    const std::size_t transparent = instances.size();
    for (const TransparentDraw& item : frame.transparent) {
        // Quads take no instance. DrawTransparent moves its counter on for mesh batches only, and
        // the two have to agree.
        if (item.kind == TransparentDraw::Kind::Mesh) {
            instances.push_back(InstanceOf(frame.transparentMeshes[item.index]));
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, gl->instanceVbo);
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(GpuInstance)),
                 instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);
    return transparent;
}

void GlRenderBackend::Impl::SetMeshFrameUniforms(const FrameView& view,
                                                 const glm::mat4& viewProjection) {
    // Uniform values are kept per program, so both forms need them before SetMeshState may switch
    // between the two.
    for (const MeshProgram* mesh : {&gl->plainMesh, &gl->texturedMesh}) {
        const MeshUniforms& u = *mesh->uniforms;
        mesh->program.Use();
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(u.lightDirection, 1, glm::value_ptr(view.lightDirection));
        glUniform3fv(u.lightColor, 1, glm::value_ptr(view.lightColor));
        glUniform3fv(u.ambient, 1, glm::value_ptr(view.ambient));
        glUniform1i(u.texture, 0);
    }
    // The textured program is the last one the loop uses; changing the loop's order means changing
    // this line as well.
    gl->boundMesh = &gl->texturedMesh;
}

// The state a batch shares, from its first draw.
void GlRenderBackend::Impl::SetMeshState(const MeshDraw& draw) {
    if (draw.twoSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
    const MeshProgram& mesh = draw.texture ? gl->texturedMesh : gl->plainMesh;
    if (gl->boundMesh != &mesh) {
        mesh.program.Use();
        gl->boundMesh = &mesh;
    }
    // Sent for every batch, since the program would otherwise keep the value of an earlier one.
    glUniform1i(mesh.uniforms->unlit, draw.unlit ? 1 : 0);
    if (draw.texture) {
        BindTexture(draw.texture);
    }
}

// GL 3.3 has no base instance: the instance attributes point at the batch's first instance.
void GlRenderBackend::Impl::DrawInstances(const Mesh& mesh, std::size_t firstInstance,
                                          std::uint32_t count) {
    const GpuMesh& gpu = Upload(mesh);
    glBindVertexArray(gpu.vao);
    // Comes after Upload, which binds the mesh's own vertex buffer when it makes a new copy; the
    // instance attributes have to read from the instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, gl->instanceVbo);
    // For a batch starting at instance 3 this is 3 * 136 = 408, so its first colour lies at byte
    // 508. The pointers are stored in the mesh's vertex array and therefore set again on each
    // draw.
    const std::size_t base = firstInstance * sizeof(GpuInstance);
    for (GLuint column = 0; column < 4; ++column) {
        InstanceAttribute(4 + column, 4,
                          base + offsetof(GpuInstance, model) + column * sizeof(glm::vec4));
    }
    for (GLuint column = 0; column < 3; ++column) {
        InstanceAttribute(8 + column, 3,
                          base + offsetof(GpuInstance, normalMatrix) + column * sizeof(glm::vec3));
    }
    InstanceAttribute(11, 4, base + offsetof(GpuInstance, color));
    InstanceAttribute(12, 4, base + offsetof(GpuInstance, uvRect));
    InstanceAttribute(13, 1, base + offsetof(GpuInstance, outlineWidth));
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    ++drawCalls;
}

// Outlined models mark the stencil as they draw, hidden parts included (a depth failure marks
// too), so that no hull covers any of them and the outlines need no pass of their own. The
// others leave the stencil test off: a software rasteriser tests what is enabled at every pixel.
void GlRenderBackend::Impl::DrawOpaque(const FramePacket& frame) {
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_REPLACE, GL_REPLACE);
    for (const DrawBatch& batch : frame.opaqueBatches) {
        // The batcher puts only draws of equal state in a batch, so the first one speaks for mesh,
        // texture, lighting, sidedness and marking.
        const MeshDraw& first = frame.opaque[frame.opaqueOrder[batch.first]];
        if (first.marksOutline) {
            glEnable(GL_STENCIL_TEST);
        } else {
            glDisable(GL_STENCIL_TEST);
        }
        SetMeshState(first);
        DrawInstances(*first.mesh, batch.first, batch.count);
    }
    glDisable(GL_STENCIL_TEST);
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
    // Outlined models that drew no opaque draw (see-through ones) mark the stencil here.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    // With the depth test off every fragment counts as passing, so parts hidden behind other
    // models are marked as well.
    glDisable(GL_DEPTH_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    DrawHulls(gl->masks, frame, frame.outlineMaskOrder, false);
    // The hulls are solid: they write depth, so that the pictures drawn after them (sprites on
    // the ground, particles) stay behind the outlines of the models standing in front of them.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Hull pixels inside a marked model are dropped, which leaves just the rim that sticks out
    // around it.
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    DrawHulls(gl->hulls, frame, frame.outlineOrder, true);
    // Puts back the stencil and depth settings that the see-through draws expect.
    glDisable(GL_STENCIL_TEST);
    glDepthFunc(GL_LESS);
}

// A list's hulls, whatever their meshes, as one buffer of placed triangles in one call (the
// batcher makes one batch of each list); the marks that no opaque draw made are the hulls not
// pushed out.
void GlRenderBackend::Impl::DrawHulls(GpuHulls& gpu, const FramePacket& frame,
                                      const std::vector<std::uint32_t>& order, bool pushedOut) {
    // No call for an empty list, in step with the batcher, which makes no batch for it; the count
    // in `drawCalls` so matches FramePacket::DrawCalls.
    if (order.empty()) {
        return;
    }
    // Leaves the hulls' vertex array bound, which the draw below depends on.
    gpu.Send(frame, order, pushedOut);
    SetIdentityPlacement();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(gpu.hulls.Indices().size()), GL_UNSIGNED_INT,
                   nullptr);
    ++drawCalls;
    glBindVertexArray(0);
}

void GlRenderBackend::Impl::DrawTransparent(const FramePacket& frame,
                                            const glm::mat4& viewProjection,
                                            std::size_t firstInstance) {
    if (frame.transparent.empty()) {
        return;
    }
    glEnable(GL_BLEND);
    // See-through things are still tested against the solid ones but write no depth, so they do
    // not cut each other out; their far-to-near order does the layering.
    glDepthMask(GL_FALSE);
    UploadQuadVertices(frame.quadVertices);
    // Meshes and quads interleave by depth; switch programs only when the kind changes.
    enum class Bound { None, Mesh, Quads } bound = Bound::None;
    // Counts mesh instances only. If the see-through ones start at 5, a mesh batch of 2, a quads
    // batch and another mesh batch draw from instances 5 and 7.
    std::size_t instance = firstInstance;
    for (const DrawBatch& batch : frame.transparentBatches) {
        const TransparentDraw& first = frame.transparent[batch.first];
        if (first.kind == TransparentDraw::Kind::Mesh) {
            if (bound != Bound::Mesh) {
                // Also resets `boundMesh`, which the quad program in between has made stale.
                SetMeshFrameUniforms(frame.view, viewProjection);
                bound = Bound::Mesh;
            }
            const MeshDraw& draw = frame.transparentMeshes[first.index];
            SetMeshState(draw);
            DrawInstances(*draw.mesh, instance, batch.count);
            instance += batch.count;
            continue;
        }
        if (bound != Bound::Quads) {
            UseQuadProgram(viewProjection);
            // Quads show from both sides. The next mesh batch sets culling for itself in
            // SetMeshState.
            glDisable(GL_CULL_FACE);
            bound = Bound::Quads;
        }
        const QuadDraw& firstQuads = frame.quads[first.index];
        // The batch's quads lie one after another in the vertices, so its first and last entries
        // are enough to know the range.
        const QuadDraw& lastQuads =
            frame.quads[frame.transparent[batch.first + batch.count - 1].index];
        BindTexture(firstQuads.texture);
        DrawQuads(QuadSpan(firstQuads, lastQuads));
    }
    // Depth writes have to be on again for later solid drawing; the blending is switched back on
    // by the overlay itself.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The overlay covers the whole drawable in pixels.
void GlRenderBackend::Impl::DrawOverlay(const FramePacket& frame, glm::ivec2 size) {
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Maps pixels to clip space with (0, 0) at the bottom left: in a drawable of 800 x 600, the
    // pixel (400, 300) lands in the centre.
    UseQuadProgram(glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y),
                              -1.0f, 1.0f));
    GatherOverlayVertices(frame);
    UploadQuadVertices(gl->overlayVertices);
    // The vertices were gathered in batch order, so each batch starts where the last one ended. A
    // batch with draws of 4 and 8 vertices takes {0, 12}, and a following one with 4 takes {12,
    // 4}.
    std::uint32_t firstVertex = 0;
    for (const DrawBatch& batch : frame.overlayBatches) {
        std::uint32_t vertexCount = 0;
        for (std::uint32_t k = 0; k < batch.count; ++k) {
            vertexCount += frame.overlay[frame.overlayOrder[batch.first + k]].vertexCount;
        }
        BindTexture(frame.overlay[frame.overlayOrder[batch.first]].texture);
        DrawQuads({firstVertex, vertexCount});
        firstVertex += vertexCount;
    }
    glBindVertexArray(0);
}

void GlRenderBackend::Impl::GatherOverlayVertices(const FramePacket& frame) {
    std::vector<QuadVertex>& gathered = gl->overlayVertices;
    gathered.clear();
    // Draws of one batch may lie apart in the packet's vertices; copied next to each other, they
    // can go out in a single call.
    for (const std::uint32_t index : frame.overlayOrder) {
        const QuadDraw& draw = frame.overlay[index];
        const auto first = frame.overlayVertices.begin() + draw.firstVertex;
        gathered.insert(gathered.end(), first, first + draw.vertexCount);
    }
}

void GlRenderBackend::Impl::UseQuadProgram(const glm::mat4& viewProjection) {
    gl->quadProgram.Use();
    glUniformMatrix4fv(gl->quadViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
}

void GlRenderBackend::Impl::DrawQuads(std::pair<std::uint32_t, std::uint32_t> span) {
    glBindVertexArray(gl->quadVao);
    // Four vertices correspond to six indices, so a span has to begin and end on whole quads. {8,
    // 16} starts at index 12, byte 48, and draws 24 indices.
    const std::size_t firstIndex = std::size_t{span.first} / 4 * 6;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(span.second / 4 * 6), GL_UNSIGNED_INT,
                   BufferOffset(firstIndex * sizeof(std::uint32_t)));
    ++drawCalls;
}

void GlRenderBackend::Impl::UploadQuadVertices(const std::vector<QuadVertex>& vertices) {
    glBindVertexArray(gl->quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl->quadVbo);
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
                 vertices.empty() ? nullptr : vertices.data(), GL_STREAM_DRAW);
    // Last, because growing the index buffer unbinds the vertex array that the upload above bound.
    EnsureQuadIndices(vertices.size() / 4);
}

GlRenderBackend::GlRenderBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defaulted here and not in the class, because destroying the unique_ptr needs the complete Impl.
GlRenderBackend::~GlRenderBackend() = default;

// Returns null on failure with the reason in `error`; what had been made by then is released with
// `impl`. The programs come second because they need the context.
std::unique_ptr<GlRenderBackend> GlRenderBackend::Open(const WindowDef& def, std::string& error) {
    auto impl = std::make_unique<Impl>();
    if (!impl->CreateWindowAndContext(def, error) || !impl->CreatePrograms(error)) {
        return nullptr;
    }
    const glm::ivec2 size = impl->DrawableSize();
    // Gives Screen a size before the first frame is built.
    Screen::SetSize(size.x, size.y);
    return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(impl)));
}

// Fills the back buffer only; nothing is seen until Present.
void GlRenderBackend::Draw(const FramePacket& frame) {
    _impl->DrawFrame(frame);
    ++_impl->frames;
}

void GlRenderBackend::Impl::RememberWindowedPlacement() {
    // In full screen SDL would report the desktop's size, which would overwrite the place to
    // return to.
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
        // Repeated at each Present while windowed, so the place is up to date when a switch comes.
        RememberWindowedPlacement();
        return;
    }
    if (SDL_SetWindowFullscreen(window, asked ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot switch full screen: ") + SDL_GetError());
        // Takes the request back; otherwise the same failing switch would be tried again at each
        // Present.
        Screen::SetFullScreen(fullScreen);
        return;
    }
    fullScreen = asked;
}

void GlRenderBackend::Present() {
    SDL_GL_SwapWindow(_impl->window);
    // After the swap, so the finished frame is shown at the size it was drawn for; the next
    // DrawFrame asks for the new size.
    _impl->ApplyFullScreenRequest();
}

// In full screen this is still the place the window had before.
WindowPlacement GlRenderBackend::Placement() const {
    return _impl->windowed;
}

// Call it between Draw and Present: the back buffer's content is undefined after a swap.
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
        // GL delivers the bottom row first and the image wants the top one first. With a height of
        // 3, image row 0 comes from row 2.
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((size.y - 1 - y) * row), row,
                    image.rgba.begin() + static_cast<std::ptrdiff_t>(y * row));
    }
    return image;
}

// Returns the bytes sent to the GPU, or 0 when a copy is already there, so a caller can spread
// uploads over several frames.
std::size_t GlRenderBackend::Prepare(const Mesh& mesh) {
    if (_impl->gl->meshes.contains(mesh.Id())) {
        return 0;
    }
    (void)_impl->Upload(mesh);
    constexpr std::size_t kVertexBytes = 11 * sizeof(float);
    return mesh.Vertices().size() * kVertexBytes + mesh.Indices().size() * sizeof(std::uint32_t);
}

std::size_t GlRenderBackend::Prepare(const Texture& texture) {
    const auto resident = _impl->gl->textures.find(texture.Id());
    // A texture counts as present only with its current version; changed pixels are sent again and
    // counted.
    if (resident != _impl->gl->textures.end() && resident->second.version == texture.Version()) {
        return 0;
    }
    _impl->BindTexture(&texture);
    return texture.Pixels().size();
}

// Draws the frame in full to the back buffer, so the uploads and state changes it needs happen
// now. FramesDrawn stays the same, while the copy and draw call counts do change.
void GlRenderBackend::PrepareStates(const FramePacket& frame) {
    _impl->DrawFrame(frame);
}

long GlRenderBackend::FramesDrawn() const {
    return _impl->frames;
}

long GlRenderBackend::CopiesMade() const {
    return _impl->copies;
}

long GlRenderBackend::DrawCallsLastFrame() const {
    return _impl->drawCalls;
}

void GlRenderBackend::WaitUntilDrawn() const {
    // Blocks until the GPU has carried out the commands given so far.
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
