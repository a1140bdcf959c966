// The lane's look: its meshes are well formed and of regulation size, its pictures paint what a
// lane shows, and the look loads the pictures only when asked (headless lanes carry none).

#include "engine/render/Image.h"
#include "engine/render/MeshData.h"
#include "game/lane/LaneMeshes.h"
#include "game/lane/LanePictures.h"
#include "game/lane/LaneRegulation.h"
#include "game/lane/ZorvoLaneLook.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace
{
using namespace zorvo;
namespace R = LaneRegulation;
using render::Color;
using render::Image;
using render::MeshData;

// The mesh tests build geometry in memory and check its indices, normals and bounds; the picture
// tests paint images and sample single pixels, turning metres along the pin or lane into rows.
// Brightness, the plain mean of the three channels, lets them tell dark paint from light wood
// without fixing exact colours. The last test works on the materials shared by the whole process,
// and its first checks hold only as long as no other test has loaded the pictures.
float Brightness(Color c)
{
    return (c.r + c.g + c.b) / 3.0f;
}

// Signed volume by the divergence theorem; positive when faces wind outwards.
float SignedVolume(const MeshData& mesh)
{
    // Terms of opposite sign largely cancel when the origin lies outside the mesh, so the sum is
    // kept in double to save the digits that remain.
    double volume = 0.0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        // Each triangle spans a tetrahedron with the origin. For corners on the x, y and z axes at
        // distance 1 the term is 1/6; swapping two corners makes it -1/6, which is how reversed
        // winding shows.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return float(volume);
}

TEST(LaneMeshes, AreWellFormedAndThePinEnclosesItsVolume)
{
    struct Case
    {
        const char* name;
        std::function<MeshData()> make;
        // Only a closed mesh has a volume that does not depend on where the origin lies, so the
        // open lane and gutter skip that check.
        bool closed;
    };
    const Case cases[] = {
        {"pin", [] { return LaneMeshes::PinMesh(); }, true},
        {"lane", [] { return LaneMeshes::LaneSurfaceMesh(-R::ApproachLength, R::PitEdge); }, false},
        {"gutter", [] { return LaneMeshes::GutterMesh(0.5f, 0.7f, 0.0f, 10.0f); }, false},
    };
    for (const Case& c : cases)
    {
        const MeshData mesh = c.make();
        // These are assertions, not expectations, because SignedVolume uses the indices unchecked:
        // a bad index has to end the test before it is used.
        ASSERT_FALSE(mesh.indices.empty()) << c.name;
        ASSERT_EQ(mesh.indices.size() % 3, 0u) << c.name;
        for (const uint32_t i : mesh.indices)
            ASSERT_LT(i, mesh.vertices.size()) << c.name;
        for (const render::MeshVertex& v : mesh.vertices)
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << c.name;
        if (c.closed)
        {
            EXPECT_GT(SignedVolume(mesh), 0.0f) << c.name << " winds outwards";
        }
    }
    const MeshData lane = LaneMeshes::LaneSurfaceMesh(-R::ApproachLength, R::PitEdge);
    // The foul line is z = 0, so the approach reaches into negative z and the lane runs to the pit
    // edge in positive z.
    EXPECT_NEAR(lane.BoundsMin().z, -R::ApproachLength, 1e-4f);
    EXPECT_NEAR(lane.BoundsMax().z, R::PitEdge, 1e-4f);
    EXPECT_NEAR(lane.BoundsMax().x - lane.BoundsMin().x, R::LaneWidth, 1e-4f);
}

TEST(LaneMeshes, PinHasRegulationHeightAndWidth)
{
    const MeshData pin = LaneMeshes::PinMesh(64);
    const glm::vec3 min = pin.BoundsMin();
    const glm::vec3 max = pin.BoundsMax();
    EXPECT_NEAR(min.y, 0.0f, 1e-5f);
    EXPECT_NEAR(max.y, R::PinHeight, 1e-4f);
    // The width gets 1 mm of tolerance against 0.1 mm for the height, since a ring made of flat
    // facets can fall slightly short of the true circle.
    EXPECT_NEAR(max.x - min.x, R::PinMaxDiameter, 0.001f);
    EXPECT_NEAR(max.z - min.z, R::PinMaxDiameter, 0.001f);
}

TEST(LaneMeshes, GutterIsATroughBelowTheLaneFacingUp)
{
    const MeshData gutter = LaneMeshes::GutterMesh(0.527f, 0.762f, 0.0f, 19.0f);
    EXPECT_NEAR(gutter.BoundsMin().y, -R::GutterTroughDepth, 1e-4f);
    EXPECT_NEAR(gutter.BoundsMax().y, 0.0f, 1e-5f);
    // The lowest vertex lies mid-trough and its normal points straight up.
    const render::MeshVertex* lowest = &gutter.vertices.front();
    // The strict comparison keeps the first of several equally low vertices; the bottom of the
    // trough repeats along its length, so ties are expected.
    for (const render::MeshVertex& v : gutter.vertices)
        if (v.position.y < lowest->position.y)
            lowest = &v;
    // A normal with y above 0.99 leans less than about 8 degrees from vertical. One facing down
    // would be negative.
    EXPECT_GT(lowest->normal.y, 0.99f);
}

TEST(PinSpots, FormTheTriangleAtTheRegulationSpacing)
{
    // The array is in pin order from zero, so spots[6] is pin 7 and spots[9] is pin 10.
    const auto spots = R::PinSpots();
    EXPECT_FLOAT_EQ(spots[0].z, R::HeadPinDistance);
    EXPECT_FLOAT_EQ(spots[0].x, 0.0f);
    EXPECT_LT(spots[6].x, 0.0f) << "pin 7 is on the bowler's left";
    EXPECT_GT(spots[9].x, 0.0f) << "pin 10 is on the bowler's right";
    for (size_t i = 0; i < spots.size(); ++i)
    {
        float nearest = 1e9f;
        for (size_t j = 0; j < spots.size(); ++j)
            if (i != j)
                nearest = std::min(nearest, glm::distance(spots[i], spots[j]));
        // Testing each pin's nearest neighbour proves two things at once: no two pins stand closer
        // than the spacing, and no pin stands apart from the others.
        EXPECT_NEAR(nearest, R::PinSpacing, 1e-4f) << "pin " << i + 1;
    }
}

TEST(LanePictures, PinStripesAreRedOnTheNeckAndWhiteElsewhere)
{
    const Image image = LanePictures::PinStripes(256);
    // Row 0 is the foot of the pin and rows rise with height. On a pin 0.381 m tall, 0.2 m falls
    // on row 134 of 256.
    const auto rowAt = [&](float height) { return int(height / R::PinHeight * 256.0f); };
    for (const LaneMeshes::Band& band : LaneMeshes::PinStripeBands())
    {
        // Sampled at the middle of the band, clear of its edges, where rounding to a row could
        // land on white.
        const Color c = image.Pixel(1, rowAt((band.from + band.to) * 0.5f));
        EXPECT_GT(c.r, 0.7f);
        EXPECT_LT(c.g, 0.2f);
    }
    // A stripe cannot pass as white here: with green below 0.2 the mean of the channels is at most
    // about 0.73.
    for (const float height : {0.02f, 0.11f, 0.2f, 0.33f, 0.37f})
        EXPECT_GT(Brightness(image.Pixel(1, rowAt(height))), 0.9f) << "at " << height << " m";
}

TEST(LanePictures, BoardsHaveDarkSeamsBetweenThemAndAreDeterministic)
{
    // 1 m of lane without markings, 8 pixels per board.
    const int width = LaneMeshes::BoardCount * 8;
    const Image a = LanePictures::LaneBoards(6.0f, 7.0f, width, 64);
    const Image b = LanePictures::LaneBoards(6.0f, 7.0f, width, 64);
    ASSERT_EQ(a.Width(), width);
    // Two separate paintings must agree in every byte, four per pixel, so any grain in the wood
    // has to be repeatable.
    EXPECT_TRUE(std::equal(a.Data(), a.Data() + size_t(width) * 64 * 4, b.Data()));
    float seams = 0.0f;
    float middles = 0.0f;
    // A board begins at column board * 8 and its middle lies 4 further on: 8 and 12 for board 1.
    // Board 0 is left out because its first column is the lane's edge, not a seam between two
    // boards.
    for (int board = 1; board < LaneMeshes::BoardCount; ++board)
    {
        seams += Brightness(a.Pixel(board * 8, 20));
        middles += Brightness(a.Pixel(board * 8 + 4, 20));
    }
    // Both sums have the same number of terms, so this compares averages: seams must be at least
    // 15 percent darker.
    EXPECT_LT(seams, middles * 0.85f);
    const Color wood = a.Pixel(4, 30);
    EXPECT_GT(wood.r, wood.g);
    EXPECT_GT(wood.g, wood.b);
}

TEST(LanePictures, BoardsPaintTheFoulLineAndTheCentreArrow)
{
    const int width = LaneMeshes::BoardCount * 8;
    // 1 cm per row around the foul line.
    const Image foul = LanePictures::LaneBoards(-0.5f, 0.5f, width, 100);
    // Row 50 begins at z = 0, on the line; row 20 lies 30 cm before it, on bare approach.
    EXPECT_LT(Brightness(foul.Pixel(width / 2, 50)), 0.3f);
    EXPECT_GT(Brightness(foul.Pixel(width / 2, 20)), 0.5f);
    // The centre arrow (board 20) points down the lane with its tip at 16 ft.
    const Image arrows = LanePictures::LaneBoards(4.7f, 4.9f, width, 200);
    // An odd number of boards puts this column in the middle of the centre one: 39 boards give
    // 156, which is 19 whole boards and 4 pixels.
    const int centre = width / 2;
    // The 20 cm are spread over 200 rows, 1 mm each. Row 100 is z = 4.80 and row 190 is z = 4.89,
    // either side of the tip at 4.877.
    EXPECT_LT(Brightness(arrows.Pixel(centre, 100)), 0.35f) << "inside the arrow, 7.7 cm before its tip";
    EXPECT_GT(Brightness(arrows.Pixel(centre, 190)), 0.5f) << "past the tip";
}

// One process-wide switch: without it the materials carry no pictures; with it they carry the
// generated ones, read from the build's files with their sampling.
TEST(ZorvoLaneLook, MaterialsCarryPicturesOnlyOnceTheyAreLoaded)
{
    ASSERT_FALSE(ZorvoLaneLook::HasPictures()) << "nothing in this test binary loads them first";
    EXPECT_EQ(ZorvoLaneLook::GetMaterials().wood->texture, nullptr);
    EXPECT_EQ(ZorvoLaneLook::GetMaterials().pin->texture, nullptr);
    EXPECT_TRUE(ZorvoLaneLook::LoadPictures()) << "the build generated every picture";
    const ZorvoLaneLook::Materials& looks = ZorvoLaneLook::GetMaterials();
    ASSERT_NE(looks.wood->texture, nullptr);
    EXPECT_EQ(looks.wood->texture->Width(), 512);
    EXPECT_TRUE(looks.wood->texture->sampling.mipmaps);
    // The full-size picture is not counted. From 2048 it takes 11 halvings to reach 1, which makes
    // 12 levels with the 2048 one.
    EXPECT_EQ(looks.wood->texture->MipLevels().size(), 12u) << "the chain comes made: 256x2048 down to 1x1";
    ASSERT_NE(looks.ball->texture, nullptr);
    EXPECT_TRUE(looks.ball->texture->sampling.repeat);
    ASSERT_NE(looks.pin->texture, nullptr);
    // The file holds what the code makes.
    const Image made = LanePictures::PinStripes();
    // The heights must agree before the bytes are compared, or the comparison could run past the
    // end of the loaded picture.
    ASSERT_EQ(looks.pin->texture->Height(), made.Height());
    EXPECT_TRUE(std::equal(made.Data(), made.Data() + size_t(made.Width()) * made.Height() * 4,
                           looks.pin->texture->Data()));
}
} // namespace
