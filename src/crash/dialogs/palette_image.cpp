/*
 * Turns a 32-bit blue-green-red-unused bitmap into a palette image and writes that image as a PNG.
 * ReduceToPalette groups pixels by colour with low bits cut off, trying coarser cuts until no more
 * than 256 groups remain, and gives each group the average of its pixels. EncodePng then packs the
 * palette and the row-ordered indices into IHDR, PLTE, IDAT and IEND chunks. It uses zlib for both
 * the deflate stream and the chunk checksums.
 */
#include "crash/dialogs/palette_image.h"

#include <zlib.h>

#include <stdexcept>
#include <unordered_map>

namespace tessalo {
namespace {

// Packs the three channel values into one 24-bit map key, with red in the highest byte.
uint32_t Key(uint8_t red, uint8_t green, uint8_t blue) {
  return (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
}

// Running totals for one group. The sums are 64-bit so a large screenshot cannot overflow them,
// and the palette position is given once the group set is final.
struct TBucket {
  uint64_t red = 0;
  uint64_t green = 0;
  uint64_t blue = 0;
  uint64_t count = 0;
  uint8_t index = 0;
};

// Low bits dropped from red, green and blue; the last step leaves 3+3+2 bits, which
// can never give more than 256 buckets.
constexpr std::array<std::array<int, 3>, 6> kDroppedBits = {
    {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 6}}};

}  // namespace

TPaletteImage ReduceToPalette(const uint8_t* pixels, int width, int height, int stride) {
  TPaletteImage image;
  image.width = width;
  image.height = height;
  // Tries each cut in turn, starting from exact colours, and the first whose groups fit in 256
  // wins. For example, with 1 bit dropped, reds of 201 and 200 both fall into group value 100.
  for (const auto& dropped : kDroppedBits) {
    auto bucketOf = [&](const uint8_t* pixel) {
      return Key(pixel[2] >> dropped[0], pixel[1] >> dropped[1], pixel[0] >> dropped[2]);
    };
    std::unordered_map<uint32_t, TBucket> buckets;
    bool tooMany = false;
    for (int y = 0; y < height && !tooMany; ++y) {
      const uint8_t* row = pixels + static_cast<size_t>(y) * stride;
      for (int x = 0; x < width; ++x) {
        const uint8_t* pixel = row + 4 * x;
        TBucket& bucket = buckets[bucketOf(pixel)];
        bucket.red += pixel[2];
        bucket.green += pixel[1];
        bucket.blue += pixel[0];
        ++bucket.count;
        // Checked after each pixel, so the 257th distinct group stops the scan at once and the
        // whole map is thrown away for the next, coarser cut.
        if (buckets.size() > 256) {
          tooMany = true;
          break;
        }
      }
    }
    if (tooMany) {
      continue;
    }
    // Palette order is the map's iteration order; each group records its own position so the
    // second pass can look it up.
    for (auto& [key, bucket] : buckets) {
      bucket.index = static_cast<uint8_t>(image.palette.size());
      // Each group holds at least one pixel, so the count is never 0; integer division truncates,
      // so reds 200 and 201 average to 200.
      image.palette.push_back({static_cast<uint8_t>(bucket.red / bucket.count),
                               static_cast<uint8_t>(bucket.green / bucket.count),
                               static_cast<uint8_t>(bucket.blue / bucket.count)});
    }
    image.indices.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = pixels + static_cast<size_t>(y) * stride;
      for (int x = 0; x < width; ++x) {
        // Every key looked up here was inserted by the first pass over the same pixels, so this
        // lookup never adds a group.
        image.indices.push_back(buckets[bucketOf(row + 4 * x)].index);
      }
    }
    return image;
  }
  throw std::logic_error("colour reduction left more than 256 colours");
}

namespace {

void PutUint32(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value >> 24));
  out.push_back(static_cast<uint8_t>(value >> 16));
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

// Writes one PNG chunk: the big-endian data length, the four-letter type, the data, then a CRC-32
// over the type and data only, which is why the type's start offset is kept.
void PutChunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data) {
  PutUint32(out, static_cast<uint32_t>(data.size()));
  size_t typeStart = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + typeStart, static_cast<uInt>(out.size() - typeStart));
  PutUint32(out, static_cast<uint32_t>(crc));
}

std::vector<uint8_t> Deflated(const std::vector<uint8_t>& raw) {
  // compressBound gives the worst-case output size; compress2 writes a zlib stream at the highest
  // level, 9, and shrinks size to what it actually wrote.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(size);
  if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
    throw std::runtime_error("cannot compress the screenshot");
  }
  packed.resize(size);
  return packed;
}

}  // namespace

std::vector<uint8_t> EncodePng(const TPaletteImage& image) {
  static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> out(std::begin(kSignature), std::end(kSignature));

  std::vector<uint8_t> header;
  // The IHDR data comes to 13 bytes: width, height, then the five single-byte fields.
  PutUint32(header, static_cast<uint32_t>(image.width));
  PutUint32(header, static_cast<uint32_t>(image.height));
  header.insert(header.end(),
                {8, 3, 0, 0, 0});  // depth, palette colour, deflate, filter, no interlace
  PutChunk(out, "IHDR", header);

  // PLTE always carries 256 entries; slots beyond the image's own colours stay black (0, 0, 0).
  std::vector<uint8_t> palette(256 * 3, 0);
  for (size_t i = 0; i < image.palette.size() && i < 256; ++i) {
    palette[3 * i] = image.palette[i].red;
    palette[3 * i + 1] = image.palette[i].green;
    palette[3 * i + 2] = image.palette[i].blue;
  }
  PutChunk(out, "PLTE", palette);

  std::vector<uint8_t> rows;
  rows.reserve(static_cast<size_t>(image.width + 1) * image.height);
  // Each row gets a leading filter-type 0 byte before its indices, so a 3-by-2 image yields 2 × (1
  // + 3) = 8 bytes before deflating.
  for (int y = 0; y < image.height; ++y) {
    rows.push_back(0);
    auto row = image.indices.begin() + static_cast<ptrdiff_t>(y) * image.width;
    rows.insert(rows.end(), row, row + image.width);
  }
  PutChunk(out, "IDAT", Deflated(rows));
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace tessalo
