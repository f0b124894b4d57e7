// Small picture files kept with the tests, made once with outside tools (ImageMagick, djpeg).
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "text/text.h"

inline text::Bytes fixture(const std::string& name)
{
    std::ifstream in(std::string(JINGX_TEST_FIXTURES) + "/" + name, std::ios::binary);
    return text::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
