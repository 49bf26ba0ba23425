/*
 * Stands in for the display and keeps the quads an actor draws instead of showing them. While it
 * lives, the global display, texture and font pointers lead to it and its managers. Record points
 * m_pRecording at a local list, Draw ends up in DrawQuadsInternal, and that fills the list.
 */
#include "support/RecordingDisplay.h"

#include "actor/Actor.h"

RecordingDisplay::RecordingDisplay()
    : m_pTextures(std::make_unique<CoreTextureManager>()), m_pFonts(std::make_unique<FontManager>())
{
    DISPLAY = this;
    TEXTUREMAN = m_pTextures.get();
    FONT = m_pFonts.get();
}

RecordingDisplay::~RecordingDisplay()
{
    // Fonts go first, while TEXTUREMAN and DISPLAY still point at live objects.
    m_pFonts.reset();
    FONT = nullptr;
    m_pTextures.reset();
    TEXTUREMAN = nullptr;
    DISPLAY = nullptr;
}

std::vector<DrawnQuad> RecordingDisplay::Record(Actor& actor)
{
    std::vector<DrawnQuad> quads;
    m_pRecording = &quads;
    actor.Draw();
    // The list is a local, so the pointer must not outlive this call.
    m_pRecording = nullptr;
    return quads;
}

void RecordingDisplay::DrawQuadsInternal(const CoreSpriteVertex* v, int iNumVerts)
{
    // Outside Record the pointer is null and the quads are dropped.
    for (int i = 0; m_pRecording && i < iNumVerts; i += 4)
    {
        DrawnQuad quad{{v[i], v[i + 1], v[i + 2], v[i + 3]}, m_pTexture, m_bGlow};
        // Works on the quad's own copy of the vertices, turning them into world positions and
        // leaving the caller's array as it was.
        for (CoreSpriteVertex& vertex : quad.v)
            Vec3TransformCoord(vertex.p, vertex.p, *GetWorldTop());
        m_pRecording->push_back(quad);
    }
}

std::string MakeBlankBitmap(int iWidth, int iHeight)
{
    constexpr int HEADERS_SIZE = 54;
    constexpr int INFO_SIZE = 40;
    constexpr int ONE_PLANE_OF_24_BITS = 24 << 16 | 1;
    // Rounds each row up to 4 bytes: a width of 5 takes 16 bytes instead of 15.
    const int iPixelBytes = (iWidth * 3 + 3) / 4 * 4 * iHeight;
    // The two letters and these 13 fields of 4 bytes make up the 54 header bytes.
    const int32_t fields[] = {HEADERS_SIZE + iPixelBytes,
                              0,
                              HEADERS_SIZE,
                              INFO_SIZE,
                              iWidth,
                              iHeight,
                              ONE_PLANE_OF_24_BITS,
                              0,
                              iPixelBytes,
                              0,
                              0,
                              0,
                              0};
    return "BM" + std::string(reinterpret_cast<const char*>(fields), sizeof(fields)) + std::string(iPixelBytes, '\xFF');
}
