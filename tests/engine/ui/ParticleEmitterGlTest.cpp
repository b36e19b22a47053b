// Particles drawn into a real frame: each live particle is its image at its place, with the
// alpha of its age.
#include "engine/ui/ParticleEmitter.h"

#include <cstring>

#include "../../Utilities/GlTestWindow.h"

using namespace gltest;

class ParticleEmitterGlTest : public GlWindowTest {};

TEST_F(ParticleEmitterGlTest, LiveParticlesDrawTheirImageWithTheirAlpha)
{
    for (bool gl2 : {true, false}) {
        const char* path = gl2 ? "OpenGL 2.0" : "OpenGL 1";
        ASSERT_TRUE(UsePath(gl2));
        // The texels are set byte by byte with memcpy, so they lie in memory as red, green, blue,
        // alpha on any byte order.
        uint32_t pixels[16];
        const uint8_t green[4] = {0, 255, 0, 255};
        for (uint32_t& p : pixels)
            std::memcpy(&p, green, 4);
        TextureRecord texture;
        texture.id = PixelBuffer(pixels, 4, 4).CreateTexture();
        texture.width = 40;  // drawn 40 x 40
        texture.height = 40;

        ParticleEmitter emitter;
        emitter.images[0] = CreateQuadImage(&texture, 0, 0, 40, 40, 0, 0, 1, 1, 1, 1, 1, 1, 0);
        emitter.lifespan = 1.0f;
        // The pool is filled by hand, so no script or random draw decides where a particle stands
        // or how old it is. With a lifespan of 1, life is also the fraction still left.
        emitter.pool.assign(3, Particle());
        emitter.pool[0].alive = true;  // new: full alpha
        emitter.pool[0].x = 100;
        emitter.pool[0].y = 100;
        emitter.pool[0].life = 1.0f;
        emitter.pool[1].alive = true;  // half its life: alpha 0.5
        emitter.pool[1].x = 200;
        emitter.pool[1].y = 100;
        emitter.pool[1].life = 0.5f;
        emitter.pool[2].alive = false;  // dead: not drawn
        emitter.pool[2].x = 300;
        emitter.pool[2].y = 100;
        emitter.pool[2].life = 1.0f;

        BeginFrame(nullptr, false);
        emitter.Draw();
        // The quad runs from 0 to 40, so a particle at x = 100 covers 100 to 140: 120 is its
        // middle and 145 lies 5 past its right edge. The half and dead samples sit 20 inside their
        // particles in the same way.
        Rgba full = Pixel(120, 120), half = Pixel(220, 120), dead = Pixel(320, 120), beside = Pixel(145, 120);
        EXPECT_TRUE(Near(full, 0, 255, 0)) << path << Describe(full);
        // Green 255 at alpha 0.5 over black is 127.5, hence 128 with a tolerance of 4.
        EXPECT_TRUE(Near(half, 0, 128, 0, 4)) << path << Describe(half);
        EXPECT_TRUE(Near(dead, 0, 0, 0)) << path << Describe(dead);
        EXPECT_TRUE(Near(beside, 0, 0, 0)) << path << Describe(beside);
        // Draw must pop each matrix it pushes, or whatever is drawn next would be displaced.
        EXPECT_EQ(GetMatrixDepth(), 0);
        ReleaseShaderProgram();
    }
}
