#pragma once

#include "core/Rect.h"
#include "display/CoreDisplay_Null.h"
#include "display/CoreTextureManager.h"
#include "theme/FontManager.h"

#include <array>
#include <string>
#include <vector>

class Actor;

struct DrawnQuad
{
    // Top-left, bottom-left, bottom-right, top-right; positions are on the virtual screen.
    std::array<CoreSpriteVertex, 4> v;
    const CoreTexture* pTexture;
    bool bGlow;

    RectF GetBox() const { return {v[0].p.x, v[0].p.y, v[2].p.x, v[2].p.y}; }
    RectF GetTexBox() const { return {v[0].t.x, v[0].t.y, v[2].t.x, v[2].t.y}; }
};

// A renderer that notes the quads it is given. It is DISPLAY, and holds TEXTUREMAN and FONT, while it lives:
// declare it after the theme and before any actor.
class RecordingDisplay : public CoreDisplay_Null
{
public:
    RecordingDisplay();
    ~RecordingDisplay() override;

    std::vector<DrawnQuad> Record(Actor& actor);

    void SetTexture(int, const CoreTexture* pTexture) override { m_pTexture = pTexture; }
    void SetTextureModeModulate() override { m_bGlow = false; }
    void SetTextureModeGlow(GlowMode) override { m_bGlow = true; }

private:
    void DrawQuadsInternal(const CoreSpriteVertex* v, int iNumVerts) override;

    std::unique_ptr<CoreTextureManager> m_pTextures;
    std::unique_ptr<FontManager> m_pFonts;
    std::vector<DrawnQuad>* m_pRecording = nullptr;
    const CoreTexture* m_pTexture = nullptr;
    bool m_bGlow = false;
};

// The contents of a white BMP file.
std::string MakeBlankBitmap(int iWidth, int iHeight);
