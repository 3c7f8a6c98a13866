#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace sw::render {

// An RGBA picture, 8 bits a channel, rows from the top.
class Image {
  public:
    Image() = default;
    Image(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height * 4)) {}

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] bool empty() const { return pixels_.empty(); }
    [[nodiscard]] std::uint8_t* data() { return pixels_.data(); }
    [[nodiscard]] const std::uint8_t* data() const { return pixels_.data(); }
    /// 0 … 1 per channel; x from the left, y from the top.
    [[nodiscard]] glm::vec4 pixel(int x, int y) const;

    /// Turns rows that came bottom-up (as the graphics API reads them) the right way.
    void flipVertically();
    /// False with a reason when the file cannot be written.
    bool writePng(const std::string& path, std::string& problem) const;
    /// An empty image with a reason when the file is missing or not a picture.
    static Image readPng(const std::string& path, std::string& problem);

  private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace sw::render
