#include "platform/ui/CollectionViewCell.h"

CollectionViewCell::CollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent)
    , m_reuseIdentifier(reuseIdentifier) {
}

void CollectionViewCell::setSelected(bool selected) {
    m_selected = selected;
    update();
}

void CollectionViewCell::prepareForReuse() {
    setSelected(false);
}

// Compiled here rather than in the shared moc unit, so linking a class pulls in only its own.
