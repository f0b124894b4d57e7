#include "codecs/gif_lzw.h"

#include <algorithm>

namespace codecs::detail {

// Literal codes past 255 keep their low byte, as browsers take them: a colour table has at most
// 256 entries, so such an index has no colour of its own either way.
LzwReader::LzwReader(MemoryReader& input, int minimumCodeSize)
    : input_(input), minimumCodeSize_(minimumCodeSize), clearCode_(1 << minimumCodeSize), endCode_(clearCode_ + 1)
{
    for (int code = 0; code < clearCode_; ++code) {
        last_[code] = static_cast<std::uint8_t>(code);
        first_[code] = static_cast<std::uint8_t>(code);
    }
    clearTable();
}

bool LzwReader::read(std::uint8_t* indices, std::size_t count)
{
    for (std::size_t i = 0; i < count;) {
        if (pendingCount_ == 0 && !decodeString()) return false;
        while (pendingCount_ > 0 && i < count) indices[i++] = pending_[--pendingCount_];
    }
    return true;
}

bool LzwReader::skip(std::size_t count)
{
    while (count > 0) {
        if (pendingCount_ == 0 && !decodeString()) return false;
        const std::size_t dropped = std::min(pendingCount_, count);
        pendingCount_ -= dropped;
        count -= dropped;
    }
    return true;
}

void LzwReader::clearTable()
{
    nextFree_ = endCode_ + 1;
    codeBits_ = minimumCodeSize_ + 1;
    previous_ = kNoCode;
}

// Reads codes up to the next one that stands for a string, and makes that string pending. Once the
// table is full its codes stay 12 bits wide and refer to the table as it is, until a clear code.
bool LzwReader::decodeString()
{
    for (;;) {
        int code = 0;
        if (!nextCode(code)) return false;
        if (code == clearCode_) {
            clearTable();
            continue;
        }
        if (code == endCode_) return false;
        if (previous_ == kNoCode) {
            if (code > endCode_) return false;
            pushString(code);
        } else if (code < nextFree_) {
            pushString(code);
        } else if (code == nextFree_ && nextFree_ < kCodes) {
            // The code being defined by this very step: the previous string and its own first index.
            pending_[pendingCount_++] = first_[previous_];
            pushString(previous_);
        } else {
            return false;
        }
        if (previous_ != kNoCode && nextFree_ < kCodes) {
            prefix_[nextFree_] = static_cast<std::uint16_t>(previous_);
            last_[nextFree_] = pending_[pendingCount_ - 1];  // the first index of this step's string
            first_[nextFree_] = first_[previous_];
            ++nextFree_;
        }
        if (nextFree_ >= 1 << codeBits_ && codeBits_ < kLongestCode) ++codeBits_;
        previous_ = code;
        return true;
    }
}

void LzwReader::pushString(int code)
{
    while (code > endCode_) {
        pending_[pendingCount_++] = last_[code];
        code = prefix_[code];
    }
    pending_[pendingCount_++] = last_[code];
}

bool LzwReader::nextCode(int& code)
{
    while (bitCount_ < codeBits_) {
        std::uint8_t byte = 0;
        if (!nextByte(byte)) return false;
        bits_ |= std::uint32_t{byte} << bitCount_;
        bitCount_ += 8;
    }
    code = static_cast<int>(bits_ & ((1u << codeBits_) - 1));
    bits_ >>= codeBits_;
    bitCount_ -= codeBits_;
    return true;
}

// The data comes in sub-blocks of up to 255 bytes, each after its length; a length of 0 ends it.
bool LzwReader::nextByte(std::uint8_t& byte)
{
    if (blockAt_ == blockSize_) {
        std::uint8_t size = 0;
        if (dataEnded_ || input_.read(&size, 1) != 1 || size == 0 || input_.read(block_.data(), size) != size) {
            dataEnded_ = true;
            return false;
        }
        blockSize_ = size;
        blockAt_ = 0;
    }
    byte = block_[blockAt_++];
    return true;
}

}  // namespace codecs::detail
