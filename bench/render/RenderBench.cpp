// Frames per second of the game's view (the first alley and its panel, through the game host) at
// the portrait 540x960, run by hand under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench_render
// Each iteration is one whole frame, finished on the GPU (glFinish), so items_per_second is the
// frame rate. Beside it, a bare OpenGL loop draws the same meshes with the same textures, lighting
// and multisampling but none of the engine (no scene walk, no sorting, no caches, no overlay):
// the difference is what the engine costs on top of the GPU work.

#include "app/LaneView.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/GlObject.h"
#include "engine/render/GlRenderer.h"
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

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

namespace
{
using namespace zorvo;
using namespace zorvo::render;

constexpr int Width = kPortraitWindowSize.x;
constexpr int Height = kPortraitWindowSize.y;

void GameViewFrames(benchmark::State& state)
{
    WyEventListener::ClearAll();
    GameHost host(GameHostOptions{.display = GameHostOptions::Display::Offscreen,
                                  .windowSize = {Width, Height},
                                  .msaaSamples = int(state.range(0))});
    const app::LaneView view(host);
    auto& renderer = static_cast<GlRenderer&>(host.GetRenderer());
    host.Tick(1.0 / 60.0); // uploads meshes and textures once
    renderer.Finish();
    for (auto _ : state)
    {
        host.Tick(1.0 / 60.0);
        renderer.Finish();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["draw_calls"] = double(renderer.Stats().drawCalls);
    state.counters["triangles"] = double(renderer.Stats().triangles);
}
BENCHMARK(GameViewFrames)
    ->Arg(4)
    ->Arg(2)
    ->Arg(0)
    ->ArgName("msaa")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

// The bare loop: one program, one VAO per mesh, one texture per image, drawn in list order.
constexpr const char* BareVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
void main()
{
    vNormal = mat3(uModel) * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";
constexpr const char* BareFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uToLight;
out vec4 fragColor;
void main()
{
    vec4 base = texture(uTexture, vUv) * uColor;
    float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
    fragColor = vec4(base.rgb * (0.4 + 0.75 * diffuse), base.a);
}
)";

GLuint CompileBare()
{
    const auto stage = [](GLenum kind, const char* source)
    {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    };
    const GLuint vs = stage(GL_VERTEX_SHADER, BareVertex);
    const GLuint fs = stage(GL_FRAGMENT_SHADER, BareFragment);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

void BareGlFrames(benchmark::State& state)
{
    // The same instances the game's view draws, gathered once by a headless host with the pictures.
    WyEventListener::ClearAll();
    ZorvoLaneLook::LoadPictures();
    GameHost host(GameHostOptions{.windowSize = {Width, Height}});
    const app::LaneView view(host);
    host.Tick(1.0 / 60.0);
    const RenderFrame frame = host.GetSceneRenderer().LastFrame();
    const CameraView camera = frame.cameras.at(0);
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
    std::map<const MeshData*, Gpu> meshes;
    std::map<const Image*, GlTexture> textures;
    for (const MeshInstance& instance : frame.meshes)
    {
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
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.Name());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(instance.mesh->indices.size() * 4),
                         instance.mesh->indices.data(), GL_STATIC_DRAW);
            for (GLuint a = 0; a < 3; ++a)
                glEnableVertexAttribArray(a);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, position)));
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
            gpu.count = GLsizei(instance.mesh->indices.size());
        }
        const Image* image = instance.material ? instance.material->texture.get() : nullptr;
        GlTexture& texture = textures[image];
        if (!texture)
        {
            texture = GlTexture::Create();
            glBindTexture(GL_TEXTURE_2D, texture.Name());
            const Image white(1, 1, Color(1.0f));
            const Image& source = image ? *image : white;
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, source.Width(), source.Height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, source.Data());
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
    }

    const int samples = int(state.range(0));
    GlFramebuffer fbo = GlFramebuffer::Create();
    GlRenderbuffer color = GlRenderbuffer::Create();
    GlRenderbuffer depth = GlRenderbuffer::Create();
    glBindRenderbuffer(GL_RENDERBUFFER, color.Name());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, Width, Height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth.Name());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, Width, Height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.Name());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.Name());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.Name());

    const GLuint program = CompileBare();
    glUseProgram(program);
    const GLint model = glGetUniformLocation(program, "uModel");
    const GLint tint = glGetUniformLocation(program, "uColor");
    const glm::mat4 viewProjection =
        camera.ProjectionMatrix(float(Width) / float(Height)) * camera.ViewMatrix();
    glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(glGetUniformLocation(program, "uToLight"), 1,
                 glm::value_ptr(-glm::normalize(frame.light.direction)));
    glEnable(GL_DEPTH_TEST);
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glViewport(0, 0, Width, Height);

    for (auto _ : state)
    {
        SDL_PumpEvents();
        glBindFramebuffer(GL_FRAMEBUFFER, fbo.Name());
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const MeshInstance& instance : frame.meshes)
        {
            const Gpu& gpu = meshes[instance.mesh.get()];
            const Material fallback;
            const Material& m = instance.material ? *instance.material : fallback;
            glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(instance.world));
            glUniform4fv(tint, 1, glm::value_ptr(m.color));
            glBindTexture(GL_TEXTURE_2D, textures[m.texture.get()].Name());
            glBindVertexArray(gpu.vao.Name());
            glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
        }
        glFinish();
    }
    glDeleteProgram(program);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    state.SetItemsProcessed(state.iterations());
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
