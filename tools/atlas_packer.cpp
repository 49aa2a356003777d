// Packs PNG images into one atlas texture and writes the sprite-frame plist
// the engine's SpriteFrameCache reads; or, with --images, only cleans the
// transparent edges of single images.
//
//   atlas_packer --out DIR --name NAME [--padding N] [--max-size N] a.png b.png ...
//   atlas_packer --out DIR --images a.png b.png ...
//
// Each input becomes the frame named after its file name ("btn_play_1_n.png").
// Transparent margins are trimmed (a pixel counts when its alpha is not 0);
// frames keep `padding` transparent pixels between each other and the texture
// edge, so linear filtering never pulls in a neighbour. Writes DIR/NAME.png and
// DIR/NAME.plist; a file that cannot be read or a set that does not fit fails
// with a message naming the file.
//
// Clean edges: the renderer blends straight (not premultiplied) alpha and
// filters linearly, so a fully transparent pixel's colour still leaks into its
// visible neighbours when scaled; drawn art leaves those pixels black, which
// would give every shape a dark fringe. Fully transparent pixels therefore
// take the colour of their visible neighbours (alpha stays 0): up to 8 pixels
// out from each shape in an image, and in the atlas one pixel into the gap
// around each frame, which the padding keeps apart from the next frame.
//
// The plist (Apple XML property list, format 2), exactly as written:
//
//   <plist version="1.0"><dict>
//     <key>frames</key><dict>
//       <key>star1.png</key><dict>
//         <key>frame</key><string>{{x,y},{w,h}}</string>      trimmed rect in the texture, pixels, y down
//         <key>offset</key><string>{ox,oy}</string>           centre of the trimmed rect minus centre of
//                                                             the original image, pixels, y UP
//         <key>rotated</key><false/>                          never rotated
//         <key>sourceColorRect</key><string>{{l,t},{w,h}}</string>  trimmed rect inside the original, y down
//         <key>sourceSize</key><string>{W,H}</string>         size of the original image
//       </dict> ...
//     </dict>
//     <key>metadata</key><dict>
//       <key>format</key><integer>2</integer>
//       <key>size</key><string>{TW,TH}</string>               texture size in pixels
//       <key>textureFileName</key><string>NAME.png</string>  beside the plist
//     </dict>
//   </dict></plist>
//
// ox = l + w/2 - W/2 and oy = H/2 - (t + h/2); both are whole or half pixels.
// Frames are listed by name in sorted order, so the output is reproducible.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

namespace {

struct Frame {
    std::string name, path;
    int srcW = 0, srcH = 0;               // original size
    int left = 0, top = 0, w = 0, h = 0;  // trimmed rect inside the original
    std::vector<unsigned char> pixels;    // original RGBA
    int x = 0, y = 0;                     // place in the texture
};

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "atlas_packer: %s\n", message.c_str());
    std::exit(1);
}

// Gives fully transparent pixels the average colour of their visible (or
// already coloured) neighbours, ring by ring outwards, at most `rings` deep;
// alpha is kept. Each ring is found from the one before, so the whole image
// costs one visit per pixel.
void bleedEdges(std::vector<unsigned char>& rgba, int w, int h, int rings) {
    const size_t count = size_t(w) * h;
    std::vector<char> state(count, 0);  // 0 unknown, 1 coloured, 2 queued for the ring being built
    std::vector<size_t> ring;
    auto neighbours = [&](size_t i, auto&& visit) {
        int x = int(i % w), y = int(i / w);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = x + dx, ny = y + dy;
                if ((dx || dy) && nx >= 0 && ny >= 0 && nx < w && ny < h) visit(size_t(ny) * w + nx);
            }
    };
    for (size_t i = 0; i < count; ++i) state[i] = rgba[i * 4 + 3] != 0;
    for (size_t i = 0; i < count; ++i)
        if (state[i] == 1)
            neighbours(i, [&](size_t n) {
                if (state[n] == 0) state[n] = 2, ring.push_back(n);
            });
    for (int r = 0; r < rings && !ring.empty(); ++r) {
        for (size_t i : ring) {
            int sum[3] = {0, 0, 0}, n = 0;
            neighbours(i, [&](size_t k) {
                if (state[k] == 1) {
                    sum[0] += rgba[k * 4], sum[1] += rgba[k * 4 + 1], sum[2] += rgba[k * 4 + 2], ++n;
                }
            });
            for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = (unsigned char)(n ? sum[c] / n : 0);
        }
        std::vector<size_t> next;
        for (size_t i : ring) state[i] = 1;
        for (size_t i : ring)
            neighbours(i, [&](size_t n) {
                if (state[n] == 0) state[n] = 2, next.push_back(n);
            });
        ring.swap(next);
    }
}

