// Frames per second of the game's view (the first alley and its panel, through the game host) at
// the portrait 540x960, run by hand under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench_render
// Each iteration is one whole frame, finished on the GPU (glFinish), so items_per_second is the
// frame rate.
//
// What is compared: GameViewFrames runs the engine's whole frame (the host's tick: scene walk into a
// render frame, the renderer's sorting and caches, the mesh pass with its lit shading, tiling and
// blending, the screen layers and the overlay, the multisample resolve). BareGlFrames draws the same
// frame, gathered once, straight against OpenGL with the same shaders, uniforms, textures and their
// sampling, draw order, blend and cull state, 2D batches with their scissors, multisampling and
// resolve. Billboards and line strips are not in the bare loop; its counters say how many the frame
// holds (0 for this view). The ratio of the two frame times is what the engine costs on top of the
// GPU work.

#include "app/LaneView.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/GlObject.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "game/core/WyEventListener.h"
#include "game/host/GameHost.h"
#include "game/lane/ZorvoLaneLook.h"

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <map>
#include <memory>
#include <vector>

namespace
{
using namespace zorvo;
using namespace zorvo::render;

// The size is fixed at compile time, and both benchmarks use it for their host, so the lane's view
// is laid out alike in each. The bare loop also takes it for its window, render targets, blits and
// scissor flips.
constexpr int Width = kPortraitWindowSize.x;
constexpr int Height = kPortraitWindowSize.y;

// Times the engine's own frame at the sample count given by range(0). The library may call this
// function several times while it looks for an iteration count that fills the minimum time, so the
// whole setup has to be repeatable.
void GameViewFrames(benchmark::State& state)
{
    // The registry is reached through static calls and is not owned by a host, while each run in
    // this process builds a new host. It is therefore emptied before the host exists; doing it
    // later would also drop what the new host had registered.
    WyEventListener::ClearAll();
    GameHost host(GameHostOptions{.display = GameHostOptions::Display::Offscreen,
                                  .windowSize = {Width, Height},
                                  .msaaSamples = int(state.range(0))});
    // Declared after the host it is built on, so it is destroyed first. It has to stay alive
    // through the loop, although nothing calls it by name.
    const app::LaneView view(host);
    // The cast is unchecked: it holds only while the Offscreen display gives a GlRenderer. Another
    // display choice above would need another way to reach Finish and Stats.
    auto& renderer = static_cast<GlRenderer&>(host.GetRenderer());
    host.Tick(1.0 / 60.0); // uploads meshes and textures once
    // Waits out the GPU work of the warm-up frame, so that its uploads do not spill into the first
    // timed iteration.
    renderer.Finish();
    for (auto _ : state)
    {
        host.Tick(1.0 / 60.0);
        // Without this wait the iteration would mostly time the queueing of commands, and the
        // GPU's share would fall into later frames.
        renderer.Finish();
    }
    // One iteration is one frame, so 60 iterations in half a second of wall time are reported as
    // 120 items per second.
    state.SetItemsProcessed(state.iterations());
    state.counters["draw_calls"] = double(renderer.Stats().drawCalls);
    state.counters["triangles"] = double(renderer.Stats().triangles);
}
// The three sample counts match those of BareGlFrames, so each row has its partner. Wall time is
// used because a thread waiting for the GPU may use little CPU time, which would make the frame
// look cheaper than it is.
BENCHMARK(GameViewFrames)
    ->Arg(4)
    ->Arg(2)
    ->Arg(0)
    ->ArgName("msaa")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

// The bare loop: the same GPU work as the engine's frame, written straight against OpenGL with the
// frame's contents gathered once. Per frame: one clear of the multisampled target; for each camera
// (by depth) the mesh instances with the engine's lit material shading (Lambert plus ambient plus
// the Blinn-Phong highlight, texture times vertex colour times material colour, texture tiling and
// offset, per-material culling), opaque ones grouped by texture, then the blended ones far to near
// with their blend modes; the screen layers and the overlay as textured, alpha-blended, scissored
// batches; the resolve of the multisampled target; glFinish. What it leaves out is the engine itself:
// the scene walk that builds the frame, the sorting, the state and resource caches.
constexpr const char* BareVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvScale + uUvOffset;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";
// The normal is turned round on back faces, so a double-sided surface is lit from the side that is
// seen. Diffuse and ambient scale the base colour: base 0.5, ambient 0.3, light 0.8 and a diffuse
// term of 0.5 give 0.5 * (0.3 + 0.4) = 0.35. The highlight is added on top without the base
// colour, and only where the surface faces the light. Alpha comes from the base alone.
constexpr const char* BareFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform bool uLit;
uniform float uSpecular;
uniform float uShininess;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main()
{
    vec4 base = texture(uTexture, vUv) * vColor * uColor;
    if (!uLit)
    {
        fragColor = base;
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing)
        n = -n;
    vec3 toLight = -uLightDirection;
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 rgb = base.rgb * (uAmbient + uLightColor * diffuse);
    if (uSpecular > 0.0 && diffuse > 0.0)
    {
        vec3 halfway = normalize(toLight + normalize(uCameraPosition - vWorld));
        rgb += uLightColor * (pow(max(dot(n, halfway), 0.0), uShininess) * uSpecular);
    }
    fragColor = vec4(rgb, base.a);
}
)";
// Turns pixels counted from the top left into clip space, where y points up. On a 540x960 screen,
// pixel (0, 0) becomes (-1, 1) and pixel (270, 960) becomes (0, -1).
constexpr const char* BareOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";
constexpr const char* BareOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main()
{
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Links the two stages into a program that the caller owns and must delete.
GLuint CompileBare(const char* vertex, const char* fragment)
{
    const auto stage = [](GLenum kind, const char* source)
    {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    };
    const GLuint vs = stage(GL_VERTEX_SHADER, vertex);
    const GLuint fs = stage(GL_FRAGMENT_SHADER, fragment);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader that is still attached is only marked for deletion and goes away with its program,
    // so the program remains usable after this.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

// Sets blending and depth writes together. Blended surfaces leave the depth buffer alone, so one
// of them cannot hide another drawn later behind it. The depth mask also applies to glClear, so it
// must be on again before the next frame clears.
void BareBlend(BlendMode mode)
{
    switch (mode)
    {
    case BlendMode::Opaque:
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        break;
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        // Colour is weighted by source alpha, but alpha has its own factors so that the target's
        // coverage stays right. Source alpha 0.25 over an opaque pixel gives 0.25 + 0.75 * 1 = 1,
        // where the colour factors would give 0.0625 + 0.75 = 0.8125.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        // Adds the source colour scaled by its alpha and keeps the target's alpha as it was (0 *
        // source + 1 * target).
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        break;
    }
}

// Works on whatever texture is bound to GL_TEXTURE_2D, so the caller binds the new one first.
void UploadBareTexture(const Image& image)
{
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width(), image.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.Data());
    const ImageSampling& s = image.sampling;
    const GLint wrap = s.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, s.linear ? GL_LINEAR : GL_NEAREST);
    // The filter has to be set even without mipmaps: OpenGL's default minification filter expects
    // a full mip chain, and a texture with only level 0 would then be incomplete and not sample
    // its picture.
    GLint minFilter = s.linear ? GL_LINEAR : GL_NEAREST;
    if (s.mipmaps)
    {
        const std::vector<Image>& levels = image.MipLevels();
        // Level 0 is the image itself, uploaded above, so levels[0] goes to mip level 1 and so on.
        // Only when the image brings no levels of its own does the driver build the chain.
        for (size_t i = 0; i < levels.size(); ++i)
            glTexImage2D(GL_TEXTURE_2D, GLint(i + 1), GL_RGBA8, levels[i].Width(), levels[i].Height(), 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, levels[i].Data());
        if (levels.empty())
            glGenerateMipmap(GL_TEXTURE_2D);
        minFilter = s.linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
}

// One 2D list uploaded once, drawn batch by batch as the overlay draws it.
struct BareList
{
    GlVertexArray vao;
    GlBuffer vertices, indices;
    // Points into the gathered frame and does not own the list, so the frame has to outlive this.
    const DrawList2D* list = nullptr;
};

// Gathers one frame, uploads all it needs and works out the draw order, then times only the replay
// of that frame. What is built before the loop is keyed by, or points at, objects reached through
// the local frame, which must therefore stay unchanged until the end.
void BareGlFrames(benchmark::State& state)
{
    // The same frame the game's view draws, gathered once by a headless host with the pictures.
    WyEventListener::ClearAll();
    ZorvoLaneLook::LoadPictures();
    GameHost host(GameHostOptions{.windowSize = {Width, Height}});
    const app::LaneView view(host);
    host.Tick(1.0 / 60.0);
    // Kept as a local object of its own: the camera pointers, instance pointers and 2D list
    // pointers below all refer into it.
    const RenderFrame frame = host.GetSceneRenderer().LastFrame();
    // Creates the context, so it has to come before the first GL call. The GL objects below are
    // declared after it and are thus destroyed before it, while the context still exists.
    Window window(WindowOptions{.title = "bench",
                                .width = Width,
                                .height = Height,
                                .hidden = true,
                                .resizable = false,
                                .vsync = false}); // the context the bare loop draws in

    struct Gpu
    {
        GlVertexArray vao;
        GlBuffer vertices, indices;
        GLsizei count = 0;
    };
    // Keyed by address, so a mesh or picture shared by many instances is uploaded once.
    std::map<const MeshData*, Gpu> meshes;
    std::map<const Image*, GlTexture> textures;
    // Stands in where there is no image. Sampling it gives 1 in every channel, so the vertex and
    // material colours pass through the same shader unchanged.
    const Image white(1, 1, Color(1.0f));
    // Returns the texture for an image and creates it on first request. Null is a key like any
    // other and leads to the white pixel. Creating binds the texture, which does no harm here
    // since each draw binds its own.
    const auto textureOf = [&](const Image* image) -> GLuint
    {
        GlTexture& texture = textures[image];
        if (!texture)
        {
            texture = GlTexture::Create();
            glBindTexture(GL_TEXTURE_2D, texture.Name());
            UploadBareTexture(image ? *image : white);
        }
        return texture.Name();
    };
    for (const MeshInstance& instance : frame.meshes)
    {
        if (!instance.mesh)
            continue;
        // A first lookup inserts an empty entry, and the empty vertex array then tells that this
        // mesh still has to be uploaded.
        Gpu& gpu = meshes[instance.mesh.get()];
        if (!gpu.vao)
        {
            gpu.vao = GlVertexArray::Create();
            gpu.vertices = GlBuffer::Create();
            gpu.indices = GlBuffer::Create();
            glBindVertexArray(gpu.vao.Name());
            glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Name());
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instance.mesh->vertices.size() * sizeof(MeshVertex)),
                         instance.mesh->vertices.data(), GL_STATIC_DRAW);
            // The index buffer binding is stored in the vertex array, so it is made while that
            // array is bound. This is why the draws bind only the vertex array.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.Name());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(instance.mesh->indices.size() * 4),
                         instance.mesh->indices.data(), GL_STATIC_DRAW);
            // Locations 0 to 3 are position, normal, uv and colour, as the layout qualifiers in
            // BareVertex give them. A change in one place has to be made in the other.
            for (GLuint a = 0; a < 4; ++a)
                glEnableVertexAttribArray(a);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, position)));
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, color)));
            gpu.count = GLsizei(instance.mesh->indices.size());
        }
        // Uploaded now, so the timed loop finds every mesh texture in the map and uploads nothing.
        textureOf(instance.material ? instance.material->texture.get() : nullptr);
    }

    std::vector<BareList> lists;
    // Uploads a 2D list and the pictures of its batches. Each call appends one entry, so the order
    // of the calls fixes the index by which the loop finds a list.
    const auto addList = [&](const DrawList2D& list)
    {
        BareList& l = lists.emplace_back();
        l.list = &list;
        l.vao = GlVertexArray::Create();
        l.vertices = GlBuffer::Create();
        l.indices = GlBuffer::Create();
        glBindVertexArray(l.vao.Name());
        glBindBuffer(GL_ARRAY_BUFFER, l.vertices.Name());
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.Vertices().size() * sizeof(DrawList2D::Vertex)),
                     list.Vertices().data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, l.indices.Name());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.Indices().size() * sizeof(uint32_t)),
                     list.Indices().data(), GL_STATIC_DRAW);
        using V = DrawList2D::Vertex;
        for (GLuint a = 0; a < 3; ++a)
            glEnableVertexAttribArray(a);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V),
                              reinterpret_cast<void*>(offsetof(V, position)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(V),
                              reinterpret_cast<void*>(offsetof(V, color)));
        for (const DrawList2D::Batch& batch : list.Batches())
            textureOf(batch.image.get());
    };
    // Layers go in first and in frame order, so lists[i] belongs to frame.layers[i]. The overlay
    // follows as the last entry, which the loop takes with lists.back().
    for (const ScreenLayer& layer : frame.layers)
        addList(layer.list);
    addList(frame.overlay);

    // Draw order, worked out once: the engine's order without the engine doing it each frame.
    std::vector<const CameraView*> cameras;
    for (const CameraView& c : frame.cameras)
        cameras.push_back(&c);
    // Lower depth draws first. The sort is stable, so cameras of equal depth keep the frame's
    // order.
    std::stable_sort(cameras.begin(), cameras.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    const Material fallback{};
    const auto materialOf = [&](const MeshInstance& i) -> const Material&
    { return i.material ? *i.material : fallback; };
    struct CameraDraws
    {
        std::vector<const MeshInstance*> opaque, blended;
    };
    // Runs parallel to the sorted cameras: draws[c] belongs to cameras[c].
    std::vector<CameraDraws> draws;
    for (const CameraView* camera : cameras)
    {
        CameraDraws& d = draws.emplace_back();
        // Keeps the instances whose layer bit is set in the camera's mask; layer 3 tests bit value
        // 8. The check against 32 comes before the shift, which would be undefined for larger
        // layers. An instance may land in the lists of several cameras.
        for (const MeshInstance& i : frame.meshes)
            if (i.mesh && i.layer < 32 && (camera->cullingMask & (1u << i.layer)) != 0)
                (materialOf(i).blend == BlendMode::Opaque ? d.opaque : d.blended).push_back(&i);
        // Only puts equal textures side by side; the order among the textures means nothing.
        // Opaque draws may come in this order because the depth test settles what is visible.
        std::stable_sort(d.opaque.begin(), d.opaque.end(),
                         [&](auto* a, auto* b)
                         { return materialOf(*a).texture.get() < materialOf(*b).texture.get(); });
        // Distance is measured from the camera to each instance's origin (the translation column
        // of its world matrix), so the order holds per instance and not per triangle.
        std::sort(d.blended.begin(), d.blended.end(),
                  [&](auto* a, auto* b)
                  {
                      return glm::distance(glm::vec3(a->world[3]), camera->position) >
                             glm::distance(glm::vec3(b->world[3]), camera->position);
                  });
    }

    const int samples = int(state.range(0));
    GlFramebuffer fbo = GlFramebuffer::Create();
    GlRenderbuffer color = GlRenderbuffer::Create();
    GlRenderbuffer depth = GlRenderbuffer::Create();
    glBindRenderbuffer(GL_RENDERBUFFER, color.Name());
    // Zero samples is valid here and gives plain single-sampled storage, so the msaa 0 run takes
    // the same path. Colour and depth must ask for the same count, or the framebuffer would be
    // incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, Width, Height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth.Name());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, Width, Height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.Name());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.Name());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.Name());
    // The single-sampled target of the resolve. It has the same size and colour format as the
    // multisampled one, which a multisample blit requires, and it needs no depth.
    GlFramebuffer resolved = GlFramebuffer::Create();
    GlRenderbuffer resolvedColor = GlRenderbuffer::Create();
    glBindRenderbuffer(GL_RENDERBUFFER, resolvedColor.Name());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Width, Height);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved.Name());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColor.Name());

    const GLuint program = CompileBare(BareVertex, BareFragment);
    const GLuint overlay = CompileBare(BareOverlayVertex, BareOverlayFragment);
    const auto at = [&](const char* name) { return glGetUniformLocation(program, name); };
    const GLint uModel = at("uModel"), uNormal = at("uNormalMatrix"), uViewProjection = at("uViewProjection"),
                uScale = at("uUvScale"), uOffset = at("uUvOffset"), uColor = at("uColor"), uLit = at("uLit"),
                uSpecular = at("uSpecular"), uShininess = at("uShininess");
    // glUniform calls act on the program in use, so each program is made current before its
    // constants are set. Light, ambient, screen size and texture unit hold for the whole run and
    // stay stored in the program.
    glUseProgram(program);
    glUniform1i(at("uTexture"), 0);
    const float lightLength = glm::length(frame.light.direction);
    // The shader takes a unit vector. A zero direction cannot be normalised, so it falls back to
    // light shining straight down.
    const glm::vec3 lightDirection =
        lightLength > 0.0f ? frame.light.direction / lightLength : glm::vec3(0.0f, -1.0f, 0.0f);
    glUniform3fv(at("uLightDirection"), 1, glm::value_ptr(lightDirection));
    const glm::vec3 lightColor = glm::vec3(frame.light.color) * frame.light.intensity;
    glUniform3fv(at("uLightColor"), 1, glm::value_ptr(lightColor));
    const glm::vec3 ambient(frame.light.ambient);
    glUniform3fv(at("uAmbient"), 1, glm::value_ptr(ambient));
    glUseProgram(overlay);
    glUniform1i(glGetUniformLocation(overlay, "uTexture"), 0);
    glUniform2f(glGetUniformLocation(overlay, "uScreenSize"), float(Width), float(Height));
    glActiveTexture(GL_TEXTURE0);

    // Draws one 2D list over what is there and sets every state it needs, since a camera pass may
    // have run just before with a smaller viewport, depth test and culling on.
    const auto drawList = [&](const BareList& l)
    {
        if (l.list->IsEmpty())
            return;
        glViewport(0, 0, Width, Height);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(overlay);
        glBindVertexArray(l.vao.Name());
        for (const DrawList2D::Batch& batch : l.list->Batches())
        {
            if (batch.indexCount == 0 || (batch.clipped && batch.clip.IsEmpty()))
                continue;
            if (batch.clipped)
            {
                // Clips count y from the top, glScissor from the bottom, and edges are rounded
                // outwards so partly covered pixels stay. With height 960, a clip from (10.4,
                // 20.5) to (110.2, 60.25) gives x = 10, y = floor(899.75) = 899, width 111 - 10 =
                // 101 and height 940 - 899 = 41.
                const int x = int(std::floor(batch.clip.x));
                const int y = int(std::floor(float(Height) - batch.clip.Bottom()));
                glEnable(GL_SCISSOR_TEST);
                glScissor(x, y, int(std::ceil(batch.clip.Right())) - x,
                          int(std::ceil(float(Height) - batch.clip.y)) - y);
            }
            else
                glDisable(GL_SCISSOR_TEST);
            glBindTexture(GL_TEXTURE_2D, textures[batch.image.get()].Name());
            // With an index buffer bound, the last argument is a byte offset: a batch starting at
            // index 6 starts at byte 24.
            glDrawElements(GL_TRIANGLES, GLsizei(batch.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(size_t(batch.firstIndex) * sizeof(uint32_t)));
        }
        // The scissor also limits glClear, so one left on would let the next frame clear only part
        // of the target.
        glDisable(GL_SCISSOR_TEST);
    };
    // Expects the mesh program in use and the camera's uniforms, depth state and blend mode
    // already set; it changes only what differs per instance.
    const auto drawMesh = [&](const MeshInstance& instance)
    {
        const Material& m = materialOf(instance);
        const Gpu& gpu = meshes[instance.mesh.get()];
        if (m.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(instance.world));
        // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of (2,
        // 1, 1) multiplies the normal's x by 0.5. The fragment shader restores the length.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(instance.world)));
        glUniformMatrix3fv(uNormal, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform2fv(uScale, 1, glm::value_ptr(m.uvScale));
        glUniform2fv(uOffset, 1, glm::value_ptr(m.uvOffset));
        glUniform4fv(uColor, 1, glm::value_ptr(m.color));
        glUniform1i(uLit, m.lit ? 1 : 0);
        glUniform1f(uSpecular, m.specular);
        // GLSL leaves pow undefined for a base of 0 with an exponent of 0 or less, and the
        // highlight's base can be 0, so the exponent is kept at 1 or more.
        glUniform1f(uShininess, std::max(m.shininess, 1.0f));
        glBindTexture(GL_TEXTURE_2D, textures[m.texture.get()].Name());
        glBindVertexArray(gpu.vao.Name());
        glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
    };

    for (auto _ : state)
    {
        SDL_PumpEvents();
        // Bound anew each frame, because the resolve at the end leaves other framebuffers bound.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo.Name());
        glViewport(0, 0, Width, Height);
        // The last 2D list may have left depth writes off, and glClear would then skip the depth
        // buffer and keep the previous frame's depths.
        glDepthMask(GL_TRUE);
        // There is one clear per frame, with the background of the lowest camera, or the frame's
        // own colour when there is no camera. Later cameras draw over the colour and depth already
        // there.
        const Color clear = cameras.empty() ? frame.clearColor : cameras.front()->background;
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        size_t nextLayer = 0;
        for (size_t c = 0; c < cameras.size(); ++c)
        {
            const CameraView& camera = *cameras[c];
            // Merges layers and cameras by depth, which relies on the layers coming in ascending
            // depth. Layers at -1 and 5 with cameras at 0 and 10 draw as -1, 0, 5, 10; a layer
            // level with a camera comes after it. This runs before the empty-viewport check, so a
            // camera without pixels does not hold its layers back.
            for (; nextLayer < frame.layers.size() && frame.layers[nextLayer].depth < camera.depth;
                 ++nextLayer)
                drawList(lists[nextLayer]);
            const RectF pixels = camera.PixelViewport(glm::vec2(Width, Height));
            // Edges are rounded and sizes taken as their difference, so neighbouring views meet
            // without gap or overlap: an edge at 202.5 becomes 203, giving widths of 203 and 337
            // in 540. Then y is flipped to count from the bottom: 100 to 400 from the top of 960
            // gives y = 560 and h = 300.
            const int x = int(std::lround(pixels.x));
            const int w = int(std::lround(pixels.Right())) - x;
            const int y = Height - int(std::lround(pixels.Bottom()));
            const int h = Height - int(std::lround(pixels.y)) - y;
            // Also protects the aspect ratio below from a division by zero.
            if (w <= 0 || h <= 0)
                continue;
            glViewport(x, y, w, h);
            glUseProgram(program);
            const glm::mat4 viewProjection =
                camera.ProjectionMatrix(float(w) / float(h)) * camera.ViewMatrix();
            glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform3fv(at("uCameraPosition"), 1, glm::value_ptr(camera.position));
            // Set again for each camera, since a 2D list drawn in between turns the depth test
            // off. Clockwise triangles count as front, which decides both the culling and
            // gl_FrontFacing in the shader.
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glFrontFace(GL_CW);
            glCullFace(GL_BACK);
            BareBlend(BlendMode::Opaque);
            // Opaque meshes come first and fill the depth buffer, so the blended ones that follow
            // are hidden behind them where they should be.
            for (const MeshInstance* i : draws[c].opaque)
                drawMesh(*i);
            for (const MeshInstance* i : draws[c].blended)
            {
                BareBlend(materialOf(*i).blend);
                drawMesh(*i);
            }
            BareBlend(BlendMode::Opaque);
        }
        // Layers at or above the last camera's depth are still waiting here, or all of them when
        // there is no camera. The overlay then goes on top of everything.
        for (; nextLayer < frame.layers.size(); ++nextLayer)
            drawList(lists[nextLayer]);
        drawList(lists.back());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo.Name());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.Name());
        // Blitting from the multisampled to the single-sampled target averages the samples. Source
        // and target rectangles must have the same size for that.
        glBlitFramebuffer(0, 0, Width, Height, 0, 0, Width, Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Ends the iteration only when the GPU has drawn and resolved the frame, the same end
        // point as renderer.Finish() in GameViewFrames.
        glFinish();
    }
    glDeleteProgram(program);
    glDeleteProgram(overlay);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    state.SetItemsProcessed(state.iterations());
    // Anything above 0 here means that the engine's frame holds work this loop skips, and the two
    // times are then no longer a like-for-like comparison.
    state.counters["billboard_batches_not_drawn"] = double(frame.billboards.size());
    state.counters["line_strips_not_drawn"] = double(frame.lines.size());
}
BENCHMARK(BareGlFrames)
    ->Arg(4)
    ->Arg(2)
    ->Arg(0)
    ->ArgName("msaa")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();
} // namespace

BENCHMARK_MAIN();
