/*
 * Shows a single picture, centred in the widget and dimmed through lookState when the widget is
 * not bright. Loading a picture sets the content size, and drawing does nothing until one has
 * loaded.
 */
#include "eng/ui/ImageView.h"

#include "eng/scene/Sprite.h"

namespace eng {
namespace ui {

ImageView* ImageView::create() { return createAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& file) {
    ImageView* view = create();
    view->loadTexture(file);
    return view;
}

bool ImageView::init() { return Widget::init(); }

void ImageView::loadTexture(const std::string& file) {
    Sprite* sprite = Sprite::create(file);
    if (!sprite->getTexture()) {
        // A failed load drops the earlier picture but leaves the content size as it was.
        _image.reset();
        return;
    }
    _image = sprite;
    setContentSize(sprite->getContentSize());
}

void ImageView::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (!_image) return;
    _image->setPosition(_contentSize.width / 2, _contentSize.height / 2);
    drawRenderer(*_image, renderer, nodeToWorld, lookState(state));
}

TextureCoverage ImageView::textureCoverage() const { return _image ? _image->textureCoverage() : TextureCoverage{}; }

}  // namespace ui
}  // namespace eng