std::string baseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Frame loadFrame(const std::string& path) {
    Frame f;
    f.path = path;
    f.name = baseName(path);
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &f.srcW, &f.srcH, &channels, 4);
    if (!data) fail("cannot read " + path + ": " + stbi_failure_reason());
    f.pixels.assign(data, data + size_t(f.srcW) * f.srcH * 4);
    stbi_image_free(data);

    int minX = f.srcW, minY = f.srcH, maxX = -1, maxY = -1;
    for (int y = 0; y < f.srcH; ++y)
        for (int x = 0; x < f.srcW; ++x)
            if (f.pixels[(size_t(y) * f.srcW + x) * 4 + 3] != 0) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (maxX < 0) fail(path + " is fully transparent");
    f.left = minX, f.top = minY, f.w = maxX - minX + 1, f.h = maxY - minY + 1;
    bleedEdges(f.pixels, f.srcW, f.srcH, 8);  // enough for any scale the game draws at
    return f;
}

// Tries texture sizes from small to large and keeps the first that holds all
// frames; widths and heights are multiples of 4.
bool pack(std::vector<Frame>& frames, int padding, int maxSize, int& texW, int& texH) {
    long area = 0;
    int widest = 0, tallest = 0;
    for (auto& f : frames) {
        area += long(f.w + padding) * (f.h + padding);
        widest = std::max(widest, f.w + 2 * padding);
        tallest = std::max(tallest, f.h + 2 * padding);
    }
    struct Candidate { int w, h; };
    std::vector<Candidate> candidates;
    for (int w = 64; w <= maxSize; w += 32)
        for (int h = 64; h <= maxSize; h += 32)
            if (w >= widest && h >= tallest && long(w) * h >= area && w <= 2 * h && h <= 2 * w)
                candidates.push_back({w, h});
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        long pa = long(a.w) * a.h, pb = long(b.w) * b.h;
        return pa != pb ? pa < pb : a.w < b.w;
    });
    for (const auto& c : candidates) {
        // The padding on the right and bottom is part of each rect; the left
        // and top edge get theirs from the packing origin.
        int usableW = c.w - padding, usableH = c.h - padding;
        std::vector<stbrp_node> nodes(usableW);
        stbrp_context context;
        stbrp_init_target(&context, usableW, usableH, nodes.data(), int(nodes.size()));
        std::vector<stbrp_rect> rects(frames.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            rects[i].id = int(i);
            rects[i].w = frames[i].w + padding;
            rects[i].h = frames[i].h + padding;
        }
        if (stbrp_pack_rects(&context, rects.data(), int(rects.size())) == 1) {
            for (auto& r : rects) {
                frames[r.id].x = r.x + padding;
                frames[r.id].y = r.y + padding;
            }
            texW = c.w, texH = c.h;
            return true;
        }
    }
    return false;
}

std::string half(int twice) {  // a value given in half pixels, as text
    std::ostringstream s;
    if (twice % 2 == 0) s << twice / 2;
    else s << (twice < 0 ? "-" : "") << std::abs(twice) / 2 << ".5";
    return s.str();
}

