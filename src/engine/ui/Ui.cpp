/*
 * Assembles interface elements from plain objects and returns a reference to the component a
 * caller will go on to set up. The element helpers build on one another: a button or input field
 * starts as an image, and its texts become children of that image. Each canvas or element helper
 * holds a Scene::BuildScope on the target scene until it returns, so the whole element is put
 * together inside it. Objects get a RectTransform at creation, which the unchecked cast in Rect
 * depends on.
 */
#include "engine/ui/Ui.h"

namespace engine {

GameObject& Ui::CreateObject(Scene& scene, std::string name, Transform* parent) {
    return scene.CreateObject(std::move(name), parent, std::make_unique<RectTransform>());
}

GameObject& Ui::CreateObject(Transform& parent, std::string name) {
    return CreateObject(parent.gameObject().scene(), std::move(name), &parent);
}

Template Ui::MakeTemplate(std::string name, std::function<void(GameObject&)> build) {
    // The factory gives the root of each copy a RectTransform, so build may call Rect on the
    // object it receives.
    return Template{std::move(name), std::move(build), [] { return std::make_unique<RectTransform>(); }};
}

Canvas& Ui::CreateCanvas(Scene& scene, std::string name, int order, Transform* parent) {
    Scene::BuildScope scope(scene);
    GameObject& o = CreateObject(scene, std::move(name), parent);
    auto& c = o.AddComponent<Canvas>();
    c.SetSortingOrder(order);
    // A canvas under a parent fills that parent, and its override flag makes UiFrame sort it as a
    // unit of its own. Without the flag its graphics would stay in the order of the canvas above.
    if (parent) {
        c.SetOverrideSorting(true);
        Rect(o).StretchToParent();
    }
    return c;
}

Image& Ui::CreateImage(Transform& parent, std::string name, Vector2 size, Color color, std::shared_ptr<Sprite> sprite) {
    Scene::BuildScope scope(parent.gameObject().scene());
    GameObject& o = CreateObject(parent, std::move(name));
    Rect(o).SetSizeDelta(size);
    auto& img = o.AddComponent<Image>(std::move(sprite));
    img.SetColor(color);
    return img;
}

Text& Ui::CreateText(Transform& parent, std::string name, std::string text, int fontSize, Vector2 size,
                     TextAnchor alignment) {
    Scene::BuildScope scope(parent.gameObject().scene());
    GameObject& o = CreateObject(parent, std::move(name));
    Rect(o).SetSizeDelta(size);
    auto& t = o.AddComponent<Text>(std::move(text));
    t.SetFontSize(fontSize);
    t.SetAlignment(alignment);
    return t;
}

Button& Ui::CreateButton(Transform& parent, std::string name, std::string label, Vector2 size,
                         std::function<void()> onClick) {
    Scene::BuildScope scope(parent.gameObject().scene());
    Image& img = CreateImage(parent, std::move(name), size, Color::Bytes(70, 90, 140));
    auto& b = img.gameObject().AddComponent<Button>();
    b.SetTargetGraphic(&img);
    // An empty std::function throws when called, so it is never added as a listener.
    if (onClick) b.onClick.AddListener(std::move(onClick));
    Text& t = CreateText(img.transform(), "Text", std::move(label), 8, size);
    Rect(t).StretchToParent();
    // The label covers the whole button and is drawn after the image. As a raycast target it would
    // be hit first, in place of the image the button sits on.
    t.SetRaycastTarget(false);
    return b;
}

Toggle& Ui::CreateToggle(Transform& parent, std::string name, std::string label, Vector2 size, bool isOn) {
    Scene::BuildScope scope(parent.gameObject().scene());
    GameObject& o = CreateObject(parent, std::move(name));
    Rect(o).SetSizeDelta(size);
    // The box is a square as high as the toggle, and the label takes the rest after a gap of 4.
    // For a size of {100, 20} the box is 20 wide, the check mark 12, and the label starts at 24
    // with a width of 76.
    float box = size.y;
    Image& background = CreateImage(o.transform(), "Background", {box, box}, Color::Bytes(70, 90, 140));
    Rect(background).SetAnchors({0, 0.5f}, {0, 0.5f});
    Rect(background).SetAnchoredPosition({box * 0.5f, 0});
    Image& check = CreateImage(background.transform(), "Checkmark", {box * 0.6f, box * 0.6f}, Color::White());
    check.SetRaycastTarget(false);
    Text& text =
        CreateText(o.transform(), "Label", std::move(label), 8, {size.x - box - 4, size.y}, TextAnchor::MiddleLeft);
    Rect(text).SetAnchors({0, 0.5f}, {0, 0.5f});
    Rect(text).SetPivot({0, 0.5f});
    Rect(text).SetAnchoredPosition({box + 4, 0});
    auto& t = o.AddComponent<Toggle>();
    t.SetTargetGraphic(&background);
    t.SetGraphic(&check);
    t.SetIsOnWithoutNotify(isOn);
    return t;
}

InputField& Ui::CreateInputField(Transform& parent, std::string name, Vector2 size, std::string placeholder,
                                 int characterLimit) {
    Scene::BuildScope scope(parent.gameObject().scene());
    Image& img = CreateImage(parent, std::move(name), size, Color::Bytes(20, 24, 40));
    Text& hint = CreateText(img.transform(), "Placeholder", std::move(placeholder), 8, size, TextAnchor::MiddleLeft);
    Rect(hint).StretchToParent();
    // On a stretched rectangle the size delta is a difference from the parent's size: in a field
    // 80 wide the text gets 74. The typed text below has the same inset, so both line up.
    Rect(hint).SetSizeDelta({-6, 0});
    hint.SetColor(Color(1, 1, 1, 0.45f));
    hint.SetRaycastTarget(false);
    Text& text = CreateText(img.transform(), "Text", "", 8, size, TextAnchor::MiddleLeft);
    Rect(text).StretchToParent();
    Rect(text).SetSizeDelta({-6, 0});
    text.SetRaycastTarget(false);
    auto& f = img.gameObject().AddComponent<InputField>();
    f.SetTargetGraphic(&img);
    f.SetTextComponent(&text);
    f.SetPlaceholder(&hint);
    f.SetCharacterLimit(characterLimit);
    return f;
}

}  // namespace engine
