// Display of PCX pictures held in memory, decoded straight into display memory: four-colour CGA
// pictures, 256-colour pictures and 16-colour EGA pictures.
#pragma once

#include <cstdint>

void InitPictures();
// 0 when the picture was decoded, 2 when its kind is not supported.
uint8_t ShowPicture(const uint8_t* data, int32_t size);
