#pragma once

#include "engine/node.h"
#include "engine/sprite.h"

#include <functional>
#include <string>

namespace engine {

/// Something a menu can select and fire. Its anchor (0.5, 0.5) sits at its position, and it
/// passes its displayed opacity on to its pictures.
class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;

    /// An item with no picture that fires `callback`.
    static RefPtr<MenuItem> create(Callback callback = {});
    MenuItem();

    /// Fires the callback when enabled.
    virtual void activate();
    /// Shows the item as pressed.
    virtual void selected() { m_selected = true; }
    /// Shows the item as released.
    virtual void unselected() { m_selected = false; }
    bool isSelected() const { return m_selected; }
    /// Disabled items cannot be selected or fired.
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setCallback(Callback callback) { m_callback = std::move(callback); }
    /// The area that takes touches: the bounding box, in the menu's space.
    Rect getRect() const { return boundingBox(); }

protected:
    Callback m_callback;
    bool m_selected = false;
    bool m_enabled = true;
};

/// An item drawn with sprites: the normal one, the selected one while pressed and the
/// disabled one while disabled (each falls back to the normal picture when absent).
class MenuItemSprite : public MenuItem {
public:
    static RefPtr<MenuItemSprite> create(RefPtr<Node> normal, RefPtr<Node> selected, RefPtr<Node> disabled,
                                         Callback callback);
    static RefPtr<MenuItemSprite> create(RefPtr<Node> normal, RefPtr<Node> selected, Callback callback);

    /// Swaps the normal picture; the item takes its size.
    void setNormalImage(RefPtr<Node> image);
    void setSelectedImage(RefPtr<Node> image);
    void setDisabledImage(RefPtr<Node> image);
    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    void swapImage(Node*& slot, RefPtr<Node> image);
    void updateImagesVisibility();

    Node* m_normal = nullptr;
    Node* m_selectedImage = nullptr;
    Node* m_disabled = nullptr;
};

/// An item of pictures loaded by file name (empty names mean no picture).
class MenuItemImage : public MenuItemSprite {
public:
    static RefPtr<MenuItemImage> create(const std::string& normalFile, const std::string& selectedFile,
                                        Callback callback);
    static RefPtr<MenuItemImage> create(const std::string& normalFile, const std::string& selectedFile,
                                        const std::string& disabledFile, Callback callback);
    /// Swaps the normal picture for a sprite of `file`.
    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);
    void setDisabledImage(const std::string& file);
    using MenuItemSprite::setDisabledImage;
    using MenuItemSprite::setNormalImage;
    using MenuItemSprite::setSelectedImage;
};

} // namespace engine
