// The planet painter: gives a background planet its picture of seeded fractal noise,
// coloured by height bands from one row of the palette, cut round by a mask and lit by a
// shadow and a light overlay. One seed decides everything about a planet.
#pragma once

#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Picture.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "game/graphics/PlanetRecipe.h"

namespace floemark {

class MapGenerator : public engine::Component {
public:
    int mapSize = 0;
    float noiseScale = 0;
    int octaves = 0;
    float persistance = 0;
    float lacunarity = 0;
    int seed = 0;
    engine::Vector2 offset;
    bool gasPlanet = false;
    bool sunPlanet = false;
    std::array<TerrainType, 7> regions{};
    engine::Picture palette;  // one colour scheme per row, one band colour per column
    std::vector<engine::Color> colors;
    std::optional<engine::SeededRandom> rand;

    // Paints one planet into its four parts: scene objects with sprite renderers, or
    // interface images when `isUI`.
    void GenerateMap(engine::GameObject* textureRender, engine::GameObject* textureMask,
                     engine::GameObject* textureShadow, engine::GameObject* textureLight, bool isUI);
};

// The four parts of a planet template, in order.
class PlanetCollectChilds : public engine::Component {
public:
    engine::Ref<engine::GameObject> textureRender, textureMask, textureShadow, textureLight;
};

// The same four parts of a planet drawn on an interface canvas.
class PlanetCollectChildsUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> textureRenderUI, textureMaskUI, textureShadowUI, textureLightUI;
};

}  // namespace floemark
