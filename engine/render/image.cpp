/*
 * Holds the pixel work of an RGBA image: clamped reads, turning the rows over, and PNG files
 * through stb. The two IMPLEMENTATION macros make this the place where stb's functions are
 * defined, so no other source file of the program may define them.
 */
#include "engine/render/image.h"

#include <algorithm>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#include <stb_image_write.h>

namespace sw::render {

glm::vec4 Image::pixel(int x, int y) const {
    // Coordinates outside read the nearest edge pixel. The image must not be empty, as there is no
    // pixel to clamp to.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[static_cast<std::size_t>((y * width_ + x) * 4)];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Image::flipVertically() {
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from both ends inwards; with five rows, 0 and 4 then 1 and 3 change places and
    // row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = &pixels_[static_cast<std::size_t>(y) * row];
        std::uint8_t* b = &pixels_[static_cast<std::size_t>(height_ - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

bool Image::writePng(const std::string& path, std::string& problem) const {
    if (empty()) {
        problem = "nothing to write to " + path;
        return false;
    }
    if (stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) == 0) {
        problem = "cannot write " + path;
        return false;
    }
    return true;
}

Image Image::readPng(const std::string& path, std::string& problem) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds, which the copy below counts on;
    // n receives the file's own channel count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (data == nullptr) {
        problem = "cannot read " + path + ": " + stbi_failure_reason();
        return {};
    }
    Image out(w, h);
    std::memcpy(out.data(), data, static_cast<std::size_t>(w * h * 4));
    // The pixels were copied into `out`, and stb's buffer has to go back through stb.
    stbi_image_free(data);
    return out;
}

}  // namespace sw::render
