/*
 * Sets the blank picture's size first, because the transparent texture is created from it.
 */
#include "arch/MovieTexture/MovieTexture_Null.h"

#include "core/CoreLog.h"

MovieTexture_Null::MovieTexture_Null(const CoreTextureID& ID) : MovieTexture(ID)
{
    LOG->Trace("MovieTexture_Null::MovieTexture_Null(ID)");
    SetPictureSize(BLANK_SIDE, BLANK_SIDE);
    CreateTransparentTexture();
}
