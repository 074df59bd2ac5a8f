#pragma once

#include "core/Texture2D.h"

namespace relmap {

// The editor's built-in pictures, drawn once per run.
namespace DefaultPictures {

// A head-and-shoulders silhouette for persons without a picture.
TexturePtr Person();
// A crossed frame for relations and groups without a picture.
TexturePtr NoImage();

} // namespace DefaultPictures

} // namespace relmap