std::string plistText(const std::vector<Frame>& frames, const std::string& texture, int texW, int texH) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const auto& f : frames) {
        int offX2 = 2 * f.left + f.w - f.srcW;
        int offY2 = f.srcH - (2 * f.top + f.h);
        o << "    <key>" << f.name << "</key>\n    <dict>\n"
          << "      <key>frame</key><string>{{" << f.x << "," << f.y << "},{" << f.w << "," << f.h
          << "}}</string>\n"
          << "      <key>offset</key><string>{" << half(offX2) << "," << half(offY2) << "}</string>\n"
          << "      <key>rotated</key><false/>\n"
          << "      <key>sourceColorRect</key><string>{{" << f.left << "," << f.top << "},{" << f.w << ","
          << f.h << "}}</string>\n"
          << "      <key>sourceSize</key><string>{" << f.srcW << "," << f.srcH << "}</string>\n"
          << "    </dict>\n";
    }
    o << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
      << "    <key>format</key><integer>2</integer>\n"
      << "    <key>size</key><string>{" << texW << "," << texH << "}</string>\n"
      << "    <key>textureFileName</key><string>" << texture << "</string>\n"
      << "  </dict>\n</dict>\n</plist>\n";
    return o.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, name;
    int padding = 3, maxSize = 4096;
    bool imagesOnly = false;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) fail("missing value after " + a);
            return argv[++i];
        };
        if (a == "--out") outDir = value();
        else if (a == "--name") name = value();
        else if (a == "--padding") padding = std::atoi(value().c_str());
        else if (a == "--max-size") maxSize = std::atoi(value().c_str());
        else if (a == "--images") imagesOnly = true;
        else if (a.rfind("--", 0) == 0) fail("unknown option " + a);
        else inputs.push_back(a);
    }
    if (imagesOnly && !outDir.empty() && !inputs.empty()) {
        for (const auto& path : inputs) {
            Frame f = loadFrame(path);
            const std::string out = outDir + "/" + f.name;
            if (!stbi_write_png(out.c_str(), f.srcW, f.srcH, 4, f.pixels.data(), f.srcW * 4)) fail("cannot write " + out);
        }
        return 0;
    }
    if (outDir.empty() || name.empty() || inputs.empty())
        fail("usage: atlas_packer --out DIR --name NAME [--padding N] [--max-size N] image.png...\n"
             "       atlas_packer --out DIR --images image.png...");
    if (padding < 3) fail("--padding must be at least 3 (one coloured and two clear pixels between frames)");

    std::vector<Frame> frames;
    for (const auto& path : inputs) frames.push_back(loadFrame(path));
    std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.name < b.name; });
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i].name == frames[i - 1].name)
            fail("two inputs are named " + frames[i].name + ": " + frames[i - 1].path + ", " + frames[i].path);

    int texW = 0, texH = 0;
    if (!pack(frames, padding, maxSize, texW, texH))
        fail("the frames of " + name + " do not fit in " + std::to_string(maxSize) + " x " + std::to_string(maxSize));

    std::vector<unsigned char> texture(size_t(texW) * texH * 4, 0);
    for (const auto& f : frames)
        for (int y = 0; y < f.h; ++y)
            std::memcpy(&texture[(size_t(f.y + y) * texW + f.x) * 4],
                        &f.pixels[(size_t(f.top + y) * f.srcW + f.left) * 4], size_t(f.w) * 4);
    // One ring of colour around each frame; with a padding of at least 3 the
    // rings of two frames never meet.
    bleedEdges(texture, texW, texH, 1);

    const std::string textureName = name + ".png";
    const std::string texturePath = outDir + "/" + textureName;
    if (!stbi_write_png(texturePath.c_str(), texW, texH, 4, texture.data(), texW * 4))
        fail("cannot write " + texturePath);
    const std::string plistPath = outDir + "/" + name + ".plist";
    std::ofstream plist(plistPath, std::ios::binary);
    plist << plistText(frames, textureName, texW, texH);
    if (!plist.good()) fail("cannot write " + plistPath);
    return 0;
}
