#pragma once
// The 2D drawing API: an ordered list of textured, tinted triangles in window pixels, recorded by
// the UI each frame and drawn by the renderer on top of the 3D scene (RenderFrame::overlay).
//
// Coordinates: pixels of the drawable, origin at the top-left, y down. Later calls draw over
// earlier ones (painter's order); there is no depth. Every call is clipped by the current clip
// rectangle (the intersection of all pushed clips) and mapped by the current transform (the
// product of all pushed affine transforms, applied to vertices; clip rectangles are in screen
// pixels and not transformed). Colours are multiplied by the current opacity. Images are shared,
// so a list may be kept, copied and drawn again; recording never needs a GL context.
//
// Used by engine/ui widgets and by debug overlays. Main thread only.

#include "engine/render/RenderTypes.h"
#include "engine/render/TextCache.h"

#include <glm/mat3x3.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace zorvo::render
{
class Image;

// Border widths of a nine-slice image in source pixels: corners keep their size, edges stretch
// along one axis, the centre stretches both ways.
struct NineSlice
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// Partial drawing of an image, as progress bars and cool-down dials use.
enum class FillMethod
{
    Horizontal, // reveals from the left (or the right with fromEnd)
    Vertical,   // reveals from the bottom (or the top with fromEnd)
    Radial360,  // reveals clockwise from the top (anticlockwise with fromEnd)
};

class DrawList2D
{
public:
    struct Vertex
    {
        glm::vec2 position; // pixels
        glm::vec2 uv;
        Color color;
    };
    // A run of triangles sharing one image and one clip; the renderer issues one draw per batch.
    struct Batch
    {
        std::shared_ptr<const Image> image; // null: plain colour
        RectF clip;                         // pixels; drawn only inside
        bool clipped = false;               // false: the whole drawable
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    // Forgets every command; keeps capacity for the next frame.
    void Clear();

    // Clip stack: the effective clip is the intersection of all pushed rectangles. Pops must match pushes.
    void PushClip(const RectF& rect);
    void PopClip();
    // Round clip stack: quads drawn while one is pushed keep only their part inside the ellipse
    // that fills the rect (screen pixels; a circle for a square: round profile pictures). The
    // innermost round clip applies, together with the rectangle clips. Pops must match pushes.
    void PushRoundClip(const RectF& ellipseBounds);
    void PopRoundClip();
    // Transform stack: an affine map in pixel space (column vectors, third row 0 0 1), composed
    // with the current one; for rotated or scaled widgets. Pops must match pushes.
    void PushTransform(const glm::mat3& affine);
    void PopTransform();
    // Whether anything drawn in rect (screen pixels, with no transform pushed) would show inside
    // the current clip: callers skip work for what lies wholly outside a mask (long lists).
    bool IsVisible(const RectF& rect) const;
    // Opacity stack: multiplies the alpha of everything drawn (canvas group fades). With
    // replaceOuter the pushed opacity stands alone instead of multiplying the ones below it (a
    // group that ignores its parent groups).
    void PushOpacity(float opacity, bool replaceOuter = false);
    void PopOpacity();

    // A solid rectangle.
    void FillRect(const RectF& rect, Color color);
    // An image stretched over rect, tinted; uv selects a sub-rectangle (0..1, v down) of the image.
    // A null image draws the tint colour.
    void DrawImage(const RectF& rect, const std::shared_ptr<const Image>& image, Color tint = Color(1.0f),
                   const RectF& uv = RectF{0.0f, 0.0f, 1.0f, 1.0f});
    // A nine-slice image over rect. borderScale maps source border pixels to destination pixels
    // (1: unchanged); borders shrink together when rect is smaller than the corners.
    void DrawNineSlice(const RectF& rect, const std::shared_ptr<const Image>& image, const NineSlice& borders,
                       Color tint = Color(1.0f), float borderScale = 1.0f);
    // The part of an image shown by a fill amount in 0..1 (clamped).
    void DrawImageFilled(const RectF& rect, const std::shared_ptr<const Image>& image, Color tint,
                         FillMethod method, float amount, bool fromEnd = false);
    // Text laid out in box by style (alignment, wrap, colour); lines come from the text cache.
    // Text outside the box is not clipped unless a clip is pushed.
    void DrawText(TextCache& text, std::string_view utf8, const RectF& box, const TextStyle& style);
    // A general quad: four corners clockwise from the top-left with their uvs.
    void DrawQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4],
                  const std::shared_ptr<const Image>& image, Color tint);

    // What the renderer reads.
    const std::vector<Vertex>& Vertices() const { return m_vertices; }
    const std::vector<uint32_t>& Indices() const { return m_indices; }
    const std::vector<Batch>& Batches() const { return m_batches; }
    bool IsEmpty() const { return m_batches.empty(); }

private:
    // Starts or extends the batch for image under the current clip; returns the first new vertex index.
    uint32_t Reserve(const std::shared_ptr<const Image>& image, uint32_t vertexCount, uint32_t indexCount);
    void AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4],
                 const std::shared_ptr<const Image>& image, Color tint);
    void AddRoundClipped(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4],
                         const std::shared_ptr<const Image>& image, Color color);
    glm::vec2 Map(glm::vec2 p) const;
    Color Tint(Color c) const;
    bool IsClippedAway() const;

    std::vector<Vertex> m_vertices;
    std::vector<uint32_t> m_indices;
    std::vector<Batch> m_batches;
    std::vector<RectF> m_clips;
    std::vector<RectF> m_roundClips;
    std::vector<glm::mat3> m_transforms;
    std::vector<float> m_opacities;
};
} // namespace zorvo::render
