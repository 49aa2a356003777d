// TTF labels. UTF-8 text (Chinese included), several lines split at '\n',
// horizontal alignment, extra line spacing. The content size is measured
// with the real font, so layouts are the same headless and on screen.
#pragma once

#include <string>

#include "engine/core/Node.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };

struct TTFConfig {
    std::string fontFilePath;  // found through FileUtils
    float fontSize = 24;
    TTFConfig() = default;
    TTFConfig(const std::string& file, float size) : fontFilePath(file), fontSize(size) {}
};

class Texture2D;

class Label : public Node {
public:
    // A missing font falls back to a system font (one message names it);
    // null only when no font at all can be opened.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                TextHAlignment align = TextHAlignment::LEFT);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment align = TextHAlignment::LEFT);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return config_; }
    // Extra space between lines, in design units.
    void setLineSpacing(float spacing);
    float getLineSpacing() const { return lineSpacing_; }
    void setAlignment(TextHAlignment align);
    TextHAlignment getAlignment() const { return align_; }
    // The text colour; node opacity multiplies its alpha.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, float opacity,
              const Color3B& color) override;
    std::string className() const override { return "Label"; }
    ~Label() override;

protected:
    Label();
    bool initWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment align);
    void updateContent();  // re-measures; the texture is rebuilt on next draw

    std::string text_;
    TTFConfig config_;
    float lineSpacing_ = 0;
    TextHAlignment align_ = TextHAlignment::LEFT;
    Color4B textColor_{255, 255, 255, 255};
    Ptr<Texture2D> texture_;  // rasterised lazily at draw time
    float rasterScale_ = 0;   // pixel scale of texture_
    bool dirty_ = true;
};

}  // namespace engine
