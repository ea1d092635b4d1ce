/*
 * Pressable items that hold a callback and selected and enabled flags, with variants that show
 * them through pictures. MenuItemSprite keeps up to three child nodes and, after a change of flag
 * or picture, makes at most one of them visible. MenuItemImage builds sprites from file names and
 * hands them to the same setters.
 */
#include "engine/menu_item.h"

namespace engine {

RefPtr<MenuItem> MenuItem::create(Callback callback) {
    auto item = makeRef<MenuItem>();
    item->setCallback(std::move(callback));
    return item;
}

MenuItem::MenuItem() {
    // Menu's vertical alignment places items by their centre and depends on this.
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
}

void MenuItem::activate() {
    if (!m_enabled || !m_callback) return;
    RefPtr<MenuItem> keep(this); // the callback may remove the item or its menu
    // The callback may replace m_callback; running a copy keeps the function alive until it
    // returns.
    auto callback = m_callback;
    callback(this);
}

RefPtr<MenuItemSprite> MenuItemSprite::create(RefPtr<Node> normal, RefPtr<Node> selected, RefPtr<Node> disabled,
                                              Callback callback) {
    auto item = makeRef<MenuItemSprite>();
    item->setNormalImage(std::move(normal));
    item->setSelectedImage(std::move(selected));
    item->setDisabledImage(std::move(disabled));
    item->setCallback(std::move(callback));
    return item;
}

RefPtr<MenuItemSprite> MenuItemSprite::create(RefPtr<Node> normal, RefPtr<Node> selected, Callback callback) {
    // Without a disabled picture, a disabled item shows the normal one.
    return create(std::move(normal), std::move(selected), nullptr, std::move(callback));
}

// The slot is a plain pointer and the child list owns the node, so the slot must be cleared
// whenever its node is removed. Passing the current picture again changes nothing, which spares it
// a removal with cleanup. A null image just empties the slot.
void MenuItemSprite::swapImage(Node*& slot, RefPtr<Node> image) {
    if (slot == image.get()) return;
    if (slot) removeChild(slot, true);
    slot = nullptr;
    if (!image) return;
    // Anchor and position at zero put the picture's corner on the item's origin.
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    slot = addChild(std::move(image));
}

void MenuItemSprite::setNormalImage(RefPtr<Node> image) {
    swapImage(m_normal, std::move(image));
    // Only the normal picture decides the item's size; without one it is empty, even if other
    // pictures are set.
    setContentSize(m_normal ? m_normal->getContentSize() : Size());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(RefPtr<Node> image) {
    swapImage(m_selectedImage, std::move(image));
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(RefPtr<Node> image) {
    swapImage(m_disabled, std::move(image));
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// Disabled outranks selected, and a state without its own picture falls back to the normal one: an
// item both disabled and selected, with no disabled picture, shows normal and not selected. If the
// normal picture is needed but absent, the others are hidden and nothing shows.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = m_normal;
    if (!m_enabled && m_disabled)
        shown = m_disabled;
    else if (m_enabled && m_selected && m_selectedImage)
        shown = m_selectedImage;
    for (Node* image : {m_normal, m_selectedImage, m_disabled})
        if (image) image->setVisible(image == shown);
}

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                            Callback callback) {
    return create(normalFile, selectedFile, std::string(), std::move(callback));
}

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                            const std::string& disabledFile, Callback callback) {
    auto item = makeRef<MenuItemImage>();
    item->setNormalImage(normalFile);
    item->setSelectedImage(selectedFile);
    item->setDisabledImage(disabledFile);
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemImage::setNormalImage(const std::string& file) {
    // Both branches are RefPtr<Node>, so this calls the overload taking a node and not itself. An
    // empty name passes null and removes the picture.
    setNormalImage(file.empty() ? RefPtr<Node>() : RefPtr<Node>(Sprite::create(file)));
}

void MenuItemImage::setSelectedImage(const std::string& file) {
    setSelectedImage(file.empty() ? RefPtr<Node>() : RefPtr<Node>(Sprite::create(file)));
}

void MenuItemImage::setDisabledImage(const std::string& file) {
    setDisabledImage(file.empty() ? RefPtr<Node>() : RefPtr<Node>(Sprite::create(file)));
}

} // namespace engine
