// Sprites draw one image or one atlas frame. Sprite frames come from plist
// atlases loaded into the SpriteFrameCache.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Node.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rectInTexture, bool rotated,
                               const Vec2& offset, const Size& originalSize);
    Texture2D* getTexture() const { return texture_.get(); }
    // Pixels of the trimmed image in the texture (width/height as stored,
    // i.e. swapped when rotated).
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    // Centre of the trimmed image relative to the centre of the original, y up.
    const Vec2& getOffset() const { return offset_; }
    // Size of the untrimmed image: the sprite's content size.
    const Size& getOriginalSize() const { return originalSize_; }

private:
    SpriteFrame() = default;
    Ptr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    // Loads a plist atlas (format 2 or 3) and the texture it names, both
    // found through FileUtils. Returns false and logs one message naming the
    // file and the cause when either is missing or malformed.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool isPlistLoaded(const std::string& plist) const;
    // Null (and one logged message naming it) when unknown.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const;
    std::vector<std::string> frameNames() const;
    void removeAll();

private:
    std::unordered_map<std::string, Ptr<SpriteFrame>> frames_;
    std::vector<std::string> loadedPlists_;
};

class Sprite : public Node {
public:
    static Sprite* create();                                       // empty
    // A missing image or frame gives an empty sprite (nothing drawn, size
    // 0 x 0) and one message naming it: never null, so a missing asset
    // cannot crash the caller.
    static Sprite* create(const std::string& imageFile);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    virtual bool init();
    virtual bool initWithFile(const std::string& imageFile);
    virtual bool initWithSpriteFrameName(const std::string& frameName);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    // Switches the image; the content size becomes the frame's original size.
    bool setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // Name of the frame or image file shown ("" for an empty sprite).
    const std::string& getImageName() const { return imageName_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, float opacity,
              const Color3B& color) override;
    std::string className() const override { return "Sprite"; }

protected:
    Sprite();
    Ptr<SpriteFrame> frame_;
    std::string imageName_;
};

}  // namespace engine
