#include "codecs/picture_rows.h"

#include <new>
#include <vector>

#include "codecs/readers.h"

namespace codecs {

namespace {

class ConvertedRows final : public PictureRows {
public:
    explicit ConvertedRows(std::unique_ptr<detail::RowSource> source)
        : source_(std::move(source)), row_(static_cast<std::size_t>(source_->width()) * 4)
    {
    }

    int width() const override { return source_->width(); }
    int height() const override { return source_->height(); }

    bool next(std::uint8_t* bgr) override
    {
        try {
            if (!source_->next(row_.data())) return false;
        } catch (const std::bad_alloc&) {
            return false;
        }
        const std::uint8_t* from = row_.data();
        for (int x = 0; x < source_->width(); ++x, from += 4, bgr += 3) {
            bgr[0] = detail::overWhite(from[0], from[3]);
            bgr[1] = detail::overWhite(from[1], from[3]);
            bgr[2] = detail::overWhite(from[2], from[3]);
        }
        return true;
    }

private:
    std::unique_ptr<detail::RowSource> source_;
    std::vector<std::uint8_t> row_;
};

}  // namespace

std::unique_ptr<PictureRows> openPictureRows(std::span<const std::uint8_t> bytes)
{
    try {
        auto source = detail::openPicture(bytes, {.fullSizeOnly = true});
        if (!source) return nullptr;
        return std::make_unique<ConvertedRows>(std::move(source));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace codecs
