/*
 * Hands the link set by the scene to the platform unchanged.
 */
#include "game/ui/OpenWebsite.h"

#include "engine/platform/Links.h"
#include "engine/platform/Platform.h"

namespace floemark {

void OpenWebsite::OpenUrl() { engine::Platform::links().Open(url); }

}  // namespace floemark
