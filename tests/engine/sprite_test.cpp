/*
 * Checks what a sprite shows and what the texture cache keeps, using a fake loader that knows a
 * few picture sizes and lists every path it is asked for. The length of that list tells a cache
 * hit from a fresh read. Some tests ask a sprite for its four vertices directly; others add it to
 * a running scene, step one frame and look at the quads a recording renderer received.
 */
#include "engine/sprite.h"
#include "engine_fixture.h"

namespace engine::test {
namespace {

class SpriteTest : public EngineTest {
protected:
    // The base set-up goes first: it resets the director and installs the fake loader, and the
    // pictures and the asset root must apply to that fresh state.
    void SetUp() override {
        EngineTest::SetUp();
        textures.add("big.png", 200, 100);
        textures.add("small.png", 50, 40);
        textures.add("/abs/pic.png", 8, 8);
        director().getTextureCache().setAssetRoot("");
    }
};

TEST_F(SpriteTest, SizeComesFromThePictureAndTheCacheLoadsEachNameOnce) {
    auto a = Sprite::create("big.png");
    auto b = Sprite::create("big.png");
    EXPECT_EQ(a->getContentSize(), Size(200, 100));
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(textures.loads.size(), 1u);
    EXPECT_EQ(a->getAnchorPoint(), Point(0.5f, 0.5f));
    director().getTextureCache().removeAll();
    EXPECT_EQ(a->getTexture()->getPixelWidth(), 200); // the sprite keeps what it holds
    // Sprites a and b still hold the old texture, yet the emptied cache does not find it through
    // them, so this create reads the file a second time.
    Sprite::create("big.png");
    EXPECT_EQ(textures.loads.size(), 2u); // read again after emptying
}

// Over its budget, a scene that goes takes with it the pictures nothing else shows, oldest use first.
TEST_F(SpriteTest, OverItsBudgetTheCacheDropsPicturesNoSceneHoldsWhenASceneGoes) {
    auto& cache = director().getTextureCache();
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) textures.add(name, 100, 100); // 40,000 bytes each
    // Two pictures fit (80,000 bytes) and three do not (120,000), so the first scene alone is
    // already over budget.
    cache.setBudget(90'000);
    auto first = Scene::create();
    for (const char* name : {"a.png", "b.png", "c.png"}) first->addChild(Sprite::create(name));
    director().runWithScene(first);
    director().step(kFrame);
    EXPECT_EQ(cache.size(), 3u); // over budget, but all in use
    // Gives up the test's own reference. While it lived, the replaced scene and its sprites would
    // go on holding the three pictures.
    first = nullptr;

    (void)cache.addImage("b.png"); // used again: the newest of the three
    auto second = Scene::create();
    second->addChild(Sprite::create("d.png"));
    director().replaceScene(second);
    // The swap happens in this step. With d loaded the cache holds 160,000 bytes; dropping a
    // leaves 120,000, dropping c leaves 80,000, which is within 90,000, so b is spared.
    director().step(kFrame);
    // a and c went (a first: the oldest), b fits beside d.
    EXPECT_EQ(cache.bytes(), 80'000u);
    EXPECT_FALSE(cache.textureForKey("a.png"));
    EXPECT_FALSE(cache.textureForKey("c.png"));
    EXPECT_TRUE(cache.textureForKey("b.png"));
    EXPECT_TRUE(cache.textureForKey("d.png"));
    const auto loads = textures.loads.size();
    (void)cache.addImage("a.png");
    EXPECT_EQ(textures.loads.size(), loads + 1); // read again

    // The cache now holds a, b and d, 120,000 bytes. No scene shows a or b, so a budget still in
    // force would have dropped something at the next swap.
    cache.setBudget(0); // no budget: everything stays
    director().replaceScene(Scene::create());
    director().step(kFrame);
    EXPECT_EQ(cache.size(), 3u);
}

TEST_F(SpriteTest, NamesResolveUnderTheAssetRootUnlessAbsolute) {
    auto& cache = director().getTextureCache();
    cache.setAssetRoot("/assets");
    EXPECT_EQ(cache.pathFor("a.png"), "/assets/a.png");
    textures.add("/assets/a.png", 3, 3);
    auto a = Sprite::create("a.png");
    EXPECT_EQ(textures.loads.back(), "/assets/a.png");
    // The loader was given the full path, so the short name read back here is the cache's key and
    // not the file's location.
    EXPECT_EQ(a->getTexture()->getName(), "a.png"); // named by the key it was asked for
    EXPECT_EQ(cache.pathFor("/abs/pic.png"), "/abs/pic.png");
    EXPECT_EQ(Sprite::create("/abs/pic.png")->getContentSize(), Size(8, 8));
}

TEST_F(SpriteTest, MissingPictureLogsOneLineAndGivesAnEmptySprite) {
    auto s = Sprite::create("nowhere.png");
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    // A failed load still gives the sprite a texture object, an empty one, so callers can read it
    // without a null check.
    EXPECT_TRUE(s->getTexture()->empty());
    const auto lines = logLines();
    // Stops the test here on a wrong count, since lines[0] below needs an entry.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("nowhere.png"), std::string::npos);
    RecordingRenderer renderer;
    director().setRenderer(&renderer);
    runEmptyScene()->addChild(s);
    director().step(kFrame);
    EXPECT_TRUE(renderer.quads.empty());
}

TEST_F(SpriteTest, TextureSwapKeepsTheRectangleUnlessAskedForTheNewSize) {
    auto s = Sprite::create("small.png");
    // Without a size mode the sprite keeps its 50 × 40 rectangle, although the new picture is 200
    // × 100.
    s->setTexture("big.png");
    EXPECT_EQ(s->getContentSize(), Size(50, 40));
    EXPECT_EQ(s->getTexture()->getName(), "big.png");
    s->setTexture("big.png", SizeMode::TakeNew);
    EXPECT_EQ(s->getContentSize(), Size(200, 100));
    s->setTexture(director().getTextureCache().addImage("small.png"), SizeMode::Keep);
    EXPECT_EQ(s->getContentSize(), Size(200, 100));
}

TEST_F(SpriteTest, QuadCoversTheRegionWithFlippedCoordinates) {
    // The rectangle is in picture pixels with y down from the top: x 100 to 200 of 200 gives u 0.5
    // to 1, and y 0 to 50 of 100 gives v 0 to 0.5.
    auto s = Sprite::create("big.png", Rect(100, 0, 100, 50)); // the top-right quarter
    EXPECT_EQ(s->getContentSize(), Size(100, 50));
    s->setAnchorPoint({0, 0});
    Vertex v[4];
    ASSERT_TRUE(s->quad(AffineTransform::identity(), 255, v));
    EXPECT_EQ(v[0].position, Point(0, 0));
    EXPECT_EQ(v[2].position, Point(100, 50));
    EXPECT_FLOAT_EQ(v[0].u, 0.5f); // bottom-left corner of the picture region
    EXPECT_FLOAT_EQ(v[0].v, 0.5f);
    EXPECT_FLOAT_EQ(v[2].u, 1.0f); // top-right
    EXPECT_FLOAT_EQ(v[2].v, 0.0f);
    s->setFlipX(true);
    ASSERT_TRUE(s->quad(AffineTransform::identity(), 255, v));
    // A flip mirrors the positions and leaves the texture coordinates alone: the corner at x 0
    // moves to x 100 and still carries u 0.5.
    EXPECT_EQ(v[0].position, Point(100, 0)); // the picture's left edge now on the right
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
}

TEST_F(SpriteTest, AKeptRectangleLargerThanTheNewPictureDrawsOnlyThePicture) {
    auto s = Sprite::create("big.png");
    s->setAnchorPoint({0, 0});
    s->setTexture("small.png"); // 50 × 40 inside a kept 200 × 100 rectangle
    Vertex v[4];
    ASSERT_TRUE(s->quad(AffineTransform::identity(), 255, v));
    // The picture hangs from the top of the 100-high rectangle, so its bottom edge is at 100 - 40
    // = 60.
    EXPECT_EQ(v[0].position, Point(0, 60)); // top-left aligned, y up
    EXPECT_EQ(v[2].position, Point(50, 100));
    // The quad shrinks to the picture, so u ends at 1; stretched over the kept width it would have
    // reached 200 / 50 = 4.
    EXPECT_FLOAT_EQ(v[2].u, 1.0f);
}

TEST_F(SpriteTest, ColourTintAndOpacityReachTheVertices) {
    auto s = Sprite::create("small.png");
    s->setColor({10, 20, 30});
    s->setOpacity(40);
    RecordingRenderer renderer;
    director().setRenderer(&renderer);
    runEmptyScene()->addChild(s);
    director().step(kFrame);
    ASSERT_EQ(renderer.quads.size(), 1u);
    // The colour bytes arrive as they were set, not scaled by the opacity, which travels
    // separately as alpha.
    EXPECT_EQ(renderer.quads[0].vertices[3].color, (Color4B{10, 20, 30, 40}));
    EXPECT_EQ(renderer.quads[0].texture, "small.png");
}

} // namespace
} // namespace engine::test
