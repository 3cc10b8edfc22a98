/*
 * Turns a seed into a painted planet and fits four existing objects to it. The recipe makes all
 * the random choices and the picture; the code here copies its settings into the component's
 * fields, wraps the picture in a sprite and sizes the mask, shadow and light from the picture's
 * width and height. Scene objects are fitted by local scale and interface objects by rectangle
 * size, in two separate branches. A part passed as null is skipped.
 */
#include "game/graphics/MapGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace floemark {

using engine::GameObject;
using engine::Vector3;

void MapGenerator::GenerateMap(GameObject* render, GameObject* mask, GameObject* shadow, GameObject* light, bool isUI) {
    rand.emplace(seed);
    // The same seed gives a different planet for the interface, because isUI changes the range of
    // the size (6 to 31 instead of 32 to 127) and the noise scale is drawn from a range that
    // depends on the size.
    PlanetRecipe r = PlanetRecipe::Make(seed, palette, isUI);
    mapSize = r.mapSize;
    noiseScale = r.noiseScale;
    octaves = r.octaves;
    persistance = r.persistance;
    lacunarity = r.lacunarity;
    offset = r.offset;
    gasPlanet = r.gasPlanet;
    sunPlanet = r.sunPlanet;
    regions = r.regions;
    // The whole palette row, one colour per column; the bands use its first seven.
    colors.clear();
    for (int x = 0; x < palette.width(); ++x) colors.push_back(palette.GetColor(x, r.kind));

    // Read before the picture is moved into the sprite below; afterwards r.picture no longer holds
    // it.
    const float w = static_cast<float>(r.picture.width());
    const float h = static_cast<float>(r.picture.height());
    auto sprite = engine::Sprite::FromPicture(std::move(r.picture), {0.5f, 0.5f}, 100);
    auto setScale = [](GameObject* o, Vector3 s) {
        if (o) o->transform().SetLocalScale(s);
    };

    if (!isUI) {
        if (render)
            if (auto* sr = render->GetComponent<engine::SpriteRenderer>()) sr->SetSprite(sprite);
        setScale(mask, {w * 0.97f * 0.002f, w * 0.97f * 0.002f, 1});
        // A sun gets no shading: scaling both overlays to zero hides them while the objects stay
        // active.
        if (sunPlanet) {
            setScale(shadow, {0, 0, 1});
            setScale(light, {0, 0, 1});
        } else {
            // For a picture 100 pixels wide the shadow is scaled to 0.4 and the light to 0.8,
            // twice as large.
            setScale(shadow, {w * 0.004f, h * 0.004f, 1});
            setScale(light, {w * 0.008f, h * 0.008f, 1});
        }
        if (render) render->transform().SetLocalRotation(static_cast<float>(r.turn));
        if (light) light->transform().SetLocalPosition({mapSize / 200.0f, mapSize / 200.0f, 0});
        if (shadow)
            if (auto* sr = shadow->GetComponent<engine::SpriteRenderer>())
                sr->SetColor(engine::Color::White().WithAlpha(r.overlayAlpha));
        return;
    }

    auto setSize = [](GameObject* o, engine::Vector2 s) {
        if (o)
            if (auto* rt = dynamic_cast<engine::RectTransform*>(&o->transform())) rt->SetSize(s);
    };
    if (render)
        if (auto* img = render->GetComponent<engine::Image>()) img->SetSprite(sprite);
    setSize(render, {w, h});
    setSize(mask, {w, h});
    if (sunPlanet) {
        setSize(light, {0, 0});
        setSize(shadow, {0, 0});
    } else {
        setSize(light, {2 * w, 2 * h});
        setSize(shadow, {w, h});
    }
    // Half the width along both axes, which is enough because the picture is square.
    if (light) light->transform().SetLocalPosition({w / 2, w / 2, 0});
    if (render) render->transform().SetLocalRotation(static_cast<float>(r.turn));
    if (shadow)
        if (auto* img = shadow->GetComponent<engine::Image>())
            img->SetColor(engine::Color::White().WithAlpha(r.overlayAlpha));
}

}  // namespace floemark
