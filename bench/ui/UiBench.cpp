// Layout plus draw-list building of a 500-widget canvas (a scrolling list of 100 rows, each a
// panel with an icon, two labels and a button), beside a bare loop that does the same rect maths
// and writes the same number of quads into a plain array. Texts are drawn through the text cache
// when the packaged font is present ("with_text"), so line images come from the cache after the
// first frame, as in the game.
//
// The scroll list: 500 rows of a picture and two labels in a masked scroll view, scrolled a little
// every frame (layout, culling of the rows out of view, recording), beside a bare loop that does
// the same rect maths for all 1500 widgets, skips those outside the view and writes the quads of
// the rest, taking the text lines from the same text cache.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zorvo
{
namespace
{
// Times UI frames in two pairs: a real widget tree drawn through UiSystem, and a hand-written loop
// over plain arrays that stands for the least such a frame can cost. Each scene is built in a
// constructor, outside the timed loop; an iteration then clears its output, produces one whole
// frame and ends the text cache's frame if there is a cache. Both scrolling benchmarks take their
// strings and offsets from the same helpers, so they show the same rows at the same frame number.
// Counters are set after the loop and describe the scene or the last frame, not a sum over
// iterations.
constexpr int kRows = 100; // 5 widgets each, 503 with the canvas, list and content
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The widget tree for BM_UiLayoutAndDraw. The members' order matters: runtime is constructed
// before ui and the scene objects, and destroyed after ui.
struct Scene500
{
    Runtime runtime;
    ui::UiSystem ui;
    SceneObject* canvas = nullptr;

    Scene500()
    {
        ui.SetWindowSize(glm::vec2(ui::kDefaultWindowWidth, ui::kDefaultWindowHeight));
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<ui::CanvasScaler>();
        canvas->AddComponent<ui::Canvas>();
        SceneObject* list = ui::CreateWidget("List", canvas, {1000, 1800});
        list->AddComponent<ui::Image>()->SetColor(render::Color(0.1f, 0.1f, 0.15f, 1.0f));
        list->AddComponent<ui::Mask>();
        // Starts with no height and leaves it to fitContentHeight. The rows need 100 * 120 + 99 *
        // 10 = 12990 units against the list's 1800, so most of them lie outside the mask.
        SceneObject* content = ui::CreateWidget("Content", list, {1000, 0});
        auto* group = content->AddComponent<ui::VerticalLayoutGroup>();
        group->spacing = 10;
        group->controlChildWidth = true;
        group->fitContentHeight = true;
        for (int i = 0; i < kRows; ++i)
        {
            SceneObject* row = ui::CreateWidget("Row", content, {1000, 120});
            row->AddComponent<ui::Image>()->SetColor(render::Color(0.2f, 0.25f, 0.3f, 1.0f));
            SceneObject* icon = ui::CreateWidget("Icon", row, {96, 96});
            // Both anchors on the middle of the left edge tie the icon to that edge whatever width
            // the group gives the row. With a centred pivot, 60 units in puts the 96-wide icon at
            // 12 to 108.
            ui::RectOf(*icon).SetAnchors({0, 0.5f}, {0, 0.5f});
            ui::RectOf(*icon).SetAnchoredPosition({60, 0});
            icon->AddComponent<ui::Image>();
            SceneObject* name = ui::CreateWidget("Name", row, {500, 50});
            ui::RectOf(*name).SetAnchoredPosition({-100, 25});
            name->AddComponent<ui::Text>()->SetText("Player " + std::to_string(i));
            SceneObject* score = ui::CreateWidget("Score", row, {500, 40});
            ui::RectOf(*score).SetAnchoredPosition({-100, -25});
            score->AddComponent<ui::Text>()->SetText(std::to_string(i * 37 % 300));
            SceneObject* button = ui::CreateWidget("Play", row, {160, 80});
            // The mirror of the icon: measured from the right edge, a centred 160-wide button at
            // -100 spans -180 to -20.
            ui::RectOf(*button).SetAnchors({1, 0.5f}, {1, 0.5f});
            ui::RectOf(*button).SetAnchoredPosition({-100, 0});
            button->AddComponent<ui::Image>()->SetColor(render::Color(0.9f, 0.5f, 0.1f, 1.0f));
            button->AddComponent<ui::Button>();
        }
        runtime.Tick(0.016); // awake and start everything
    }
};

// Counts the object itself and its whole subtree. An object without a RectTransform adds nothing,
// but its children are still visited.
int CountWidgets(const SceneObject& o)
{
    int n = o.GetComponent<ui::RectTransform>() ? 1 : 0;
    for (size_t i = 0; i < o.GetChildCount(); ++i)
        n += CountWidgets(*o.GetChild(i));
    return n;
}

// The argument asks for text (1) or not (0). When the font file is absent, argument 1 runs without
// a cache too, so tell the runs apart by the label, which reports what was really used.
void BM_UiLayoutAndDraw(benchmark::State& state)
{
    Scene500 scene;
    std::unique_ptr<render::TextCache> text;
    if (state.range(0) && std::filesystem::exists(kFont))
        text = std::make_unique<render::TextCache>(kFont);
    scene.ui.SetTextCache(text.get());
    render::DrawList2D list;
    for (auto _ : state)
    {
        // Without this the list would grow with each iteration, and the batches counter below
        // would no longer describe a single frame.
        list.Clear();
        scene.ui.Draw(list); // layout pass, then recording
        if (text)
            text->EndFrame();
        // Makes the compiler treat the result as used, so the work that produced it cannot be
        // dropped.
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["widgets"] = CountWidgets(*scene.canvas);
    state.counters["batches"] = static_cast<double>(list.Batches().size());
    state.SetLabel(text ? "with_text" : "no_text");
}
BENCHMARK(BM_UiLayoutAndDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same rect maths with no scene graph: anchors and sizes resolved per widget into a canvas
// rect, mapped to pixels and written as quads.
void BM_BareRectLoop(benchmark::State& state)
{
    // Parents are indices into the same array and come before their children, which lets one
    // forward pass resolve the tree.
    struct Node
    {
        int parent;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
    };
    std::vector<Node> nodes;
    nodes.push_back({-1, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // Groups of five: the first hangs from the root, the other four from that first one. Node i
    // sits at index i + 1, so for i = 7 the size is 8 and the parent is 8 - 2 = 6, the node of i =
    // 5.
    for (int i = 0; i < 500; ++i)
        nodes.push_back({i % 5 == 0 ? 0 : static_cast<int>(nodes.size()) - (i % 5),
                         {0.5f, 0.5f},
                         {0.5f, 0.5f},
                         {0.5f, 0.5f},
                         {100, 50},
                         {static_cast<float>(i % 7), static_cast<float>(i)}});
    struct Quad
    {
        glm::vec2 corners[4];
        glm::vec4 color;
    };
    std::vector<ui::Rect> rects(nodes.size());
    std::vector<glm::vec2> origins(nodes.size());
    std::vector<Quad> quads;
    // Room for a full frame; clear() keeps the capacity, so the timed loop does not allocate.
    quads.reserve(nodes.size());
    const float scale = 0.5f;
    for (auto _ : state)
    {
        quads.clear();
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            const Node& n = nodes[i];
            const ui::Rect parent =
                n.parent < 0 ? ui::Rect{{0, 0}, {1080, 1920}} : rects[static_cast<size_t>(n.parent)];
            // A rect is stored relative to its own pivot, and origins holds that pivot's place on
            // the canvas. A child therefore needs both values of its parent.
            const glm::vec2 origin = n.parent < 0 ? glm::vec2(0) : origins[static_cast<size_t>(n.parent)];
            const glm::vec2 lo = parent.min + parent.Size() * n.anchorMin;
            const glm::vec2 hi = parent.min + parent.Size() * n.anchorMax;
            // Anchors that coincide give hi - lo = 0, so sizeDelta is the size itself; the root's
            // anchors span the canvas, so its size is 1080x1920 plus a sizeDelta of zero.
            const glm::vec2 size = hi - lo + n.sizeDelta;
            const glm::vec2 pivot = origin + lo + (hi - lo) * n.pivot + n.position;
            rects[i] = ui::Rect{-n.pivot * size, (glm::vec2(1) - n.pivot) * size};
            origins[i] = pivot;
            const glm::vec2 a = (pivot + rects[i].min) * scale;
            const glm::vec2 b = (pivot + rects[i].max) * scale;
            // The canvas has y up and the pixels y down, hence 960 - y, with b giving the top
            // edge. For i = 0 the pivot is (540, 960) and the size 100x50, which gives x from 245
            // to 295 and y from 467.5 to 492.5.
            quads.push_back(
                {{{a.x, 960 - b.y}, {b.x, 960 - b.y}, {b.x, 960 - a.y}, {a.x, 960 - a.y}}, glm::vec4(1)});
        }
        benchmark::DoNotOptimize(quads.data());
    }
    // The nodes below the root; the root writes a quad as well, so a frame holds 501.
    state.counters["widgets"] = 500;
}
BENCHMARK(BM_BareRectLoop)->Unit(benchmark::kMicrosecond);
constexpr int kListRows = 500;
constexpr float kRowHeight = 120.0f;
constexpr float kRowGap = 10.0f;
constexpr glm::vec2 kViewSize{1000.0f, 1800.0f};

std::string RowName(int i)
{
    return "Player " + std::to_string(i);
}

// The numbers repeat after 300 rows (row 300 gives 0 again, like row 0), so 500 rows share 300
// different score strings.
std::string RowScore(int i)
{
    return std::to_string(i * 37 % 300) + " pins";
}

// The widget tree for BM_UiScrollList500: 500 rows of three widgets each. Sizes and label
// positions must agree with the arithmetic in BM_BareScrollList500, or the two stop drawing the
// same list.
struct ScrollList500
{
    Runtime runtime;
    ui::UiSystem ui;
    ui::ScrollView* scroll = nullptr;

    ScrollList500()
    {
        ui.SetWindowSize(glm::vec2(ui::kDefaultWindowWidth, ui::kDefaultWindowHeight));
        SceneObject* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<ui::CanvasScaler>();
        canvas->AddComponent<ui::Canvas>();
        scroll = ui::CreateScrollView("List", canvas, kViewSize, 0.0f);
        SceneObject& content = scroll->GetContent()->GetSceneObject();
        auto* column = content.AddComponent<ui::VerticalLayoutGroup>();
        column->spacing = kRowGap;
        column->controlChildWidth = true;
        column->fitContentHeight = true;
        for (int i = 0; i < kListRows; ++i)
        {
            SceneObject* row = ui::CreateWidget("Row", &content, {1000, kRowHeight});
            row->AddComponent<ui::Image>()->SetColor(render::Color(0.2f, 0.25f, 0.3f, 1.0f));
            for (const bool score : {false, true})
            {
                SceneObject* label = ui::CreateWidget(score ? "Score" : "Name", row, {600, 50});
                ui::RectOf(*label).SetAnchoredPosition({-100, score ? -25.0f : 25.0f});
                auto* text = label->AddComponent<ui::Text>();
                text->SetText(score ? RowScore(i) : RowName(i));
                // Together with wrapping off this keeps a label to one line, as the bare loop
                // draws exactly one line image per label.
                text->SetOverflow(ui::TextOverflow::Ellipsis);
                text->SetWrap(false);
            }
        }
        runtime.Tick(0.016);
    }
};

// Moves 37 units a frame and wraps at 500 * 130 - 1800 = 63200: frame 1708 gives 63196, frame 1709
// gives 33. As 37 does not divide the 130 units from row to row, the rows cut by the view's edges
// keep changing.
float ScrollOffset(int64_t frame)
{
    const float range = float(kListRows) * (kRowHeight + kRowGap) - kViewSize.y;
    return std::fmod(float(frame) * 37.0f, range);
}

void BM_UiScrollList500(benchmark::State& state)
{
    ScrollList500 scene;
    std::unique_ptr<render::TextCache> text;
    if (std::filesystem::exists(kFont))
        text = std::make_unique<render::TextCache>(kFont);
    scene.ui.SetTextCache(text.get());
    render::DrawList2D list;
    int64_t frame = 0;
    for (auto _ : state)
    {
        // Set before Draw so that the layout pass sees the new offset; consecutive frames never
        // share one.
        scene.scroll->GetContent()->SetAnchoredPosition({0.0f, ScrollOffset(frame++)});
        list.Clear();
        scene.ui.Draw(list);
        if (text)
            text->EndFrame();
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["rows"] = kListRows;
    // A quad is two triangles, six indices.
    state.counters["quads"] = static_cast<double>(list.Indices().size() / 6);
    state.SetLabel(text ? "with_text" : "no_text");
}
BENCHMARK(BM_UiScrollList500)->Unit(benchmark::kMicrosecond);

// The same list without a scene graph: rows and labels placed by arithmetic, culled against the
// view and written as quads; the labels' lines come from the text cache.
void BM_BareScrollList500(benchmark::State& state)
{
    std::unique_ptr<render::TextCache> text;
    if (std::filesystem::exists(kFont))
        text = std::make_unique<render::TextCache>(kFont);
    // Built ahead of the loop so that string formatting is not timed.
    std::vector<std::string> names;
    std::vector<std::string> scores;
    for (int i = 0; i < kListRows; ++i)
    {
        names.push_back(RowName(i));
        scores.push_back(RowScore(i));
    }
    struct Quad
    {
        glm::vec2 corners[4];
        glm::vec4 color;
        const render::Image* image;
    };
    std::vector<Quad> quads;
    const float scale = 0.5f;                                             // canvas units to pixels
    // Centres the view on the canvas: (40, 60) to (1040, 1860).
    const glm::vec2 viewMin = (glm::vec2(1080, 1920) - kViewSize) * 0.5f; // canvas, y up
    const glm::vec2 viewMax = viewMin + kViewSize;
    int64_t frame = 0;
    render::TextStyle style;
    style.pixelSize = 18; // 36 units
    for (auto _ : state)
    {
        quads.clear();
        const float offset = ScrollOffset(frame++);
        for (int i = 0; i < kListRows; ++i)
        {
            // A growing offset moves the rows up, as it does for the scroll view's content. At
            // offset 0, row 0 spans 1740 to 1860.
            const float top = viewMax.y + offset - float(i) * (kRowHeight + kRowGap);
            const glm::vec2 lo(viewMin.x, top - kRowHeight);
            const glm::vec2 hi(viewMax.x, top);
            // Drops only rows wholly outside; one cut by an edge is written in full, not clipped.
            // At offset 0, row 13 (50 to 170) stays and row 14 (top at 40) goes, leaving 14 rows
            // and 42 quads. Using continue rather than break means the remaining rows are still
            // tested.
            if (hi.y < viewMin.y || lo.y > viewMax.y)
                continue;
            // Takes the corners by value: scaling them here must not change lo and hi, which are
            // needed again for the centre.
            const auto quad = [&](glm::vec2 a, glm::vec2 b, const render::Image* image)
            {
                a *= scale;
                b *= scale;
                quads.push_back({{{a.x, 960 - b.y}, {b.x, 960 - b.y}, {b.x, 960 - a.y}, {a.x, 960 - a.y}},
                                 glm::vec4(1),
                                 image});
            };
            quad(lo, hi, nullptr);
            const glm::vec2 centre = (lo + hi) * 0.5f;
            for (const bool score : {false, true})
            {
                const glm::vec2 c = centre + glm::vec2(-100.0f, score ? -25.0f : 25.0f);
                // The quad keeps a bare pointer and does not own the image; it is null when there
                // is no cache.
                const render::Image* line =
                    text ? text->LineImage(text->DefaultFont(), style.pixelSize,
                                           score ? scores[size_t(i)] : names[size_t(i)])
                               .get()
                         : nullptr;
                // The label's full 600x50 box, whatever the length of its text. In row 0 at offset
                // 0 the name covers y 1800 to 1850 and the score 1750 to 1800.
                quad(c - glm::vec2(300, 25), c + glm::vec2(300, 25), line);
            }
        }
        if (text)
            text->EndFrame();
        benchmark::DoNotOptimize(quads.data());
    }
    state.counters["rows"] = kListRows;
    state.counters["quads"] = static_cast<double>(quads.size());
    state.SetLabel(text ? "with_text" : "no_text");
}
BENCHMARK(BM_BareScrollList500)->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace zorvo

BENCHMARK_MAIN();
