#include "platform/codecs/picture_rows.h"

#include "platform/codecs/picture_decoder.h"

namespace codecs {

namespace {

// The whole picture decoded first, then handed out row by row.
class DecodedRows final : public PictureRows {
public:
    explicit DecodedRows(Image image) : image_(std::move(image)) {}

    int width() const override { return image_.width; }
    int height() const override { return image_.height; }
    bool next(std::uint8_t* bgr) override
    {
        if (row_ >= image_.height) return false;
        const std::uint8_t* from = image_.bgra.data() + static_cast<std::size_t>(row_++) * image_.width * 4;
        for (int x = 0; x < image_.width; ++x, from += 4, bgr += 3) {
            bgr[0] = from[0];
            bgr[1] = from[1];
            bgr[2] = from[2];
        }
        return true;
    }

private:
    Image image_;
    int row_ = 0;
};

}  // namespace

std::unique_ptr<PictureRows> openPictureRows(std::span<const std::uint8_t> bytes)
{
    Image image = decodePicture(bytes);
    if (image.empty()) return nullptr;
    return std::make_unique<DecodedRows>(std::move(image));
}

}  // namespace codecs
