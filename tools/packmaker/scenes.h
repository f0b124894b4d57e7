// The sample pictures of the picture pack, each drawn from nothing but code and a seed.
#pragma once

#include "canvas.h"

namespace packmaker {

// Wallpaper-sized scenes.
Canvas dawnMountains(int width, int height);  // layered ridges in morning mist
Canvas sunsetLake(int width, int height);     // a still lake mirroring a sunset sky
Canvas starryHills(int width, int height);    // the Milky Way over dark hills and a lit cabin
Canvas softBokeh(int width, int height);      // an abstract gradient with out-of-focus lights

// Thumbnail-sized scenes.
Canvas springMeadow(int width, int height);  // green hills, blue sky, a few clouds
Canvas moonlitSea(int width, int height);    // a full moon over the sea

}  // namespace packmaker
