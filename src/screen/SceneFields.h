// Named plain values of a screen, as the automation dump shows them: a mode
// row writes its play scene's through one of these, so that the dump needs
// no knowledge of the mode's scene class.
#pragma once

class SceneFields {
public:
    virtual ~SceneFields() = default;
    virtual void field(const char* name, int value) = 0;
    virtual void field(const char* name, bool value) = 0;
    virtual void field(const char* name, float value) = 0;
};
