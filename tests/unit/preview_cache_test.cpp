#include <gtest/gtest.h>

#include "codecs/preview_cache.h"
#include "fixtures.h"

using text::Bytes;

namespace {

using codecs::Preview;
using codecs::PreviewCache;

TEST(PreviewCacheTest, TheFileTheUpcomingBoxShowedIsNotDecodedAgainForTheCurrentBox)
{
    PreviewCache cache;
    const Bytes files[] = {fixture("w1.bmp"), fixture("w2.bmp"), fixture("w3.bmp"), fixture("w4.bmp")};
    Preview upcoming = cache.preview(files[0], 186, 114);
    ASSERT_TRUE(upcoming && !upcoming->empty());
    EXPECT_EQ(upcoming->width, 186);
    EXPECT_EQ(upcoming->height, 114);
    // Each rotation step: the upcoming box gets the next file, then the current box the file the
    // upcoming box showed, which must be the very preview made for it.
    for (int step = 1; step < 8; ++step) {
        const Preview before = upcoming;
        upcoming = cache.preview(files[step % 4], 186, 114);
        EXPECT_NE(upcoming, before);
        EXPECT_EQ(cache.preview(files[(step - 1) % 4], 186, 114), before) << step;
    }
}

TEST(PreviewCacheTest, AnotherSizeOrAnyOtherByteMakesANewPreview)
{
    PreviewCache cache;
    const Bytes file = fixture("w1.bmp");
    const Preview shown = cache.preview(file, 186, 114);
    const Preview small = cache.preview(file, 93, 90);
    EXPECT_NE(small, shown);
    EXPECT_EQ(small->width, 93);

    Bytes touched = file;
    touched.back() ^= 0xFF;  // one colour byte of the last pixel
    EXPECT_NE(cache.preview(touched, 186, 114), shown);
    EXPECT_EQ(cache.preview(file, 186, 114), shown);

    const Preview nothing = cache.preview(Bytes{}, 186, 114);
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(nothing->empty());
}

}  // namespace
